// The web game in headless Chromium as a phone: title frame, a tap on new game, the game scene's
// pixels, pause while hidden, progress across reloads and damaged saved progress.
// Browser test of the web front end (tests/web). Run by tests/web/run.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, command, decodePng, launch, serve } from '../../frontends/web/browser_harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ESCAPE_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.ESCAPE_WEB_SHOTS || path.join(site, '..', 'shots');
const sceneFile = (name) => JSON.parse(fs.readFileSync(path.join(root, 'content/scenes', name + '.json'), 'utf8'));

let server, browser, context, page;
const pageErrors = [];

async function openGame({ reload = false } = {}) {
  if (reload) await page.reload();
  else await page.goto(server.url);
  await page.evaluate(() => window.escape.firstFrame);
}

// Frames the page has run; waits until `count` more have passed.
async function frames(count) {
  const start = await page.evaluate(() => window.escape.frames);
  await page.waitForFunction((n) => window.escape.frames >= n, start + count);
}

// The progress store's value under KEY, as the game reads it, or null.
async function stored(key) {
  const [text] = await command(page, 'store ' + key);
  return text === 'none' ? null : Number(text);
}

async function screenshot(name) {
  fs.mkdirSync(shots, { recursive: true });
  const png = await page.screenshot({ path: path.join(shots, name + '.png') });
  return decodePng(png);
}

// The topmost item of the last drawn frame covering canvas point (x, y), or null.
async function drawnAt(x, y) {
  const items = await page.evaluate(() => window.escape.drawList());
  const covering = items.filter((d) => d.alpha === 1 && x >= d.clip.x && x < d.clip.x + d.clip.w &&
                                       y >= d.clip.y && y < d.clip.y + d.clip.h);
  return covering.length ? covering[covering.length - 1] : null;
}

function hex(colour) {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
  return m && [1, 2, 3].map((i) => parseInt(m[i], 16));
}

function assertColour(actual, expected, what) {
  const off = Math.max(...actual.map((v, i) => Math.abs(v - expected[i])));
  assert.ok(off <= 8, `${what}: screenshot shows rgb(${actual}) where rgb(${expected}) was expected`);
}

// The screenshot pixel at canvas point (x, y).
async function screenPixel(shot, x, y) {
  const [px, py] = await page.evaluate(([cx, cy]) => window.escape.canvasToPage(cx, cy), [x, y]);
  return shot.pixel(px * PHONE.deviceScaleFactor, py * PHONE.deviceScaleFactor);
}

async function tapCanvas(x, y) {
  const [px, py] = await page.evaluate(([cx, cy]) => window.escape.canvasToPage(cx, cy), [x, y]);
  await page.touchscreen.tap(px, py);
}

