// Measures the built web game in headless Chromium as a mid-range phone on a slow network: the
// bytes and time to the first drawn title frame, the work and pace of frames during the title's
// fade and a view change, and the longest frame on entering the game scene; each against its goal.
// Then what the player sees in the two ways a game starts (waiting on the title; tapping NEW GAME
// as soon as it answers, then walking the house while the rest still loads): the interval
// between the browser's animation frames, timed by a loop of the page's own beside the game's,
// and the main thread's long tasks. Last, the whole walkthrough (tests/scenarios/walkthrough.txt)
// played by finger taps on the slow phone: each tap's interaction to the next paint (Event Timing)
// over its first 100 taps, and the renderer's memory and the JS heap after it, beside the floor of
// a page with one canvas of the game's size.
// Front end tooling (frontends/web). Prints figures; checks nothing (the browser test prints them
// too, and checks only what does not depend on the machine's speed).
//
//   node frontends/web/measure.mjs [--walk] [--taps N] [SITE]   (default: build-web/site; build it
//       first; --walk: the walkthrough's figures alone; --taps N: the walk cut after N taps)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PHONE, launch, serve } from './browser_harness.mjs';

// Chrome's "slow 4G" as DevTools applies Lighthouse's (562.5 ms latency, 1.47 Mbit/s down,
// 675 kbit/s up), and a CPU four times slower than this machine's.
export const SLOW_PHONE = {
  cpuSlowdown: 4,
  network: { offline: false, latency: 562.5, downloadThroughput: (1474.56 * 1024) / 8,
             uploadThroughput: (675 * 1024) / 8 },
};
export const GOALS = { firstFrameMs: 2000, titleBytes: 200 * 1024, frameP95Ms: 16, enterSceneMaxMs: 50,
                       intervalP95Ms: 34, fadeP95Ms: 50, intervalMaxMs: 200, walkRendererMB: 200,
                       tapToPaintP95Ms: 50, coverage: 0.95, desktopPicturePx: 850 };
const TAPS_TIMED = 100;  // the walkthrough's first taps, whose interactions to the next paint are timed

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

// Taps the interstitial advert's close control, as a player does, when the simulated one shows (the
// demo's page, ?ads=simulated; it shows before the game scene loads). A player's page as built has
// no advert network, and so no interstitial.
async function closeInterstitial(page) {
  const shows = () => window.EscapeGame.drawList().some((d) => d.picture === 'advert.interstitial');
  if (!(await page.evaluate(shows))) return;
  const close = await page.evaluate(() => window.EscapeGame.drawList().find((d) => d.picture === 'advert.close'));
  const [x, y] = await page.evaluate(([cx, cy]) => window.EscapeGame.canvasToPage(cx, cy),
                                     [close.rect.x + close.rect.w / 2, close.rect.y + close.rect.h / 2]);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => !window.EscapeGame.drawList().some((d) => d.picture === 'advert.interstitial'),
                             null, { timeout: 5000 });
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
      // The title's interstitial, if any, covers the game until the player closes it with its control.
      await closeInterstitial(page);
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

// The player's view of the frames: a loop of animation frames of its own (beside the game's) that
// notes when each came, and the long tasks, from the page's first script on.
function watchFrames() {
  const seen = { frames: [], long: [] };
  Object.defineProperty(window, 'measuredFrames', { value: seen });
  const note = (t) => {
    seen.frames.push(t);
    requestAnimationFrame(note);
  };
  requestAnimationFrame(note);
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) seen.long.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch { /* no long-task timing in this browser */ }
}

// Intervals between animation frames from time `from` to `to` (ms of the page's clock), and the
// long tasks that started then.
async function intervalsBetween(page, from, to) {
  return page.evaluate(([a, b]) => {
    const { frames, long } = window.measuredFrames;
    const gaps = [];
    for (let i = 1; i < frames.length; ++i) if (frames[i - 1] >= a && frames[i] <= b) gaps.push(frames[i] - frames[i - 1]);
    gaps.sort((x, y) => x - y);
    const at = (q) => (gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))] : 0);
    const tasks = long.filter(([t]) => t >= a && t <= b).map(([, d]) => d);
    return { frames: gaps.length, p50: at(0.5), p95: at(0.95), max: gaps.length ? gaps[gaps.length - 1] : 0,
             over200: gaps.filter((g) => g > 200).length, seconds: (b - a) / 1000,
             longTasks: tasks.length, longestTask: tasks.length ? Math.max(...tasks) : 0 };
  }, [from, to]);
}

