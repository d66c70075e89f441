// Measures the built web game in headless Chromium as a mid-range phone on a slow network: the
// bytes and time to the first drawn title frame, the work and pace of frames during the title's
// fade and a view change, and the longest frame on entering the game scene; each against its goal.
// Front end tooling (frontends/web). Prints figures; checks nothing (the browser test prints them
// too, and checks only what does not depend on the machine's speed).
//
//   node frontends/web/measure.mjs [SITE]      (default: build-web/site; build it first)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, serve } from './browser_harness.mjs';

// Chrome's "slow 4G" as Lighthouse defines it, and a CPU four times slower than this machine's.
export const SLOW_PHONE = {
  cpuSlowdown: 4,
  network: { offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8,
             uploadThroughput: (750 * 1024) / 8 },
};
export const GOALS = { firstFrameMs: 1500, titleBytes: 200 * 1024, frameP95Ms: 16, enterSceneMaxMs: 50 };

const ms = (n) => n.toFixed(1) + ' ms';
const kib = (n) => (n / 1024).toFixed(1) + ' KiB';
const mark = (ok) => (ok ? 'meets' : 'MISSES');

// A fresh page (empty caches, no service worker yet) under the slow phone's settings.
async function slowPage(browser, { network = true } = {}) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW_PHONE.cpuSlowdown });
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_PHONE.network);
  }
  return { context, page };
}

// Frames from frame number `from` on: work (taps, tick, draw) and the time between frames.
async function framesSince(page, from) {
  return page.evaluate((start) => {
    const n = window.EscapeGame.frames - start;
    return { work: window.EscapeGame.frameStats(n), pace: window.EscapeGame.frameStats(n, true) };
  }, from);
}

// Cold start: bytes fetched and time until the first fully drawn title frame.
export async function measureLoad(browser, url, runs = 3) {
  const results = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await slowPage(browser);
    await page.goto(url);
    await page.evaluate(() => window.EscapeGame.firstFrame);
    results.push(await page.evaluate(() => {
      const first = performance.getEntriesByName('escape-first-frame')[0].startTime;
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.startTime < first);
      return { first, bytes: entries.reduce((sum, e) => sum + e.transferSize, 0),
               files: entries.map((e) => [new URL(e.name).pathname, e.transferSize]) };
    }));
    await context.close();
  }
  results.sort((a, b) => a.first - b.first);
  return { median: results[results.length >> 1], best: results[0], worst: results[results.length - 1] };
}

// Frame figures under the slow CPU, at the page's backing ratio or at `pixelRatio`, painting each
// frame inside it (as a phone's compositor must) so that the work figure includes the paint.
export async function measureFrames(browser, url, pixelRatio = null) {
  const { context, page } = await slowPage(browser, { network: false });
  try {
    if (pixelRatio) await page.addInitScript((r) => { window.measureRatio = r; }, pixelRatio);
    await page.goto(url);
    await page.evaluate(() => {
      window.EscapeGame.rasterInFrame = true;
      if (window.measureRatio) window.EscapeGame.maxPixelRatio = window.measureRatio;
    });
    await page.evaluate(() => window.EscapeGame.firstFrame);
    const start = await page.evaluate(() => window.EscapeGame.frames);
    await page.waitForTimeout(2000);  // the title fades in over 2 s
    const title = await framesSince(page, start);
    const backing = await page.evaluate(() => [document.getElementById('game').width,
                                               document.getElementById('game').height]);

    // The next scenes' pictures are prepared once the title is at rest; then a tap on new game,
    // its fade to black and the game scene's first frames.
    await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 60000 });
    const prepared = await page.evaluate(() => window.EscapeGame.pictures);
    const before = await page.evaluate(() => window.EscapeGame.frames);
    const button = await page.evaluate(() => window.EscapeGame.buttonRect('PushNewGame'));
    await page.touchscreen.tap(button.page.x + button.page.w / 2, button.page.y + button.page.h / 2);
    await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene', null, { timeout: 20000 });
    await page.waitForTimeout(1500);
    const enter = await framesSince(page, before);
    // The game scene's own frames, from its first (and that frame's wait on the last title frame).
    const scene = await framesSince(page, await page.evaluate(() => window.EscapeGame.sceneFrame));

    // A view change: the arch of the front view leads into the inner room, one view fading into
    // the next.
    let view = null;
    const arch = await page.evaluate(() => window.EscapeGame.buttonRect('AAOku'));
    if (arch) {
      // The title's interstitial covers the game until the player closes it.
      await page.evaluate(() => window.EscapeGame.command('ads close'));
      await page.waitForTimeout(100);
      // The hotspot takes touches once the scene's own opening fade is over.
      const centre = [arch.canvas.x + arch.canvas.w / 2, arch.canvas.y + arch.canvas.h / 2];
      await page.waitForFunction(([x, y, name]) => window.EscapeGame.hitAt(x, y) === name, [...centre, arch.name],
                                 { timeout: 10000 });
      const from = await page.evaluate(() => window.EscapeGame.frames);
      const drawn = await page.evaluate(() => JSON.stringify(window.EscapeGame.drawList()));
      await page.touchscreen.tap(arch.page.x + arch.page.w / 2, arch.page.y + arch.page.h / 2);
      await page.waitForTimeout(1000);
      view = await framesSince(page, from);
      view.changed = drawn !== await page.evaluate(() => JSON.stringify(window.EscapeGame.drawList()));
    }
    return { backing, title, enter, scene, view, prepared };
  } finally {
    await context.close();
  }
}