// Simulates the tab being hidden or shown again (headless pages are always visible).
async function setHidden(hidden) {
  await page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const storedValues = () => page.evaluate(() => {
  const text = localStorage.getItem('escape.progress');
  return text ? JSON.parse(text).values : null;
});

describe('the web game on a phone', { concurrency: false }, () => {
  before(async () => {
    server = await serve(site);
    browser = await launch();
    context = await browser.newContext(PHONE);
    page = await context.newPage();
    page.on('pageerror', (e) => pageErrors.push(e.message));
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  it('draws the title letterboxed into the phone screen at the device pixel ratio', async () => {
    await openGame();
    assert.equal(await page.evaluate(() => window.escape.scene()), 'TitleScene');
    const layout = await page.evaluate(() => {
      const c = document.getElementById('game');
      const r = c.getBoundingClientRect();
      const s = document.scrollingElement;
      return { x: r.left, y: r.top, w: r.width, h: r.height, backW: c.width, backH: c.height,
               scrolls: s.scrollHeight > innerHeight || s.scrollWidth > innerWidth,
               touchAction: getComputedStyle(c).touchAction,
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    // 720 x 1280 into 390 x 844: full width, 693 px high, centred with bars above and below.
    assert.deepEqual([layout.x, layout.w, layout.h], [0, 390, 693]);
    assert.ok(Math.abs(layout.y - (844 - 693) / 2) <= 0.5, `canvas top at ${layout.y}`);
    assert.deepEqual([layout.backW, layout.backH], [390 * 3, 693 * 3]);
    assert.equal(layout.scrolls, false);
    assert.equal(layout.touchAction, 'none');
    assert.match(layout.viewport, /user-scalable=no/);
    assert.match(layout.viewport, /viewport-fit=cover/);

    const shot = await screenshot('title');
    assertColour(shot.pixel(195 * 3, 30 * 3), [0, 0, 0], 'letterbox bar');
  });

  it('letterboxes other screens too, capping the pixel ratio at 3', async () => {
    const cases = [
      { what: 'phone on its side', viewport: { width: 844, height: 390 }, dpr: 3, css: [219, 390], back: [657, 1170] },
      { what: 'small phone, ratio 4', viewport: { width: 360, height: 640 }, dpr: 4, css: [360, 640], back: [1080, 1920] },
      { what: 'desktop window', viewport: { width: 1200, height: 800 }, dpr: 1, css: [450, 800], back: [450, 800] },
    ];
    for (const c of cases) {
      const other = await browser.newContext({ ...PHONE, viewport: c.viewport, deviceScaleFactor: c.dpr });
      const p = await other.newPage();
      await p.goto(server.url);
      await p.evaluate(() => window.escape.firstFrame);
      const got = await p.evaluate(() => {
        const canvas = document.getElementById('game');
        const r = canvas.getBoundingClientRect();
        return { centre: [r.left + r.width / 2, r.top + r.height / 2], css: [r.width, r.height],
                 back: [canvas.width, canvas.height] };
      });
      await other.close();
      assert.deepEqual(got.css, c.css, c.what);
      assert.deepEqual(got.back, c.back, c.what);
      assert.ok(Math.abs(got.centre[0] - c.viewport.width / 2) <= 0.5 &&
                Math.abs(got.centre[1] - c.viewport.height / 2) <= 0.5, `${c.what}: centred, at ${got.centre}`);
    }
  });

  it('a tap on new game reaches the game scene, and the tap unlocks sound', async () => {
    const button = await page.evaluate(() => window.escape.buttonRect('PushNewGame'));
    if (button) {
      const cx = button.canvas.x + button.canvas.w / 2, cy = button.canvas.y + button.canvas.h / 2;
      // The title fades in under a cover; the button takes the touch once the cover is gone.
      await page.waitForFunction(([x, y, name]) => window.escape.hitAt(x, y) === name, [cx, cy, button.name],
                                 { timeout: 10000 });
      await screenshot('title-ready');
      await tapCanvas(cx, cy);
      await frames(2);
      assert.ok((await page.evaluate(() => window.escape.audio)).unlocked, 'the first tap unlocks sound');
      // New game plays the title's start sound, once the scene gives it a recording.
      const fields = sceneFile('TitleScene').objects.find((o) => o.name === 'TitleManager')
        ?.components?.find((c) => c.type === 'TitleManager')?.fields ?? {};
      if (typeof fields.GAME === 'string' && fields.GAME)
        await page.waitForFunction(() => window.escape.audio.started > 0, null, { timeout: 5000 });
    } else {
      // No new-game button in the title content yet: start the game scene directly.
      await command(page, 'load GameScene');
    }
    await page.waitForFunction(() => window.escape.scene() === 'GameScene', null, { timeout: 15000 });
    await frames(5);
  });

  it('shows the view panel in the colours of the view it holds', async () => {
    const panel = await page.evaluate(() => window.escape.objectRect('ViewWindow'));
    assert.ok(panel, 'the game scene has a view panel');
    // A point in the panel away from the view's label and the side buttons.
    const x = panel.canvas.x + panel.canvas.w * 0.3, y = panel.canvas.y + panel.canvas.h * 0.15;
    const item = await drawnAt(x, y);
    assert.ok(item, 'something is drawn in the view panel');
    const picture = sceneFile('GameScene').pictures[item.picture];
    const shot = await screenshot('game');
    const expected = picture && picture.fill ? hex(picture.fill) : null;
    if (expected) {
      assertColour(await screenPixel(shot, x, y), expected, `view panel showing ${item.picture}`);
    } else {
      const actual = await screenPixel(shot, x, y);
      assert.ok(actual.some((v) => v > 16), `view panel showing ${item.picture} is drawn`);
    }
    assertColour(shot.pixel(195 * 3, 30 * 3), [0, 0, 0], 'letterbox bar');
  });

  it('the back button moves between views', async (t) => {
    const back = await page.evaluate(() => window.escape.button('Back'));
    if (!back || !back.handlers.length) return t.skip('the game scene has no wired back button yet');
    const panel = await page.evaluate(() => window.escape.objectRect('ViewWindow'));
    const px = panel.canvas.x + panel.canvas.w * 0.3, py = panel.canvas.y + panel.canvas.h * 0.15;
    const seen = [(await drawnAt(px, py)).picture];
    for (let i = 0; i < 3; ++i) {
      const r = await page.evaluate(() => window.escape.objectRect('Back'));
      await tapCanvas(r.canvas.x + r.canvas.w / 2, r.canvas.y + r.canvas.h / 2);
      await page.waitForFunction(([x, y, before]) => {
        const items = window.escape.drawList().filter((d) => d.alpha === 1 && x >= d.clip.x &&
          x < d.clip.x + d.clip.w && y >= d.clip.y && y < d.clip.y + d.clip.h);
        return items.length && items[items.length - 1].picture !== before;
      }, [px, py, seen[seen.length - 1]], { timeout: 5000 });
      seen.push((await drawnAt(px, py)).picture);
    }
    await screenshot('game-after-back');
    assert.equal(new Set(seen).size > 1, true, `views seen: ${seen.join(', ')}`);
  });

  it('pauses while the page is hidden and leaves the time away out of the game', async () => {
    await setHidden(true);
    const stopped = await page.evaluate(() => [window.escape.frames, window.escape.time()]);
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => window.escape.frames), stopped[0], 'no frames while hidden');
    assert.equal(await page.evaluate(() => window.escape.paused), true);
    await setHidden(false);
    await frames(3);
    assert.equal(await page.evaluate(() => window.escape.paused), false);
    const away = (await page.evaluate(() => window.escape.time())) - stopped[1];
    assert.ok(away > 0 && away < 0.5, `game time went on by ${away} s over a second hidden`);
  });

  it('keeps the progress the game wrote across a reload', async () => {
    await frames(30);  // past the store's write-out interval
    const before = await storedValues();
    assert.ok(before && Object.keys(before).length > 0, 'the game scene wrote its keys to localStorage');
    for (const [key, value] of Object.entries(before)) assert.equal(await stored(key), value, key);

    await openGame({ reload: true });
    assert.deepEqual(await command(page, 'scene'), ['TitleScene']);
    const after = {};
    for (const key of Object.keys(before)) after[key] = await stored(key);
    assert.deepEqual(after, before);
  });

  it('a click on the privacy button opens its page in a new tab that cannot reach the game', async (t) => {
    const button = await page.evaluate(() => window.escape.buttonRect('AAPush_Puraibasi'));
    if (!button) return t.skip('the title has no privacy button yet');
    const title = sceneFile('TitleScene');
    const url = JSON.stringify(title).match(/"PrivacyPolicy_Url":\s*"([^"]+)"/)[1];
    // Record how the page opens it, and answer the new tab's request here instead of the network.
    await page.evaluate(() => {
      const open = window.open;
      window.openedWith = [];
      window.open = (...args) => (window.openedWith.push(args), open.apply(window, args));
    });
    const requested = [];
    context.on('request', (r) => requested.push(r.url()));
    await context.route('https://**', (route) => route.fulfill({ contentType: 'text/html', body: 'policy' }));
    const cx = button.canvas.x + button.canvas.w / 2, cy = button.canvas.y + button.canvas.h / 2;
    await page.waitForFunction(([x, y, name]) => window.escape.hitAt(x, y) === name, [cx, cy, button.name],
                               { timeout: 10000 });
    const opened = context.waitForEvent('page');
    // With the mouse this time: a click is a tap too.
    const [px, py] = await page.evaluate(([x, y]) => window.escape.canvasToPage(x, y), [cx, cy]);
    await page.mouse.click(px, py);
    const tab = await opened;
    await tab.waitForLoadState();
    assert.deepEqual(await page.evaluate(() => window.openedWith), [[url, '_blank', 'noopener']]);
    assert.ok(requested.includes(url), `the new tab asked for ${url}`);
    await tab.close();
    assert.equal(await page.evaluate(() => window.escape.scene()), 'TitleScene');
  });

  it('keeps damaged saved progress aside and plays on from the last good copy', async () => {
    const previous = await page.evaluate(() => localStorage.getItem('escape.progress.previous'));
    assert.ok(previous, 'a copy before the last write-out is kept');
    const damaged = '{"format":1,"values":{"KEY_T1OPEN":1},"crc32":5}';
    await page.evaluate((text) => localStorage.setItem('escape.progress', text), damaged);

    await openGame({ reload: true });
    const seen = await page.evaluate(() => ({
      aside: localStorage.getItem('escape.progress.damaged'),
      log: window.escape.log.join('\n'),
    }));
    assert.equal(seen.aside, damaged);
    assert.match(seen.log, /damaged/);
    const good = JSON.parse(previous).values;
    for (const [key, value] of Object.entries(good)) assert.equal(await stored(key), value, key);
    // The next write-out puts a good value back under the main key.
    await page.waitForFunction((text) => localStorage.getItem('escape.progress') !== text, damaged);
    assert.deepEqual(await storedValues(), good);
  });

  it('ran without page errors', () => {
    assert.deepEqual(pageErrors, []);
  });
});