const pageNow = (page) => page.evaluate(() => performance.now());

// Taps what calls HANDLER at its centre, as a finger, once it takes the touch; resolves with the
// page's time of the tap.
async function tapHandler(page, handler, timeout = 30000) {
  await page.waitForFunction((h) => {
    const b = window.EscapeGame.buttonRect(h);
    return b && window.EscapeGame.hitAt(b.canvas.x + b.canvas.w / 2, b.canvas.y + b.canvas.h / 2) === b.name;
  }, handler, { timeout, polling: 50 });
  const b = await page.evaluate((h) => window.EscapeGame.buttonRect(h), handler);
  const at = await pageNow(page);
  await page.touchscreen.tap(b.page.x + b.page.w / 2, b.page.y + b.page.h / 2);
  return at;
}

// One cold start on the slow phone (CPU and network throttled), WAY 'wait' (the title rests while
// the rest loads, REST_SECONDS) or 'tap' (NEW GAME as soon as it answers, the interstitial if the
// page shows one, then a walk through the house while the rest still loads).
export async function measureStart(browser, url, way, restSeconds = 45) {
  const { context, page } = await slowPage(browser);
  try {
    await page.addInitScript(watchFrames);
    await page.goto(url);
    const first = await page.evaluate(() => window.EscapeGame.firstFrame);
    const result = { way, firstFrame: first };
    result.fade = await (async () => {
      await page.waitForFunction((t) => performance.now() > t + 2000, first, { polling: 100 });
      return intervalsBetween(page, first, first + 2000);
    })();
    if (way === 'wait') {
      await page.waitForFunction((t) => performance.now() > t, first + restSeconds * 1000,
                                 { timeout: restSeconds * 1000 + 60000, polling: 500 });
      result.rest = await intervalsBetween(page, first, first + restSeconds * 1000);
      result.settledBy = await page.evaluate(() => window.EscapeGame.settled);
      return result;
    }
    // (The fade above has passed: the button answers once the title's cover is gone.)
    const tapped = await tapHandler(page, 'PushNewGame');
    // The simulated interstitial (the demo's page) before the game scene; a player's page as built
    // has none, and goes into the game scene.
    await page.waitForFunction(() => window.EscapeGame.drawList().some((d) => d.picture === 'advert.interstitial') ||
                               window.EscapeGame.scene() === 'GameScene', null, { timeout: 60000, polling: 50 });
    const shown = await pageNow(page);
    const advert = await page.evaluate(() => window.EscapeGame.drawList().some((d) => d.picture === 'advert.interstitial'));
    await page.waitForTimeout(3000);
    result[advert ? 'advert' : 'entered'] = await intervalsBetween(page, tapped, await pageNow(page));
    result[advert ? 'advert' : 'entered'].shownAfter = (shown - tapped) / 1000;
    if (advert) {
      const close = (await page.evaluate(() => window.EscapeGame.drawList())).find((d) => d.picture === 'advert.close');
      const [cx, cy] = await page.evaluate(([x, y]) => window.EscapeGame.canvasToPage(x, y),
                                           [close.rect.x + close.rect.w / 2, close.rect.y + close.rect.h / 2]);
      await page.touchscreen.tap(cx, cy);
      await page.waitForTimeout(300);
    }
    // The walk: into rooms and back, a tap a second, as a player looking around.
    const walkFrom = await pageNow(page);
    const views = [];
    for (const name of ['RightWall', 'RightSofa', 'CoffeeTable', 'Back', 'Back', 'Back', 'Back', 'Back']) {
      const b = await page.evaluate((o) => window.EscapeGame.objectRect(o), name);
      if (!b) continue;
      await page.touchscreen.tap(b.page.x + b.page.w / 2, b.page.y + b.page.h / 2);
      await page.waitForTimeout(1000);
      // The view's picture: the first drawn that is not the frame around it.
      views.push(await page.evaluate(() => window.EscapeGame.drawList().map((d) => d.picture).find((p) => !p.startsWith('ui.'))));
    }
    result.walk = await intervalsBetween(page, walkFrom, await pageNow(page));
    result.walk.views = views;
    result.pictures = await page.evaluate(() => window.EscapeGame.pictures);
    return result;
  } finally {
    await context.close();
  }
}

