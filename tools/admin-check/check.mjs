// The dashboard in Debian's headless Chromium: a wrong password and forged CSRF tokens are
// refused, the maker signs in and sees the funnel a game session uploaded, turns a placement
// off, stores SQL-looking text as text, and sign-ins slow down after five failures.
//   node check.mjs URL USER PASSWORD
import { chromium } from 'playwright-core';

const [url, user, password] = process.argv.slice(2);
const fail = (why) => { console.error('admin check: FAILED: ' + why); process.exit(1); };
const expect = (ok, why) => { if (!ok) fail(why); };

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox'],  // CI runs as root, where Chromium's sandbox cannot start
});
try {
  const context = await browser.newContext();
  const page = await context.newPage();

  await page.goto(url + '/admin/');
  await page.fill('#user', user);
  await page.fill('#password', password + 'x');
  await page.click('#signin');
  expect((await page.textContent('#message')).includes('Wrong user or password'), 'a wrong password was not refused');

  // A sign-in whose CSRF token is not the one of its page's cookie is refused.
  const forgedLogin = await page.request.post(url + '/admin/login', { form: { csrf: 'forged', user, password } });
  expect(forgedLogin.status() === 403, 'a sign-in with a forged CSRF token got ' + forgedLogin.status());

  await page.fill('#user', user);
  await page.fill('#password', password);
  await page.click('#signin');
  await page.waitForSelector('#funnel rect.bar', { timeout: 10000 });
  const level1 = await page.$$eval('#funnel-table tbody tr', rows => rows.map(r => [...r.children].map(c => c.textContent)));
  expect(level1.length > 0 && Number(level1[0][1]) >= 1, 'the funnel shows no started level: ' + JSON.stringify(level1));
  console.log('   funnel: ' + JSON.stringify(level1));

  // The LevelComplete placement is turned off.
  const form = page.locator('#placement-LevelComplete');
  await form.locator('input[name=use]').uncheck();
  await Promise.all([page.waitForNavigation(), form.locator('button').click()]);
  const data = await (await page.request.get(url + '/admin/data.json')).json();
  const placement = data.Placements.find(p => p.Placement === 'LevelComplete');
  expect(placement && placement.Use === false, 'the placement edit did not hold: ' + JSON.stringify(placement));

  // An edit with a forged CSRF token changes nothing.
  const forged = await page.request.post(url + '/admin/placement',
    { form: { csrf: 'forged', platform: 'Google', placement: 'LevelComplete', type: 'Network', use: '1' } });
  expect(forged.status() === 403, 'an edit with a forged CSRF token got ' + forged.status());
  const after = await (await page.request.get(url + '/admin/data.json')).json();
  expect(after.Placements.find(p => p.Placement === 'LevelComplete').Use === false, 'the forged edit changed the placement');

  // SQL-looking text in a form field is stored as the text it is.
  await page.waitForSelector('#promos tbody tr form');
  const sql = "x'); DROP TABLE projects; --";
  const promo = page.locator('#promos tbody tr form').first();
  await promo.locator('input[name=message]').fill(sql);
  await Promise.all([page.waitForNavigation(), promo.locator('button').click()]);
  const stored = await (await page.request.get(url + '/admin/data.json')).json();
  expect(stored.Promotions.some(p => p.Message === sql), 'the SQL-looking text was not stored as text');
  expect(stored.Project.Id !== undefined && stored.Placements.length === 7, 'the tables did not survive the text');

  // Four more wrong passwords make five; the sixth attempt, right or wrong, is slowed.
  const other = await (await browser.newContext()).newPage();
  for (let i = 0; i < 4; ++i) {
    await other.goto(url + '/admin/');
    await other.fill('#user', user);
    await other.fill('#password', 'wrong' + i);
    await other.click('#signin');
  }
  await other.goto(url + '/admin/');
  await other.fill('#user', user);
  await other.fill('#password', password);
  const [response] = await Promise.all([other.waitForNavigation(), other.click('#signin')]);
  expect(response.status() === 429, 'the sixth sign-in was not slowed: ' + response.status());
  console.log('admin check: browser ok');
} finally {
  await browser.close();
}