// Prints the figures against the goals; returns the lines.
export function report(load, frames, framesAtTwo) {
  const lines = [];
  const say = (text) => { lines.push(text); console.log(text); };
  const n = SLOW_PHONE.network;
  say(`settings: CPU ${SLOW_PHONE.cpuSlowdown}x slower; network ${n.latency} ms latency, ` +
      `${((n.downloadThroughput * 8) / 1024 / 1024).toFixed(1)} Mbit/s down; phone 390 x 844 at pixel ratio 3`);
  say(`first drawn title frame: median ${ms(load.median.first)} (best ${ms(load.best.first)}, ` +
      `worst ${ms(load.worst.first)}); goal under ${ms(GOALS.firstFrameMs)}: ${mark(load.median.first < GOALS.firstFrameMs)}`);
  say(`bytes on the wire before that frame: ${kib(load.median.bytes)}; goal under ${kib(GOALS.titleBytes)}: ` +
      `${mark(load.median.bytes < GOALS.titleBytes)}`);
  for (const [file, bytes] of load.median.files) say(`    ${file.padEnd(28)} ${kib(bytes)}`);
  const line = (what, s) => {
    if (!s) return say(`${what}: not measured (no such control in this build)`);
    say(`${what}: work p95 ${ms(s.work.p95)} (mean ${ms(s.work.mean)}, max ${ms(s.work.max)}); ` +
        `between frames p95 ${ms(s.pace.p95)}, max ${ms(s.pace.max)}, over ${s.work.frames} frames; ` +
        `goal p95 under ${ms(GOALS.frameP95Ms)}: ${mark(s.work.p95 < GOALS.frameP95Ms)}`);
  };
  for (const [label, f] of [['', frames], [' (backed at pixel ratio 2, for comparison)', framesAtTwo]]) {
    if (!f) continue;
    say(`canvas backed at ${f.backing.join(' x ')}${label}:`);
    line('  title fading in', f.title);
    line(`  a view change (into the inner room)${f.view && !f.view.changed ? ' (the view did not change!)' : ''}`, f.view);
    say(`  new game, the title's fade and the game scene's first 1.5 s: longest frame ${ms(f.enter.work.max)} of work, ` +
        `${ms(f.enter.pace.max)} between frames (p95 ${ms(f.enter.pace.p95)}), over ${f.enter.work.frames} frames`);
    say(`  entering the game scene (${f.prepared.decoded} of ${f.prepared.loaded} pictures decoded ahead), its frames ` +
        `from the first: longest ${ms(f.scene.work.max)} of work, ${ms(f.scene.pace.max)} between frames; goal under ` +
        `${ms(GOALS.enterSceneMaxMs)}: ${mark(Math.max(f.scene.work.max, f.scene.pace.max) < GOALS.enterSceneMaxMs)}`);
  }
  return lines;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no web build in ${site}; run build.sh first`);
  const server = await serve(site);
  const browser = await launch();
  try {
    const load = await measureLoad(browser, server.url, 5);
    const frames = await measureFrames(browser, server.url);
    const atTwo = await measureFrames(browser, server.url, 2);
    report(load, frames, atTwo);
  } finally {
    await browser.close();
    server.close();
  }
}