// Prints the figures of the two starts against the goals; returns the lines.
export function reportStarts(starts) {
  const lines = [];
  const say = (text) => { lines.push(text); console.log(text); };
  const n = SLOW_PHONE.network;
  say(`between animation frames, cold start on the slow phone (CPU ${SLOW_PHONE.cpuSlowdown}x, ` +
      `${n.latency} ms latency, ${((n.downloadThroughput * 8) / 1024 / 1024).toFixed(2)} Mbit/s):`);
  const line = (what, s, p95Goal, maxGoal = null) => {
    if (!s) return;
    const ok = s.p95 <= p95Goal && (maxGoal === null || s.max <= maxGoal);
    say(`  ${what.padEnd(44)} p50 ${ms(s.p50)}, p95 ${ms(s.p95)}, max ${ms(s.max)} over ${s.frames} frames ` +
        `(${s.over200} over 200 ms); ${s.longTasks} long tasks, longest ${ms(s.longestTask)}; goal p95 <= ` +
        `${p95Goal} ms${maxGoal ? `, none over ${maxGoal} ms` : ''}: ${mark(ok)}`);
  };
  for (const s of starts) {
    say(`  ${s.way === 'wait' ? 'waiting on the title' : 'tapping NEW GAME at once'}: first drawn title frame at ` +
        `${ms(s.firstFrame)}; goal <= ${GOALS.firstFrameMs} ms: ${mark(s.firstFrame <= GOALS.firstFrameMs)}`);
    line('title fade-in (2 s)', s.fade, GOALS.fadeP95Ms);
    if (s.rest) line(`title at rest, the rest loading (${s.rest.seconds} s)`, s.rest, GOALS.intervalP95Ms, GOALS.intervalMaxMs);
    if (s.advert) line(`tap to interstitial (+3 s; shown after ${s.advert.shownAfter.toFixed(1)} s)`, s.advert,
                       GOALS.intervalP95Ms);
    if (s.entered) line(`tap to the game scene (+3 s; in after ${s.entered.shownAfter.toFixed(1)} s)`, s.entered,
                        GOALS.intervalP95Ms);
    if (s.walk) line(`walking views (${s.walk.seconds.toFixed(0)} s: ${s.walk.views.join(' ')})`, s.walk, GOALS.intervalP95Ms);
  }
  return lines;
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
    say(`  entering the game scene (${f.prepared.rasters} rasters held ahead, ${f.prepared.decoded} of ` +
        `${f.prepared.loaded} pictures held decoded), its frames ` +
        `from the first: longest ${ms(f.scene.work.max)} of work, ${ms(f.scene.pace.max)} between frames; goal under ` +
        `${ms(GOALS.enterSceneMaxMs)}: ${mark(Math.max(f.scene.work.max, f.scene.pace.max) < GOALS.enterSceneMaxMs)}`);
  }
  return lines;
}

// The screens the game is seen on, in CSS pixels: phones upright and on their side, a tablet
// both ways, a desktop browser.
export const SCREENS = [
  { what: 'small phone', width: 360, height: 640, dpr: 2, touch: true },
  { what: 'tall phone', width: 390, height: 844, dpr: 3, touch: true },
  { what: 'taller phone', width: 412, height: 915, dpr: 2.625, touch: true },
  { what: 'tablet upright', width: 768, height: 1024, dpr: 2, touch: true },
  { what: 'tablet on its side', width: 1024, height: 768, dpr: 2, touch: true },
  { what: 'phone on its side', width: 844, height: 390, dpr: 3, touch: true },
  { what: 'desktop browser', width: 1920, height: 1080, dpr: 1, touch: false },
];

