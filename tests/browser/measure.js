// The browser's side of scripts/web-bench.sh: the load to the main menu, level 1 played
// by --autoplay headless and drawn, with the game's frame times (TROOPER_FRAME_TIMES).
//   node measure.js PAGE_URL SERVER_URL SECONDS OUT_DIR
const { chromium } = require('playwright-core');
const fs = require('fs');

const [pageUrl, serverUrl, seconds, outDir] = process.argv.slice(2);

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-first-run'],
  });
  const page_ = [];
  async function run(name, args, until) {
    const ctx = await browser.newContext({ viewport: { width: 405, height: 720 }, isMobile: true, hasTouch: true });
    const page = await ctx.newPage();
    const lines = [];
    let menuAt = null;
    const t0 = Date.now();
    page.on('console', m => { lines.push(m.text()); if (menuAt === null && m.text().includes('page: scene MainMenu')) menuAt = Date.now() - t0; });
    const q = new URLSearchParams({ args: args.join(' '), env: 'TROOPER_FRAME_TIMES=1' });
    await page.goto(pageUrl + '?' + q.toString());
    const end = Date.now() + (Number(seconds) + 60) * 1000;
    while (Date.now() < end && !lines.some(l => l.includes(until))) {
      await new Promise(r => setTimeout(r, 50));
    }
    const heap = await page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : HEAP8.length));
    fs.writeFileSync(`${outDir}/browser-${name}.log`, lines.join('\n') + '\n');
    await ctx.close();
    return { menuAt, heap };
  }
  const server = ['--server', serverUrl];
  const menu = await run('menu', server, 'page: scene MainMenu');
  page_.push(`page load to the main menu: ${(menu.menuAt / 1000).toFixed(2)} s`);
  await run('headless', ['--headless', '--autoplay', '--level', '1', '--seconds', seconds, ...server], 'page: ended');
  const drawn = await run('drawn', ['--autoplay', '--level', '1', '--seconds', seconds, ...server], 'page: ended');
  page_.push(`wasm heap after a drawn level: ${(drawn.heap / 1048576).toFixed(0)} MiB`);
  fs.writeFileSync(`${outDir}/page.txt`, page_.join('\n') + '\n');
  await browser.close();
})().catch(e => { console.error(e); process.exit(2); });
