// The browser build's check in headless Chromium (Playwright driving Debian's chromium).
//   node check.js PAGE_URL SERVER_URL SERVER_LOG OUT_DIR REFERENCE_PNG
// Each step prints "ok"/"FAILED" with what it saw; the last line is "N passed, M failed".
// The game tells the page what happens through its notes (Module.trooperNotes, console
// lines "page: ..."); the storage lines come from the page's start-up script.
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');
const fs = require('fs');

const [pageUrl, serverUrl, serverLog, outDir, referencePng] = process.argv.slice(2);
const kSave = '/persistent/TolvarInteractive/TrampolineTrooper/SavedGame.json';
const kViewport = { width: 405, height: 720 };  // a phone held upright

// Colours in coarse buckets (3 bits a channel): a picture's palette, not its pixels.
function palette(png) {
  const counts = new Map();
  const n = png.width * png.height;
  for (let i = 0; i < png.data.length; i += 4) {
    const k = (png.data[i] >> 5) * 64 + (png.data[i + 1] >> 5) * 8 + (png.data[i + 2] >> 5);
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  const share = new Map();
  for (const [k, c] of counts) share.set(k, c / n);
  return share;
}
// How much of two palettes is shared (1: the same colours in the same amounts).
function overlap(a, b) {
  let s = 0;
  for (const [k, v] of a) s += Math.min(v, b.get(k) || 0);
  return s;
}
function colourful(p) { return [...p.values()].filter(v => v > 0.005).length; }

(async () => {
  const t0 = Date.now();
  const results = [];
  const measures = {};
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const ctx = await browser.newContext({ viewport: kViewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  let page = null, lines = [], errors = [], pass = 0;
  // Each page's console goes to OUT_DIR/page-N.log, for a failure's story.
  function keepLog() {
    if (page) fs.writeFileSync(`${outDir}/page-${pass}.log`, lines.map(l => `${((l.at - t0) / 1000).toFixed(1)} ${l.text}`).join('\n') + '\n');
  }

  async function open(args, env) {
    keepLog();
    ++pass;
    if (page) await page.close({ runBeforeUnload: false });
    page = await ctx.newPage();
    lines = [];
    errors = [];
    page.on('console', m => lines.push({ at: Date.now(), text: m.text() }));
    page.on('pageerror', e => errors.push(e.message));
    const q = new URLSearchParams({ args: args.join(' ') });
    if (env) q.set('env', env);
    const started = Date.now();
    await page.goto(pageUrl + '?' + q.toString());
    return started;
  }
  // The first console line (from `since`) that contains `text`, waiting up to `ms`.
  async function line(text, ms, since = 0) {
    const end = Date.now() + ms;
    for (;;) {
      const hit = lines.find(l => l.at >= since && l.text.includes(text));
      if (hit) return hit;
      if (errors.length) throw new Error('page error: ' + errors[0]);
      if (Date.now() > end) throw new Error(`no "${text}" within ${ms / 1000} s`);
      await new Promise(r => setTimeout(r, 50));
    }
  }
  async function step(name, fn) {
    try {
      const seen = await fn();
      results.push({ name, ok: true });
      console.log(`ok      ${name}${seen ? ' (' + seen + ')' : ''}`);
    } catch (e) {
      results.push({ name, ok: false });
      console.log(`FAILED  ${name}: ${String(e.message || e).split('\n')[0]}`);
    }
  }
  async function canvasPalette(file) {
    const buf = await page.locator('#canvas').screenshot({ path: `${outDir}/${file}` });
    return palette(PNG.sync.read(buf));
  }
  // Touches go through one DevTools session a page: the browser keeps the fingers' state there.
  let cdp = null, cdpPage = null;
  async function touch(type, points) {
    if (cdpPage !== page) cdp = await ctx.newCDPSession(page), cdpPage = page;
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
  async function tap(x, y) {
    await touch('touchStart', [{ x, y, id: 9 }]);
    await new Promise(r => setTimeout(r, 120));
    await touch('touchEnd', []);
  }

  const server = ['--server', serverUrl];
  // A first start from nothing, played by the scripted player.
  let started = await open(['--autoplay', ...server]);
  await step('the page is cross-origin isolated (threads)', async () => {
    await line('storage: data folder read back', 30000);
    if (!(await page.evaluate(() => self.crossOriginIsolated))) throw new Error('crossOriginIsolated is false');
  });
  await step('the splash, then the main menu', async () => {
    const splash = await line('page: scene SplashScreen', 60000);
    const menu = await line('page: scene MainMenu', 60000, splash.at);
    measures.loadToMenuSeconds = (menu.at - started) / 1000;
    return `main menu ${measures.loadToMenuSeconds.toFixed(1)} s after the page was asked for`;
  });
  await step('a test advertisement is shown', async () => (await line('page: test advertisement', 30000)).text.slice(6));
  await step('level 1 is played and won by --autoplay', async () => {
    const won = await line('Level Win -> Level : 1', 120000);
    await line('storage: synced', 10000, won.at);
    measures.memoryBytes = await page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : HEAP8.length));
    return `won ${((won.at - started) / 1000).toFixed(0)} s after the start; the save reached IndexedDB`;
  });

  // The same browser again: the save must come back from IndexedDB.
  started = await open(server);
  await step('after a reload the save keeps level 2 unlocked', async () => {
    await line('storage: data folder read back', 30000);
    await line('page: scene MainMenu', 60000);
    if (lines.some(l => l.text.includes('New Game Creation Successful'))) throw new Error('the game started a new save');
    const saved = await page.evaluate(p => { try { return FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return 'missing: ' + e; } }, kSave);
    if (!/"Level":\s*2,/.test(saved)) throw new Error('the save reads ' + saved.slice(0, 120));
  });
  // On the reloaded page: a first start asks about reminders over the menu, which would hide its colours.
  await step('the main menu shows the reference colours', async () => {
    await new Promise(r => setTimeout(r, 400));
    const shown = await canvasPalette('main-menu.png');
    const reference = palette(PNG.sync.read(fs.readFileSync(referencePng)));
    const shared = overlap(shown, reference);
    if (colourful(shown) < 8) throw new Error(`only ${colourful(shown)} colours: blank`);
    if (shared < 0.45) throw new Error(`only ${(shared * 100).toFixed(0)}% of the colours agree`);
    return `${(shared * 100).toFixed(0)}% of the colours agree, ${colourful(shown)} colours`;
  });

  // Two fingers, each on its own button; the first tap also lets the sound start.
  await open(['--level', '1', ...server]);
  const W = kViewport.width, H = kViewport.height;
  const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  await step('silent until the first tap, then the sound runs', async () => {
    await line('page: scene GamePlay', 60000);
    await new Promise(r => setTimeout(r, 1500));
    const before = await audio();
    if (before !== 'suspended') throw new Error('before any tap the sound is ' + before);
    await tap(W * 0.5, H * 0.764);  // the briefing's Play
    await new Promise(r => setTimeout(r, 800));
    const after = await audio();
    if (after !== 'running') throw new Error('after a tap the sound is ' + after);
    return `${before}, then ${after}`;
  });
  await step('two touch points hold two buttons at once', async () => {
    const since = Date.now();
    const back = { x: W * 0.146, y: H * 0.917, id: 1 }, jump = { x: W * 0.827, y: H * 0.896, id: 2 };
    await touch('touchStart', [back]);
    await new Promise(r => setTimeout(r, 100));
    await touch('touchStart', [back, jump]);
    await new Promise(r => setTimeout(r, 300));
    await canvasPalette('two-fingers.png');
    await touch('touchEnd', []);
    const held = lines.filter(l => l.at >= since && l.text.startsWith('page: held ')).map(l => l.text.slice(11));
    const names = new Set(held.map(h => h.split(' by pointer ')[0]));
    const pointers = new Set(held.map(h => h.split(' by pointer ')[1]));
    if (names.size < 2 || pointers.size < 2) throw new Error('held: ' + JSON.stringify(held));
    return held.join(', ');
  });

  await step('turned sideways, the canvas fills the screen again', async () => {
    const turned = { width: kViewport.height, height: kViewport.width };
    await page.setViewportSize(turned);
    await new Promise(r => setTimeout(r, 1000));
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    if (size[0] !== turned.width || size[1] !== turned.height) throw new Error('the canvas is ' + size.join('x'));
    const shown = await canvasPalette('sideways.png');
    if (colourful(shown) < 8) throw new Error(`only ${colourful(shown)} colours: blank`);
    await page.setViewportSize(kViewport);
    return size.join('x');
  });

  // The reference server's cross-promotion: an interstitial, then a video.
  await open(['--crosspromo-showcase', 'Interstitial', ...server]);
  await step('a cross-promotion advertisement from the reference server is shown', async () => {
    const shown = await line('page: cross-promotion interstitial', 60000);
    await new Promise(r => setTimeout(r, 1000));
    await canvasPalette('cross-promotion.png');
    const log = fs.readFileSync(serverLog, 'utf8');
    if (!/GET \/tolvarads\/ads\/\d+\/interstitial_\d\.jpg 200/.test(log)) throw new Error('no creative came from the server');
    return shown.text.slice(6);
  });
  await open(['--crosspromo-showcase', 'InterstitialVideo', ...server]);
  await step('a video advertisement plays its first pictures', async () => {
    // The first picture comes with the opening, the second from the running decoder.
    const first = await line('page: video picture 1', 90000);
    await line('page: video picture 2', 30000, first.at);
    await canvasPalette('video.png');
    return first.text.slice(6);
  });

  keepLog();
  await page.close();
  await browser.close();
  const passed = results.filter(r => r.ok).length;
  fs.writeFileSync(`${outDir}/measures.json`, JSON.stringify(measures, null, 1));
  console.log(`checked in ${((Date.now() - t0) / 1000).toFixed(0)} s; measures: ${JSON.stringify(measures)}`);
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
})().catch(e => { console.log('check broke: ' + e); console.log('0 passed, 1 failed'); process.exit(2); });