// The game on SCREEN: the share of the viewport its canvas covers, and the height in CSS pixels
// of the view window (the picture); with SHOTS, a screenshot of the game scene there.
export async function measureCoverage(browser, url, screen, shots = null) {
  const context = await browser.newContext({ viewport: { width: screen.width, height: screen.height },
                                             deviceScaleFactor: screen.dpr, hasTouch: screen.touch,
                                             isMobile: screen.touch, serviceWorkers: 'block' });
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.evaluate(() => window.EscapeGame.firstFrame);
    const covered = () => page.evaluate(() => {
      const r = document.getElementById('game').getBoundingClientRect();
      const w = Math.max(0, Math.min(r.right, innerWidth) - Math.max(r.left, 0));
      const h = Math.max(0, Math.min(r.bottom, innerHeight) - Math.max(r.top, 0));
      return (w * h) / (innerWidth * innerHeight);
    });
    const title = await covered();
    const backing = await page.evaluate(() => {
      const c = document.getElementById('game'), r = c.getBoundingClientRect();
      const s = document.scrollingElement;
      return { css: [r.width, r.height], pixels: [c.width, c.height],
               scrolls: s.scrollHeight > innerHeight || s.scrollWidth > innerWidth };
    });
    await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 120000, polling: 200 });
    // (Once its opening cover has faded.)
    if (shots) await page.screenshot({ path: path.join(shots, `title-${screen.width}x${screen.height}.png`) });
    const button = await page.evaluate(() => window.EscapeGame.buttonRect('PushNewGame'));
    await page.waitForFunction((b) => window.EscapeGame.hitAt(b.canvas.x + b.canvas.w / 2, b.canvas.y + b.canvas.h / 2) === b.name,
                               button, { timeout: 10000 });
    await page.mouse.click(button.page.x + button.page.w / 2, button.page.y + button.page.h / 2);
    await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene', null, { timeout: 20000 });
    await page.waitForTimeout(2500);  // (the game scene's opening fade)
    const game = await covered();
    const picture = await page.evaluate(() => window.EscapeGame.objectRect('ViewWindow').page.h);
    if (shots) await page.screenshot({ path: path.join(shots, `game-${screen.width}x${screen.height}.png`) });
    return { ...screen, title, game, picture, backing };
  } finally {
    await context.close();
  }
}

// Prints the coverage figures against the goals; returns the lines.
export function reportCoverage(results) {
  const lines = [];
  const say = (text) => { lines.push(text); console.log(text); };
  say('the share of the viewport the game covers (title, game scene), and the picture\'s height:');
  for (const r of results) {
    const pct = (f) => (100 * f).toFixed(1) + '%';
    const ok = Math.min(r.title, r.game) >= GOALS.coverage;
    say(`  ${(r.width + ' x ' + r.height).padEnd(12)} ${r.what.padEnd(20)} ${pct(r.title).padStart(6)} ${pct(r.game).padStart(6)}, ` +
        `picture ${r.picture.toFixed(0)} px; goal >= ${pct(GOALS.coverage)}: ${mark(ok)}` +
        (r.width === 1920 ? `; picture goal >= ${GOALS.desktopPicturePx} px: ${mark(r.picture >= GOALS.desktopPicturePx)}` : ''));
  }
  return lines;
}

// A phone turned on its side and back, twice each, in the game scene on the slow phone (CPU
// throttled): the intervals between animation frames from each turn to a second after it, timed by
// a loop of the page's own beside the game's, and whether each turn's frame came whole.
export async function measureRotation(browser, url) {
  const { context, page } = await slowPage(browser, { network: false });
  try {
    await page.addInitScript(watchFrames);
    await page.goto(url);
    await page.evaluate(() => window.EscapeGame.firstFrame);
    await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 120000, polling: 500 });
    await tapHandler(page, 'PushNewGame');
    await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene', null, { timeout: 60000, polling: 100 });
    await closeInterstitial(page);
    // At rest in the game scene, with the views one tap away rasterised, as a player who turns
    // the phone while looking.
    await page.waitForTimeout(8000);
    const turns = [];
    const upright = PHONE.viewport, sideways = { width: upright.height, height: upright.width };
    for (const size of [sideways, upright, sideways, upright]) {
      const from = await pageNow(page);
      await page.setViewportSize(size);
      await page.waitForTimeout(1500);
      const to = await pageNow(page);
      turns.push({ size, ...(await intervalsBetween(page, from, to)) });
      await page.waitForTimeout(2000);
    }
    return { turns };
  } finally {
    await context.close();
  }
}

