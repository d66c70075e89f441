// Measures the built web game in headless Chromium as a phone: what the page downloads (raw and
// gzipped), the time from navigation to the first fully drawn title frame, and the work per frame.
// Front end tooling (frontends/web). Prints figures; checks nothing.
//
//   node frontends/web/measure.mjs [SITE]      (default: build-web/site; build it first)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { PHONE, command, launch, serve } from './browser_harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const RUNS = 5;

const kb = (n) => (n / 1024).toFixed(1).padStart(8) + ' KiB';
const ms = (n) => n.toFixed(2) + ' ms';

const server = await serve(site);
const browser = await launch();
try {
  // Download: every file the page asks for while it starts and plays a little, plus the sounds
  // it fetches after the first frame.
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const fetched = new Set();
  page.on('requestfinished', (r) => {
    const url = new URL(r.url());
    if (url.origin === new URL(server.url).origin) fetched.add(decodeURIComponent(url.pathname));
  });
  await page.goto(server.url);
  await page.evaluate(() => window.escape.firstFrame);
  await page.waitForTimeout(3000);  // the title fading in
  const title = await page.evaluate(() => window.escape.frameStats(150));
  await command(page, 'load GameScene');
  await page.waitForFunction(() => window.escape.scene() === 'GameScene');
  await page.waitForTimeout(2500);
  const gameRest = await page.evaluate(() => window.escape.frameStats(120));
  await page.evaluate(() => { window.escape.alwaysRedraw = true; });
  await page.waitForTimeout(2500);
  const gameDrawn = await page.evaluate(() => window.escape.frameStats(120));
  await page.evaluate(() => { window.escape.rasterInFrame = true; });
  await page.waitForTimeout(2500);
  const gamePainted = await page.evaluate(() => window.escape.frameStats(120));
  await context.close();

  let raw = 0, gz = 0;
  console.log('download (files the page fetched):');
  for (const file of [...fetched].sort()) {
    const local = path.join(site, file === '/' ? 'index.html' : file);
    if (!fs.existsSync(local) || fs.statSync(local).isDirectory()) continue;
    const data = fs.readFileSync(local);
    const packed = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gz += packed;
    console.log(`  ${file.padEnd(40)} ${kb(data.length)} raw ${kb(packed)} gzipped`);
  }
  console.log(`  ${'total'.padEnd(40)} ${kb(raw)} raw ${kb(gz)} gzipped`);

  // First frame: navigation start to the first frame with every picture drawn, in fresh pages.
  const firsts = [];
  for (let i = 0; i < RUNS; ++i) {
    const c = await browser.newContext(PHONE);
    const p = await c.newPage();
    await p.goto(server.url);
    await p.evaluate(() => window.escape.firstFrame);
    firsts.push(await p.evaluate(() => performance.getEntriesByName('escape-first-frame')[0].startTime));
    await c.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first drawn title frame after navigation (${RUNS} fresh pages): median ${ms(firsts[RUNS >> 1])},` +
              ` best ${ms(firsts[0])}, worst ${ms(firsts[RUNS - 1])}`);

  // Work per frame: input, engine tick, draw-list export and canvas drawing (performance.now() is
  // coarsened to 0.1 ms in Chromium).
  const line = (what, s) => console.log(`frame work, ${what}: mean ${ms(s.mean)}, p50 ${ms(s.p50)},` +
                                        ` p95 ${ms(s.p95)}, max ${ms(s.max)} over ${s.frames} frames`);
  line('title fading in (drawn every frame)', title);
  line('game scene at rest (unchanged frames not redrawn)', gameRest);
  line('game scene drawn every frame', gameDrawn);
  line('game scene drawn and painted every frame (software canvas)', gamePainted);
} finally {
  await browser.close();
  server.close();
}