// Prints the rotation's figures against the goal; returns the lines.
export function reportRotation({ turns }) {
  const lines = [];
  const say = (text) => { lines.push(text); console.log(text); };
  say(`turning the phone in the game scene on the slow phone (CPU ${SLOW_PHONE.cpuSlowdown}x), 1.5 s after each turn:`);
  for (const t of turns) {
    say(`  to ${t.size.width} x ${t.size.height}: between frames p50 ${ms(t.p50)}, p95 ${ms(t.p95)}, max ${ms(t.max)} ` +
        `over ${t.frames} frames; ${t.longTasks} long tasks, longest ${ms(t.longestTask)}; goal p95 <= ` +
        `${GOALS.intervalP95Ms} ms: ${mark(t.p95 <= GOALS.intervalP95Ms)}`);
  }
  return lines;
}

// Every interaction's longest event, from the page's first script on, by interaction id.
function watchInteractions() {
  const seen = new Map();  // interactionId -> { start, duration, name }
  Object.defineProperty(window, 'measuredInteractions', { value: seen });
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        if (!e.interactionId) continue;
        const had = seen.get(e.interactionId);
        if (!had || e.duration > had.duration) {
          // Its parts: waiting for the main thread, the page's handlers, then to the next paint.
          seen.set(e.interactionId, { start: e.startTime, duration: e.duration, name: e.name,
                                      delay: e.processingStart - e.startTime,
                                      handlers: e.processingEnd - e.processingStart,
                                      toPaint: e.startTime + e.duration - e.processingEnd });
        }
      }
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
  } catch { /* no Event Timing in this browser */ }
}

// The resident and proportional memory (MB) of the largest renderer process the browser has now.
async function rendererMemory(browser) {
  const cdp = await browser.newBrowserCDPSession();
  try {
    const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
    let best = null;
    for (const p of processInfo.filter((q) => q.type === 'renderer')) {
      let rss = 0, pss = 0;
      try {
        rss = Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${p.id}/status`, 'utf8'))[1]) / 1024;
        pss = Number(/Pss:\s+(\d+)/.exec(fs.readFileSync(`/proc/${p.id}/smaps_rollup`, 'utf8'))[1]) / 1024;
      } catch { continue; }  // (gone meanwhile)
      if (!best || rss > best.rss) best = { rss, pss };
    }
    return best || { rss: 0, pss: 0 };
  } finally {
    await cdp.detach();
  }
}

// Where the largest renderer's memory goes: Chromium's own account of it (a memory-infra dump:
// its allocators, V8, Skia, the caches), the top-level parts in MB, largest first, beside what the
// page says it holds (the engine's heap, the canvas's and the rasters' pixels, decoded sounds).
export async function memoryBreakdown(browser, page) {
  const cdp = await browser.newBrowserCDPSession();
  const events = [];
  try {
    cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['disabled-by-default-memory-infra'],
                                                     memoryDumpConfig: { triggers: [] } } });
    await cdp.send('Tracing.requestMemoryDump', { deterministic: true, levelOfDetail: 'detailed' });
    await cdp.send('Tracing.end');
    await done;
  } finally {
    await cdp.detach();
  }
  const renderers = new Set(events.filter((e) => e.name === 'process_name' && e.args?.name === 'Renderer')
    .map((e) => e.pid));
  // A process's dump comes in parts: its totals in one event, its allocators in another.
  const footprint = new Map(), allocators = new Map();
  for (const e of events.filter((d) => d.ph === 'v' && d.args?.dumps && renderers.has(d.pid))) {
    const { process_totals: totals, allocators: found } = e.args.dumps;
    if (totals) footprint.set(e.pid, parseInt(totals.private_footprint_bytes || '0', 16));
    if (found) allocators.set(e.pid, { ...allocators.get(e.pid), ...found });
  }
  const pid = [...footprint].sort((a, b) => b[1] - a[1])[0]?.[0];
  const parts = new Map();
  for (const [name, dump] of Object.entries(allocators.get(pid) || {}))
    if (!name.includes('/')) parts.set(name, parseInt(dump.attrs?.size?.value || '0', 16));
  const resident = footprint.get(pid) || 0;
  const own = await page.evaluate(() => window.EscapeGame.memory);
  const mb = (n) => n / 1024 / 1024;
  return { pid, resident: mb(resident),
           parts: [...parts].map(([k, v]) => [k, mb(v)]).filter(([, v]) => v >= 0.5).sort((a, b) => b[1] - a[1]),
           own: Object.fromEntries(Object.entries(own).map(([k, v]) => [k, mb(v)])) };
}

export function reportBreakdown(what, b) {
  const lines = [];
  const say = (text) => { lines.push(text); console.log(text); };
  const f = (pairs) => pairs.map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ');
  say(`  ${what}: renderer's private footprint ${b.resident.toFixed(0)} MB; by Chromium's allocators (MB): ${f(b.parts)}`);
  say(`    the page holds (MB): ${f(Object.entries(b.own))}`);
  return lines;
}

// The floor: a page with one canvas the size of the game's backing (drawn once), nothing else.
export async function measureCanvasFloor(browser, backing) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  try {
    await page.setContent('<canvas id="c"></canvas>');
    await page.evaluate(([w, h]) => {
      const c = document.getElementById('c');
      c.width = w, c.height = h;
      c.style.width = '100%';
      const g = c.getContext('2d');
      g.fillStyle = '#345';
      g.fillRect(0, 0, w, h);
    }, backing);
    await page.waitForTimeout(2000);
    return await rendererMemory(browser);
  } finally {
    await context.close();
  }
}

// The whole walkthrough by finger taps on the slow phone (its checks are the browser test's: here
// only its taps, waits and frames run): the interactions of its first TAPS_TIMED taps, then the
// renderer's memory and the JS heap once it is over.
export async function measureWalk(browser, url, tapLimit = Infinity) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const lines = fs.readFileSync(path.join(root, 'tests/scenarios/walkthrough.txt'), 'utf8').split('\n')
    .filter((l) => l && !l.startsWith('#'));
  // (The slow CPU; the network's pace is the start's figure, and would only delay the first tap.)
  const { context, page } = await slowPage(browser, { network: false });
  try {
    await page.addInitScript(watchInteractions);
    // The walkthrough watches the adverts it meets (the hint and bonus gates, the interstitial): a
    // player's page without a network has none, so the walk runs with the simulated ones.
    await page.goto(url + (url.includes('?') ? '&' : '?') + 'ads=simulated');
    await page.evaluate(() => window.EscapeGame.firstFrame);
    await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 120000, polling: 500 });
    const onTitle = await memoryBreakdown(browser, page);
    const time = () => page.evaluate(() => window.EscapeGame.time());
    let taps = 0;
    let timedUntil = null;  // the page's time once the timed taps' paints are in
    for (const line of lines) {
      const [verb, arg] = line.split(' ');
      if (verb === 'tap') {
        if (taps >= tapLimit) break;
        // Once a finger can reach it, as the console's `tap` aims: the slow phone may be a while
        // behind the script's game time (a scene still loading, a cover still fading).
        const point = await (await page.waitForFunction((n) => window.EscapeGame.tapPoint(n), arg,
                                                        { timeout: 60000, polling: 50 }).catch(async () => {
          const shows = await page.evaluate(() => [window.EscapeGame.scene(), window.EscapeGame.log.slice(-5),
                                                   window.EscapeGame.drawList().map((d) => d.picture)]);
          throw new Error(`the walk: tap ${arg} after ${taps} taps: not within a finger's reach: ${JSON.stringify(shows)}`);
        })).jsonValue();
        const [px, py] = await page.evaluate(([x, y]) => window.EscapeGame.canvasToPage(x, y), point);
        await page.touchscreen.tap(px, py);
        if (++taps === TAPS_TIMED) timedUntil = await pageNow(page);
      } else if (verb === 'wait') {
        const until = (await time()) + Number(arg);
        await page.waitForFunction((t) => window.EscapeGame.time() >= t, until, { timeout: 60000 + Number(arg) * 8000 });
      } else if (verb === 'frame') {
        const n = (await page.evaluate(() => window.EscapeGame.frames)) + Number(arg || 1);
        await page.waitForFunction((f) => window.EscapeGame.frames >= f, n);
      }
    }
    await page.waitForTimeout(3000);  // the last tap's work done, the page at rest
    const timed = await page.evaluate((until) => [...window.measuredInteractions.values()]
      .filter((i) => i.name.startsWith('pointer') || i.name.startsWith('touch') || i.name === 'click')
      .filter((i) => until === null || i.start <= until), timedUntil);
    const interactions = timed.map((i) => i.duration).sort((a, b) => a - b);
    const at = (q) => (interactions.length ? interactions[Math.min(interactions.length - 1, Math.floor(q * interactions.length))] : 0);
    // The parts of the slowest twentieth, on average.
    const slow = timed.filter((i) => i.duration >= at(0.95));
    const mean = (k) => (slow.length ? slow.reduce((sum, i) => sum + i[k], 0) / slow.length : 0);
    const parts = { count: slow.length, delay: mean('delay'), handlers: mean('handlers'), toPaint: mean('toPaint') };
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const heap = (metrics.find((m) => m.name === 'JSHeapUsedSize')?.value || 0) / 1024 / 1024;
    const memory = await rendererMemory(browser);
    const after = await memoryBreakdown(browser, page);
    const backing = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
    const pictures = await page.evaluate(() => window.EscapeGame.pictures);
    return { taps, interactions: { count: interactions.length, p50: at(0.5), p95: at(0.95), max: at(1), parts },
             memory, heap, backing, pictures, onTitle, after, scene: await page.evaluate(() => window.EscapeGame.scene()) };
  } finally {
    await context.close();
  }
}

// Prints the walk's figures against the goals; returns the lines.
export function reportWalk(walk, floor) {
  const lines = [];
  const say = (text) => { lines.push(text); console.log(text); };
  const i = walk.interactions;
  say(`the walkthrough by ${walk.taps} finger taps on the slow phone (ending in ${walk.scene}):`);
  say(`  interaction to next paint over its first ${TAPS_TIMED} taps (${i.count} interactions of 16 ms or more): ` +
      `p50 ${ms(i.p50)}, p95 ${ms(i.p95)}, max ${ms(i.max)}; goal p95 <= ${GOALS.tapToPaintP95Ms} ms: ` +
      `${mark(i.p95 <= GOALS.tapToPaintP95Ms)}`);
  say(`    the ${i.parts.count} slowest, on average: ${ms(i.parts.delay)} waiting for the main thread, ` +
      `${ms(i.parts.handlers)} in the page's handlers, ${ms(i.parts.toPaint)} from them to the next paint`);
  say(`  renderer after it: ${walk.memory.rss.toFixed(0)} MB resident (${walk.memory.pss.toFixed(0)} MB proportional), ` +
      `JS heap ${walk.heap.toFixed(1)} MB; floor ${floor.rss.toFixed(0)} MB (a page with one ${walk.backing.join(' x ')} ` +
      `canvas); goal <= ${GOALS.walkRendererMB} MB: ${mark(walk.memory.rss <= GOALS.walkRendererMB)}`);
  const p = walk.pictures;
  say(`  pictures held then: ${p.decoded} decoded of ${p.loaded}, ${p.rasters} rasters ` +
      `(${(p.rasterPixels * 4 / 1024 / 1024).toFixed(0)} MB of pixels)`);
  reportBreakdown('on the title, at rest before the first tap', walk.onTitle);
  reportBreakdown('after the walkthrough', walk.after);
  return lines;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const args = process.argv.slice(2);
  // --walk: the walkthrough's figures alone; --screens: the coverage of each screen alone;
  // --rotate: the frames of a rotation alone.
  const only = ['--walk', '--screens', '--rotate'].find((a) => args.includes(a));
  const tapsAt = args.indexOf('--taps');  // the walk cut after so many taps, for a quicker look at its first ones
  const tapLimit = tapsAt >= 0 ? Number(args.splice(tapsAt, 2)[1]) : Infinity;
  const site = path.resolve(args.find((a) => !a.startsWith('--')) || path.join(root, 'build-web/site'));
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no web build in ${site}; run build.sh first`);
  const server = await serve(site);
  const browser = await launch();
  try {
    if (!only) {
      const load = await measureLoad(browser, server.url, 5);
      const frames = await measureFrames(browser, server.url);
      report(load, frames);
      const starts = [];
      for (const way of ['wait', 'tap']) starts.push(await measureStart(browser, server.url, way));
      reportStarts(starts);
    }
    if (!only || only === '--screens') {
      const results = [];
      for (const screen of SCREENS) results.push(await measureCoverage(browser, server.url, screen));
      reportCoverage(results);
    }
    if (!only || only === '--rotate') reportRotation(await measureRotation(browser, server.url));
    if (!only || only === '--walk') {
      const walk = await measureWalk(browser, server.url, tapLimit);
      reportWalk(walk, await measureCanvasFloor(browser, walk.backing));
    }
  } finally {
    await browser.close();
    server.close();
  }
}
