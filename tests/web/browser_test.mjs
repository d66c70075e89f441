// The web game in headless Chromium as a phone: title frame, a tap on new game, the game scene's
// pixels, pause while hidden, progress across reloads and damaged saved progress; installing and
// offline play, the server's compressed copies and cache rules, the figures on a slow phone, the
// messages when something fails, the dimmed button, the server's options and the phone on its side.
// Browser test of the web front end (tests/web). Run by tests/web/run.sh.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { PHONE, command, decodePng, launch, playerContext, serve } from '../../frontends/web/browser_harness.mjs';
import { GOALS, measureFrames, measureLoad, report } from '../../frontends/web/measure.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ESCAPE_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.ESCAPE_WEB_SHOTS || path.join(site, '..', 'shots');
const sceneFile = (name) => JSON.parse(fs.readFileSync(path.join(root, 'content/scenes', name + '.json'), 'utf8'));

let server, browser, context, page;
const pageErrors = [];

// The main page runs the simulated adverts (the demo's page parameter), whose interstitial and
// banner are drawn from the shared draw list; the network's are tested in ads_test.mjs.
async function openGame({ reload = false } = {}) {
  if (reload) await page.reload();
  else await page.goto(server.url + '?ads=simulated');
  await page.evaluate(() => window.EscapeGame.firstFrame);
}

// Frames the page has run; waits until `count` more have passed.
async function frames(count) {
  const start = await page.evaluate(() => window.EscapeGame.frames);
  await page.waitForFunction((n) => window.EscapeGame.frames >= n, start + count);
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
  const items = await page.evaluate(() => window.EscapeGame.drawList());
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
  const [px, py] = await page.evaluate(([cx, cy]) => window.EscapeGame.canvasToPage(cx, cy), [x, y]);
  return shot.pixel(px * PHONE.deviceScaleFactor, py * PHONE.deviceScaleFactor);
}

// The bars above and below the canvas continue the colour at its top and bottom edges (the
// screen's own, once the frame has settled): no black frame around the game.
async function assertBarsContinueEdges(shot, what) {
  const r = await page.evaluate(() => document.getElementById('game').getBoundingClientRect().toJSON());
  const k = PHONE.deviceScaleFactor, x = 4;
  assertColour(shot.pixel(x * k, 30 * k), shot.pixel(x * k, r.top * k + 1), `${what}: the bar above`);
  assertColour(shot.pixel(x * k, 835 * k), shot.pixel(x * k, r.bottom * k - 2), `${what}: the bar below`);
}

async function tapCanvas(x, y) {
  const [px, py] = await page.evaluate(([cx, cy]) => window.EscapeGame.canvasToPage(cx, cy), [x, y]);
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

// Whether CONTINUE can be pressed, and the alpha it is drawn with (its own picture's).
async function continueLook() {
  const button = await page.evaluate(() => window.EscapeGame.button('Continue'));
  const drawn = (await page.evaluate(() => window.EscapeGame.drawList())).find((d) => d.picture === 'title.continue');
  return { pressable: button.pressable, alpha: Math.round(drawn.alpha * 100) / 100 };
}

// Taps new game on page P's title once the button takes the touch (the title fades in under a cover).
async function tapNewGame(p) {
  const button = await p.evaluate(() => window.EscapeGame.buttonRect('PushNewGame'));
  const cx = button.canvas.x + button.canvas.w / 2, cy = button.canvas.y + button.canvas.h / 2;
  await p.waitForFunction(([x, y, name]) => window.EscapeGame.hitAt(x, y) === name, [cx, cy, button.name],
                          { timeout: 10000 });
  await p.touchscreen.tap(button.page.x + button.page.w / 2, button.page.y + button.page.h / 2);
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

  it('draws the title over the whole phone screen, backed at twice its CSS size on a ratio-3 phone', async () => {
    await openGame();
    assert.equal(await page.evaluate(() => window.EscapeGame.scene()), 'TitleScene');
    const layout = await page.evaluate(() => {
      const c = document.getElementById('game');
      const r = c.getBoundingClientRect();
      const s = document.scrollingElement;
      return { x: r.left, y: r.top, w: r.width, h: r.height, backW: c.width, backH: c.height,
               scrolls: s.scrollHeight > innerHeight || s.scrollWidth > innerWidth,
               touchAction: getComputedStyle(c).touchAction,
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    // The canvas takes the screen's shape: all of 390 x 844, no bars.
    assert.deepEqual([layout.x, layout.y, layout.w, layout.h], [0, 0, 390, 844]);
    assert.deepEqual([layout.backW, layout.backH], [390 * 2, 844 * 2]);
    assert.equal(layout.scrolls, false);
    assert.equal(layout.touchAction, 'none');
    // The page may zoom for a player who needs it larger; the canvas refuses by its touch-action.
    assert.doesNotMatch(layout.viewport, /user-scalable=no|maximum-scale/);
    assert.match(layout.viewport, /viewport-fit=cover/);
    await screenshot('title');
  });

  it('draws CONTINUE dimmed while there is no saved game to continue', async () => {
    const button = await page.evaluate(() => window.EscapeGame.buttonRect('PushNewGame'));
    const cx = button.canvas.x + button.canvas.w / 2, cy = button.canvas.y + button.canvas.h / 2;
    await page.waitForFunction(([x, y, name]) => window.EscapeGame.hitAt(x, y) === name, [cx, cy, button.name],
                               { timeout: 10000 });
    // Once the opening cover has faded away, for the screenshot.
    await page.waitForFunction(() => !window.EscapeGame.drawList().some((d) => d.picture === 'title.cover'),
                               null, { timeout: 10000 });
    assert.deepEqual(await continueLook(), { pressable: false, alpha: 0.4 });
    await frames(4);  // (the page reads the edges' colours once the screen has settled)
    await assertBarsContinueEdges(await screenshot('title-continue-dimmed'), 'title');
  });

  it('fills other screens too, capping the pixel ratio at 2', async () => {
    const cases = [
      { what: 'phone on its side', viewport: { width: 844, height: 390 }, dpr: 3, css: [844, 390], back: [1688, 780] },
      { what: 'small phone, ratio 4', viewport: { width: 360, height: 640 }, dpr: 4, css: [360, 640], back: [720, 1280] },
      { what: 'desktop window', viewport: { width: 1200, height: 800 }, dpr: 1, css: [1200, 800], back: [1200, 800] },
    ];
    for (const c of cases) {
      const other = await browser.newContext({ ...PHONE, viewport: c.viewport, deviceScaleFactor: c.dpr });
      const p = await other.newPage();
      await p.goto(server.url);
      await p.evaluate(() => window.EscapeGame.firstFrame);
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

  it('on a small phone (360 x 640) the Privacy link and BACK are a fingertip tall (44 CSS px)', async () => {
    const small = await browser.newContext({ ...PHONE, viewport: { width: 360, height: 640 }, serviceWorkers: 'block' });
    const p = await small.newPage();
    try {
      await p.goto(server.url);
      await p.evaluate(() => window.EscapeGame.firstFrame);
      const heights = {};
      heights.Privacy = (await p.evaluate(() => window.EscapeGame.objectRect('Privacy'))).page.h;
      await p.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 60000 });  // the game scene is in
      await command(p, 'load GameScene');
      await p.waitForFunction(() => window.EscapeGame.scene() === 'GameScene');
      heights.Back = (await p.evaluate(() => window.EscapeGame.objectRect('Back'))).page.h;
      for (const [name, h] of Object.entries(heights)) assert.ok(h >= 44, `${name} is ${h} CSS px tall`);
    } finally {
      await small.close();
    }
  });

  it('a tap on new game reaches the game scene, and the tap unlocks sound', async () => {
    const button = await page.evaluate(() => window.EscapeGame.buttonRect('PushNewGame'));
    if (button) {
      const cx = button.canvas.x + button.canvas.w / 2, cy = button.canvas.y + button.canvas.h / 2;
      // The title fades in under a cover; the button takes the touch once the cover is gone.
      await page.waitForFunction(([x, y, name]) => window.EscapeGame.hitAt(x, y) === name, [cx, cy, button.name],
                                 { timeout: 10000 });
      await screenshot('title-ready');
      await tapCanvas(cx, cy);
      await frames(2);
      assert.ok((await page.evaluate(() => window.EscapeGame.audio)).unlocked, 'the first tap unlocks sound');
      // New game plays the title's start sound, once the scene gives it a recording.
      const fields = sceneFile('TitleScene').objects.find((o) => o.name === 'TitleManager')
        ?.components?.find((c) => c.type === 'TitleManager')?.fields ?? {};
      if (typeof fields.GAME === 'string' && fields.GAME)
        await page.waitForFunction(() => window.EscapeGame.audio.started > 0, null, { timeout: 5000 });
    } else {
      // No new-game button in the title content yet: start the game scene directly.
      await command(page, 'load GameScene');
    }
    await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene', null, { timeout: 15000 });
    await frames(5);
    if (button) {
      // The title's simulated interstitial covers the game from the shared draw list until a tap
      // on its close control; no advert script is involved.
      await page.waitForFunction(() => window.EscapeGame.drawList().some((d) => d.picture === 'advert.interstitial'),
                                 null, { timeout: 5000 });
      const close = (await page.evaluate(() => window.EscapeGame.drawList())).find((d) => d.picture === 'advert.close');
      assert.ok(close, 'the advert has its close control');
      await screenshot('game-interstitial');
      await tapCanvas(close.rect.x + close.rect.w / 2, close.rect.y + close.rect.h / 2);
      await frames(2);
      const after = await page.evaluate(() => window.EscapeGame.drawList().map((d) => d.picture));
      assert.ok(!after.includes('advert.interstitial'), 'a tap on its close control closes it');
      assert.ok(!(await command(page, 'ads')).join(' ').includes('interstitial'));
    }
  });

  it('the game scene\'s music loops whole: the page decodes it to the file\'s own length, no padding, at its own rate', async () => {
    await page.waitForFunction(() => window.EscapeGame.audio.musicPlaying, null, { timeout: 30000 });
    const { music, musicSeconds, musicRate } = await page.evaluate(() => window.EscapeGame.audio);
    // Decoded at the context's rate instead, its 93 s would hold twice the samples or more.
    const fileRate = parseInt(execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'a:0', '-show_entries', 'stream=sample_rate', '-of', 'csv=p=0',
                                                     path.join(root, 'content', music)], { encoding: 'utf8' }), 10);
    assert.equal(musicRate, fileRate, 'the music is decoded at its file\'s sample rate');
    // FFmpeg, reading the file whole, trims the encoder's delay and padding as the header says.
    const rate = 22050;
    const samples = execFileSync('ffmpeg', ['-v', 'error', '-i', path.join(root, 'content', music), '-ac', '1',
                                            '-ar', String(rate), '-f', 'f32le', '-'], { maxBuffer: 64 << 20 }).length / 4;
    // An untrimmed loop would run 50 ms long: a gap at every seam.
    assert.ok(Math.abs(musicSeconds - samples / rate) < 0.001, `${musicSeconds} s played, ${samples / rate} s in the file`);
  });

  it('shows the view panel in the colours of the view it holds', async () => {
    const panel = await page.evaluate(() => window.EscapeGame.objectRect('ViewWindow'));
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
    await frames(4);
    await assertBarsContinueEdges(await screenshot('game-bars'), 'game scene');
  });

  it('walks the house by touch: hotspots open views, a pick-up lands in its slot, back comes home', async () => {
    // Each step touches the object's centre on the phone's screen, as a finger would.
    const touch = async (name) => {
      const r = await page.evaluate((n) => window.EscapeGame.objectRect(n), name);
      assert.ok(r, `${name} is on screen`);
      await tapCanvas(r.canvas.x + r.canvas.w / 2, r.canvas.y + r.canvas.h / 2);
      await frames(2);
      return (await command(page, 'get MoveManager.wallNo'))[0];
    };
    const walk = [
      ['RightWall', 'MIGI'], ['RightSofa', 'SOFA2'], ['CoffeeTable', 'COFFEE'], ['CupAndRemote', 'COFFEE1'],
      ['Item5_Ari', 'COFFEE1'], ['Back', 'COFFEE'], ['Back', 'SOFA2'], ['Back', 'MIGI'], ['Back', 'MAE'],
      ['Back', 'USIRO'], ['Back', 'MAE'],
    ];
    const seen = [];
    for (const [name] of walk) seen.push(await touch(name));
    assert.deepEqual(seen, walk.map(([, view]) => view));
    assert.deepEqual(await command(page, 'store KEY_HAVEITEM5'), ['1'], 'the remote was picked up');
    assert.deepEqual(await command(page, 'picture Item5_Icon ItemManager.item5'), ['1'], 'and shows in slot 5');
    assert.deepEqual(await command(page, 'shown Item5_Ari'), ['0'], 'and no longer lies on the table');
    await screenshot('game-after-walk');
  });

  it('answers every touch with a ring where it lands (a still dot for less motion), which changes nothing', async () => {
    const marks = () => page.evaluate(() => [...document.querySelectorAll('.ripple')].map((m) => {
      const r = m.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2, animation: getComputedStyle(m).animationName };
    }));
    const state = async () => [await command(page, 'get MoveManager.wallNo'), await command(page, 'get ItemManager.item_Flame_Set')];
    const back = await page.evaluate(() => window.EscapeGame.objectRect('Back'));
    const [bx, by] = await page.evaluate(([x, y]) => window.EscapeGame.canvasToPage(x, y),
      [back.canvas.x + back.canvas.w / 2, back.canvas.y + back.canvas.h / 2]);
    const cases = [
      // beside the picture, in the band above the canvas: the game is not touched at all
      { what: 'a tap beside the canvas', at: [195, 12], motion: 'no-preference', ring: 'ripple', changes: false },
      { what: 'the same with less motion', at: [195, 12], motion: 'reduce', ring: 'mark', changes: false },
      { what: 'a tap on BACK', at: [bx, by], motion: 'no-preference', ring: 'ripple', changes: true },
    ];
    const gone = () => page.waitForFunction(() => !document.querySelector('.ripple'), null, { timeout: 2000 });
    await gone();  // the rings of the walk before have faded and gone
    for (const c of cases) {
      await page.emulateMedia({ reducedMotion: c.motion });
      const was = await state();
      await page.touchscreen.tap(c.at[0], c.at[1]);
      const shown = await marks();
      assert.equal(shown.length, 1, `${c.what}: one mark`);
      assert.ok(Math.abs(shown[0].x - c.at[0]) <= 1 && Math.abs(shown[0].y - c.at[1]) <= 1, `${c.what}: where the finger landed`);
      assert.equal(shown[0].animation, c.ring, c.what);
      await frames(2);
      if (!c.changes) {
        assert.deepEqual(await state(), was, `${c.what}: the game is as it was`);
      }
      await gone();
    }
    await page.emulateMedia({ reducedMotion: 'no-preference' });
  });

  it('pauses while the page is hidden and leaves the time away out of the game', async () => {
    await setHidden(true);
    const stopped = await page.evaluate(() => [window.EscapeGame.frames, window.EscapeGame.time()]);
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => window.EscapeGame.frames), stopped[0], 'no frames while hidden');
    assert.equal(await page.evaluate(() => window.EscapeGame.paused), true);
    await setHidden(false);
    await frames(3);
    assert.equal(await page.evaluate(() => window.EscapeGame.paused), false);
    const away = (await page.evaluate(() => window.EscapeGame.time())) - stopped[1];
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
    // Now there is a game to continue, and CONTINUE looks it.
    await frames(2);
    assert.deepEqual(await continueLook(), { pressable: true, alpha: 1 });
  });

  it('a click on the privacy button opens its page in a new tab that cannot reach the game', async (t) => {
    const button = await page.evaluate(() => window.EscapeGame.buttonRect('AAPush_Puraibasi'));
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
    await page.waitForFunction(([x, y, name]) => window.EscapeGame.hitAt(x, y) === name, [cx, cy, button.name],
                               { timeout: 10000 });
    const opened = context.waitForEvent('page');
    // With the mouse this time: a click is a tap too.
    const [px, py] = await page.evaluate(([x, y]) => window.EscapeGame.canvasToPage(x, y), [cx, cy]);
    await page.mouse.click(px, py);
    const tab = await opened;
    await tab.waitForLoadState();
    assert.deepEqual(await page.evaluate(() => window.openedWith), [[url, '_blank', 'noopener']]);
    assert.ok(requested.includes(url), `the new tab asked for ${url}`);
    await tab.close();
    assert.equal(await page.evaluate(() => window.EscapeGame.scene()), 'TitleScene');
  });

  it('keeps damaged saved progress aside and plays on from the last good copy', async () => {
    const previous = await page.evaluate(() => localStorage.getItem('escape.progress.previous'));
    assert.ok(previous, 'a copy before the last write-out is kept');
    const damaged = '{"format":1,"values":{"KEY_T1OPEN":1},"crc32":5}';
    await page.evaluate((text) => localStorage.setItem('escape.progress', text), damaged);

    await openGame({ reload: true });
    const seen = await page.evaluate(() => ({
      aside: localStorage.getItem('escape.progress.damaged'),
      log: window.EscapeGame.log.join('\n'),
    }));
    assert.equal(seen.aside, damaged);
    assert.match(seen.log, /damaged/);
    const good = JSON.parse(previous).values;
    for (const [key, value] of Object.entries(good)) assert.equal(await stored(key), value, key);
    // The next write-out puts a good value back under the main key.
    await page.waitForFunction((text) => localStorage.getItem('escape.progress') !== text, damaged);
    assert.deepEqual(await storedValues(), good);
  });

  // ------------------------------------------------------------ installable and offline

  it('is installable: a valid manifest, our icons at their sizes, a service worker in control', async () => {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    // (The test's browser profile is a private one, which Chromium never installs from.)
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [],
                     'Chromium finds nothing in the page that stops installing');
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);

    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'any');  // (every shape has its layout)
    assert.ok(manifest.name && manifest.short_name && manifest.start_url);
    const appleIcon = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
    const icons = [...manifest.icons, { src: appleIcon, sizes: '180x180', purpose: 'apple-touch-icon' }];
    for (const purpose of ['any', 'maskable', 'apple-touch-icon'])
      assert.ok(icons.some((i) => i.purpose === purpose), `an icon for ${purpose}`);
    assert.ok(icons.some((i) => i.sizes === '192x192') && icons.some((i) => i.sizes === '512x512'));
    for (const icon of icons) {
      const bytes = await page.evaluate((src) => fetch(src).then((r) => r.arrayBuffer())
        .then((b) => [...new Uint8Array(b)]), icon.src);
      const png = decodePng(Buffer.from(bytes));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      // A maskable icon is cropped by the phone: its corners must be painted, not transparent.
      assert.ok(png.pixel(1, 1).some((v) => v > 0), `${icon.src} fills its corners`);
    }
  });

  it('after a first visit, a reload without network starts and plays from the offline copy', async () => {
    await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 60000 });
    await context.setOffline(true);
    try {
      await openGame({ reload: true });
      assert.equal(await page.evaluate(() => window.EscapeGame.scene()), 'TitleScene');
      const sound = await page.evaluate(() => fetch('content/sounds/start.mp3').then((r) => [r.ok, r.headers.get('Content-Type')]));
      assert.deepEqual(sound, [true, 'audio/mpeg'], 'the sounds are kept too');
      assert.equal(await page.evaluate(() => window.EscapeGame.failure), '');
    } finally {
      await context.setOffline(false);
    }
  });

  it('a new build takes over at the next start, in one navigation, never reloading a game in play', async () => {
    // A copy of the site on its own server, so that it can be deployed anew.
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-deploy-'));
    fs.cpSync(site, copy, { recursive: true });
    const other = await serve(copy);
    const c = await browser.newContext(PHONE);
    try {
      const p = await c.newPage();
      let navigations = 0;
      p.on('load', () => ++navigations);
      await p.goto(other.url);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null && window.EscapeGame.settled,
                              null, { timeout: 60000 });
      const click = path.join(copy, 'content/sounds/click.mp3');
      // (The game asks for its files at its own build's addresses.)
      const size = () => p.evaluate(() => fetch('content/sounds/click.mp3?v=' + window.EscapeGame.build)
        .then((r) => r.arrayBuffer()).then((b) => b.byteLength));
      // Each next build: one sound longer; site.py makes a new version of the copy, with what
      // build.sh hands it for the page (from the test build's work folder).
      const pageParts = ['engine/escape_engine.js', 'escape_title.data'].map((f) => path.join(root, 'build/web-work/test-hooks', f));
      const deploy = () => {
        fs.appendFileSync(click, fs.readFileSync(click).subarray(0, 1000));
        execFileSync('python3', [path.join(root, 'frontends/web/site.py'), copy, ...pageParts], { stdio: 'ignore' });
        return fs.statSync(click).size;
      };
      const build = () => p.evaluate(() => window.EscapeGame.build);
      const onlyCache = async () => {
        await p.waitForFunction(async (b) => (await caches.keys()).join() === 'escape-' + b, await build(),
                                { timeout: 60000, polling: 200 });
      };

      // A game in play finds a new build and downloads it whole, but goes on with its own files.
      const first = await build();
      const oldBytes = await size();
      const secondBytes = deploy();
      const waiting = await p.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        for (let i = 0; i < 150 && !registration.waiting; ++i) await new Promise((r) => setTimeout(r, 200));
        return !!registration.waiting;
      });
      assert.ok(waiting, 'the new build was downloaded whole and waits');
      await p.waitForTimeout(500);
      assert.equal(await size(), oldBytes, 'a running game keeps its build');
      assert.equal(await build(), first);
      assert.equal(navigations, 1, 'and is not reloaded');

      // The next start runs the new build at once, and its worker takes over without a reload.
      await p.reload();
      await p.evaluate(() => window.EscapeGame.firstFrame);
      assert.notEqual(await build(), first, 'the new build at the next start');
      assert.equal(await size(), secondBytes);
      await onlyCache();
      await p.waitForTimeout(500);
      assert.equal(navigations, 2, 'one navigation for the start');

      // A build deployed while nobody plays is there at the next start too, with no wait before it.
      const second = await build();
      const thirdBytes = deploy();
      await p.reload();
      await p.evaluate(() => window.EscapeGame.firstFrame);
      assert.notEqual(await build(), second, 'the build deployed meanwhile');
      assert.equal(await size(), thirdBytes);
      await onlyCache();
      await p.waitForTimeout(500);
      assert.equal(navigations, 3, 'in one navigation');
    } finally {
      await c.close();
      other.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });

  // ------------------------------------------------------------ small and quick

  it('serves the precompressed copies, with cache rules to match the versioned addresses', async () => {
    const build = await page.evaluate(() => window.EscapeGame.build);
    const get = (file, headers = {}) => fetch(server.url + file, { headers });
    const wasm = fs.readFileSync(path.join(site, 'escape_engine.wasm'));
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync },
      { accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync },
      { accept: 'identity', encoding: null, decode: (b) => b },
      // The browser's weights decide; ours only break ties.
      { accept: 'br;q=0, gzip', encoding: 'gzip', decode: zlib.gunzipSync },
      { accept: 'gzip;q=0', encoding: null, decode: (b) => b },
      { accept: 'gzip;q=1, br;q=0.5', encoding: 'gzip', decode: zlib.gunzipSync },
      { accept: 'br;q=0.8, gzip;q=0.8', encoding: 'br', decode: zlib.brotliDecompressSync },
      { accept: '*', encoding: 'br', decode: zlib.brotliDecompressSync },
      { accept: '*;q=0, gzip;q=0.1', encoding: 'gzip', decode: zlib.gunzipSync },
      { accept: 'BR ; Q=0.9', encoding: 'br', decode: zlib.brotliDecompressSync },
    ];
    for (const c of cases) {
      // Node's fetch would undo the encoding itself: ask with the low-level request instead.
      const res = await new Promise((resolve, reject) => {
        import('node:http').then(({ get: httpGet }) => httpGet(`${server.url}escape_engine.wasm?v=${build}`,
          { headers: { 'Accept-Encoding': c.accept } }, (r) => {
            const chunks = [];
            r.on('data', (d) => chunks.push(d));
            r.on('end', () => resolve({ headers: r.headers, body: Buffer.concat(chunks) }));
          }).on('error', reject));
      });
      assert.equal(res.headers['content-encoding'], c.encoding ?? undefined, c.accept);
      assert.equal(res.headers['content-type'], 'application/wasm');
      assert.equal(res.headers.vary, 'Accept-Encoding');
      assert.match(res.headers['cache-control'], /immutable/, 'a versioned address never changes');
      assert.ok(c.decode(res.body).equals(wasm), `${c.accept}: the copy holds the same bytes`);
    }
    // Only this build's own version is kept for ever: another's address may name other bytes.
    for (const [query, cache] of [[`?v=${build}`, /immutable/], ['?v=0123456789abcdef', /^no-cache$/],
                                  [`?v=${build}x`, /^no-cache$/], ['', /^no-cache$/]])
      assert.match((await get('escape_scenes.data' + query)).headers.get('cache-control'), cache, query);
    const pageRes = await get('');
    assert.equal(pageRes.headers.get('cache-control'), 'no-cache', 'the page itself is checked each time');
    const again = await get('', { 'If-None-Match': pageRes.headers.get('etag') });
    assert.equal(again.status, 304, 'and costs nothing when unchanged');
    for (const [file, type] of [['sw.js', 'text/javascript'], ['manifest.webmanifest', 'application/manifest+json'],
                                ['content/sounds/click.mp3', 'audio/mpeg']])
      assert.match((await get(file)).headers.get('content-type'), new RegExp('^' + type.replace('+', '\\+')), file);
    assert.equal((await get('.version')).status, 404, 'the build\'s hidden files are not served');
    assert.ok(!fs.existsSync(path.join(site, '.work')), 'the build\'s work files stay out of the site');
  });

  it('the whole game, every picture and sound, is under 1 MB compressed; sounds are MP3', () => {
    const kept = JSON.parse(/const BUILD = (.*);$/m.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]).files;
    let total = 0;
    for (const file of [...Object.keys(kept), 'sw.js']) {
      const sizes = ['', '.br', '.gz'].map((s) => path.join(site, file + s)).filter((f) => fs.existsSync(f))
        .map((f) => fs.statSync(f).size);
      total += Math.min(...sizes);
    }
    console.log(`whole game on the wire: ${(total / 1024).toFixed(1)} KiB in ${Object.keys(kept).length + 1} files`);
    assert.ok(total < 1024 * 1024, `${total} bytes`);
    const sounds = Object.keys(kept).filter((f) => f.startsWith('content/sounds/'));
    assert.ok(sounds.length > 0 && sounds.every((f) => f.endsWith('.mp3')), sounds.join(' '));
  });

  it('on a slow phone: the title under the byte budget, sounds only after its first frame; figures printed', async () => {
    const load = await measureLoad(browser, server.url, 1);
    const frameFigures = await measureFrames(browser, server.url);
    report(load, frameFigures);
    // Bytes do not depend on the machine's speed: held to the goal. The times are printed above.
    assert.ok(load.median.bytes < GOALS.titleBytes, `${load.median.bytes} bytes before the first frame`);
    const early = load.median.files.map(([file]) => file);
    assert.ok(!early.some((f) => f.includes('/sounds/')), `no sound before the first frame: ${early.join(' ')}`);

    // After it, the title's own sounds come first.
    const c = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const p = await c.newPage();
    const order = [];
    p.on('request', (r) => { if (r.url().includes('/sounds/')) order.push(new URL(r.url()).pathname); });
    await p.goto(server.url);
    await p.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 60000 });
    await c.close();
    const title = sceneFile('TitleScene').objects.find((o) => o.name === 'TitleManager').components[0].fields;
    const titleSounds = [title.GAME, title.push2].filter(Boolean).map((f) => '/content/' + f);
    assert.deepEqual(order.slice(0, titleSounds.length).sort(), titleSounds.sort(), order.join(' '));
    assert.equal(new Set(order).size, order.length, 'each sound fetched once');
  });

  // ------------------------------------------------------------ kind failures

  // Taps the failure message's button as a finger does (a touch, not a click) and waits for the
  // page it loads anew to show the title.
  async function retryByTouch(p) {
    const box = await p.locator('#failure button').boundingBox();
    const loaded = p.waitForEvent('load');
    await p.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await loaded;
    await p.waitForFunction(() => window.EscapeGame && window.EscapeGame.firstFrameAt !== null, null,
                            { timeout: 20000 });
    return p.evaluate(() => window.EscapeGame.scene());
  }

  it('says in plain words when the game cannot load, whichever file failed, and a finger tries again', async () => {
    const missing = 'The game could not be downloaded', damaged = 'The game arrived damaged';
    const garbage = { status: 200, body: 'garbage\nnot this build' };
    // The page as served, with its game script cut short: a browser that cannot read the script.
    const brokenScript = async (route) => {
      const page = await (await route.fetch()).text();
      // (Cut inside its code, after the comments it opens with.)
      const at = page.indexOf('(function () {', page.indexOf('<script>', page.indexOf('id="title-pack"')));
      await route.fulfill({ status: 200, contentType: 'text/html',
                            body: at < 0 ? 'no game script' : page.slice(0, at + 40) + '</script></body></html>' });
    };
    const cases = [
      { what: 'the engine code is missing', fail: /escape_engine\.wasm/, answer: { status: 404 }, title: missing },
      { what: 'the other scenes do not arrive after the title', fail: /escape_scenes\.data/, title: missing },
      { what: 'the engine code arrives damaged', fail: /escape_engine\.wasm/,
        answer: { ...garbage, contentType: 'application/wasm' }, title: damaged },
      { what: 'the other scenes arrive damaged', fail: /escape_scenes\.data/, answer: garbage, title: damaged },
      // (A script that cannot be parsed is reported by the browser itself too.)
      { what: "the page's own script cannot run", fail: /\/$/, answer: brokenScript,
        title: 'The game could not start', browserSays: /Unexpected/ },
      { what: 'the browser has no WebAssembly', noWasm: true, title: 'This browser cannot run the game' },
    ];
    for (const c of cases) {
      const ctx = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
      const p = await ctx.newPage();
      const errors = [];
      p.on('pageerror', (e) => errors.push(e.message));
      if (c.noWasm) await p.addInitScript(() => { delete window.WebAssembly; });
      if (c.fail) {
        await p.route(c.fail, (route) => (typeof c.answer === 'function' ? c.answer(route)
          : c.answer ? route.fulfill(c.answer) : route.abort('failed')));
      }
      await p.goto(server.url);
      await p.waitForSelector('#failure:not([hidden])', { timeout: 15000 });
      const shown = await p.evaluate(() => ({
        title: document.querySelector('#failure h1').textContent,
        text: document.body.innerText,
        loading: !document.getElementById('loading').hidden,
      }));
      assert.equal(shown.title, c.title, c.what);
      assert.doesNotMatch(shown.text, /Aborted|wasm|undefined|Error/, `${c.what}: no developer text on screen`);
      assert.equal(shown.loading, false, `${c.what}: the loading bar gives way to the message`);
      fs.mkdirSync(shots, { recursive: true });
      await p.screenshot({ path: path.join(shots, 'failure-' + c.what.replace(/\W+/g, '-') + '.png') });
      // Once the file is there again, a finger on the button brings the game.
      if (c.fail) {
        await p.unroute(c.fail);
        assert.equal(await retryByTouch(p), 'TitleScene', c.what);
      }
      assert.deepEqual(errors.filter((e) => !c.browserSays?.test(e)), [], c.what);
      await ctx.close();
    }
  });

  it('clears a damaged file from the offline copy, so that the retry fetches it whole', async () => {
    const ctx = await browser.newContext(PHONE);
    const p = await ctx.newPage();
    try {
      await p.goto(server.url);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null && window.EscapeGame.settled,
                              null, { timeout: 60000 });
      // The copy of the engine's code goes bad where the game keeps it.
      await p.evaluate(async () => {
        const cache = await caches.open('escape-' + window.EscapeGame.build);
        await cache.put('escape_engine.wasm', new Response('garbage\nnot this build'));
      });
      await p.reload();
      await p.waitForSelector('#failure:not([hidden])', { timeout: 15000 });
      assert.equal(await p.locator('#failure h1').textContent(), 'The game arrived damaged');
      assert.equal(await retryByTouch(p), 'TitleScene');
      assert.equal(await p.evaluate(() => window.EscapeGame.failure), '');
      // And the copy holds the good one again, for the next start offline.
      await p.waitForFunction(async () => {
        const kept = await caches.match('escape_engine.wasm', { cacheName: 'escape-' + window.EscapeGame.build });
        return kept && (await kept.clone().arrayBuffer()).byteLength > 1000;
      }, null, { timeout: 10000, polling: 200 });
    } finally {
      await ctx.close();
    }
  });

  it('says so when the game cannot be kept offline, and a finger tries again', async () => {
    const ctx = await browser.newContext(PHONE);
    const p = await ctx.newPage();
    try {
      await ctx.route(/\/sw\.js/, (route) => route.fulfill({ status: 404, body: 'not here' }));
      await p.goto(server.url);
      await p.waitForSelector('#offline:not([hidden])', { timeout: 60000 });
      assert.match(await p.locator('#offline').innerText(), /could not be kept for playing offline/);
      assert.equal(await p.evaluate(() => window.EscapeGame.failure), '', 'the game plays on');
      fs.mkdirSync(shots, { recursive: true });
      await p.screenshot({ path: path.join(shots, 'offline-failed.png') });
      await ctx.unroute(/\/sw\.js/);
      const box = await p.locator('#offline button').boundingBox();
      assert.ok(box.height >= 44, `the button is ${box.height} px tall`);
      await p.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
      assert.equal(await p.locator('#offline').isVisible(), false);
    } finally {
      await ctx.close();
    }
  });

  it("a player's page has no command table: no advert skipped, no scene jumped from the console", async () => {
    const ctx = await playerContext(browser, { ...PHONE, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    try {
      await p.goto(server.url);
      await p.evaluate(() => window.EscapeGame.firstFrame);
      // Setting the flag once the page runs changes nothing.
      const seen = await p.evaluate(() => {
        window.ESCAPE_TEST_HOOKS = true;
        const found = [];
        const look = (o, where, depth) => {
          if (!o || depth > 2) return;
          for (const key of Object.getOwnPropertyNames(o)) {
            let value;
            try { value = o[key]; } catch { continue; }
            if (/command/i.test(key)) found.push(where + key);
            if (value && typeof value === 'object' && key !== 'window' && key !== 'self' && key !== 'top' &&
                key !== 'parent' && key !== 'frames' && key !== 'globalThis') look(value, where + key + '.', depth + 1);
          }
        };
        look(window.EscapeGame, 'EscapeGame.', 0);
        return { found, command: typeof window.EscapeGame.command, scene: window.EscapeGame.scene() };
      });
      assert.deepEqual(seen, { found: [], command: 'undefined', scene: 'TitleScene' });
    } finally {
      await ctx.close();
    }
  });

  it('without JavaScript, says that the game needs it instead of loading for ever', async () => {
    const ctx = await browser.newContext({ ...PHONE, javaScriptEnabled: false });
    const p = await ctx.newPage();
    await p.goto(server.url);
    assert.match(await p.locator('#noscript').innerText(), /needs\s+JavaScript/);
    assert.equal(await p.locator('#loading').isVisible(), false);
    await ctx.close();
  });

  it('shows a loading bar that fills while the engine downloads', async () => {
    const ctx = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    const cdp = await ctx.newCDPSession(p);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 50, downloadThroughput: 400 * 1024,
                                                           uploadThroughput: 400 * 1024 });
    await p.addInitScript(() => {
      window.barWidths = [];
      new MutationObserver(() => {
        const fill = document.querySelector('#loading .fill');
        if (fill && fill.style.width) window.barWidths.push(parseFloat(fill.style.width));
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
    });
    await p.goto(server.url);
    await p.evaluate(() => window.EscapeGame.firstFrame);
    const widths = await p.evaluate(() => window.barWidths);
    assert.ok(widths.some((w) => w > 5 && w < 95), `the bar moved through ${widths.join(' ')}`);
    assert.ok(Math.max(...widths) > 99, 'and filled');
    assert.equal(await p.locator('#loading').isVisible(), false, 'and went away with the first frame');
    await ctx.close();
  });

  it('a tap on new game before the other scenes have arrived waits for them under the loading bar', async () => {
    const ctx = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    const errors = [];
    p.on('pageerror', (e) => errors.push(e.message));
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await p.route(/escape_scenes\.data/, async (route) => { await held; await route.continue(); });
    await p.goto(server.url);
    await p.evaluate(() => window.EscapeGame.firstFrame);
    await tapNewGame(p);
    await p.waitForSelector('#loading:not([hidden])', { timeout: 5000 });
    await p.waitForTimeout(1500);  // longer than the title's fade to the game would take
    assert.equal(await p.evaluate(() => window.EscapeGame.scene()), 'TitleScene', 'the tap waits');
    fs.mkdirSync(shots, { recursive: true });
    await p.screenshot({ path: path.join(shots, 'title-tap-waiting.png') });
    release();
    await p.waitForFunction(() => window.EscapeGame.scene() === 'GameScene', null, { timeout: 15000 });
    assert.equal(await p.locator('#loading').isVisible(), false, 'the bar goes once they are in');
    assert.equal(await p.evaluate(() => window.EscapeGame.failure), '');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  it('tells the player when progress cannot be saved, and tries again less and less often', async () => {
    const ctx = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    // A storage that is full: every save of the progress is refused until the test frees it.
    await p.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      window.saveTries = 0;
      window.storageFull = true;
      Storage.prototype.setItem = function (key, value) {
        if (key === 'escape.progress') {
          ++window.saveTries;
          if (window.storageFull) throw new DOMException('full', 'QuotaExceededError');
        }
        return setItem.call(this, key, value);
      };
    });
    await p.goto(server.url);
    await p.evaluate(() => window.EscapeGame.firstFrame);
    await tapNewGame(p);
    await p.waitForSelector('#notice:not([hidden])', { timeout: 10000 });
    assert.match(await p.locator('#notice').innerText(), /progress cannot be saved/);
    fs.mkdirSync(shots, { recursive: true });
    await p.screenshot({ path: path.join(shots, 'save-refused.png') });
    await p.waitForTimeout(4000);
    const tries = await p.evaluate(() => window.saveTries);
    // Backing off, it tries at 0, 1 and 3 s of game time; every frame's 0.25 s would be 16 tries.
    assert.ok(tries >= 1 && tries <= 4, `${tries} tries in the first 4 s (tries back off: 1 s, 2 s, 4 s...)`);
    // Space again: the next try saves, and the notice goes.
    await p.evaluate(() => { window.storageFull = false; });
    await p.waitForSelector('#notice', { state: 'hidden', timeout: 40000 });
    assert.ok(await p.evaluate(() => localStorage.getItem('escape.progress') !== null));
    await ctx.close();
  });

  it('saves from one tab at a time: another says so, saves nothing, and takes over once the first closes', async () => {
    const ctx = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const open = async () => {
      const p = await ctx.newPage();
      await p.goto(server.url);
      await p.evaluate(() => window.EscapeGame.firstFrame);
      return p;
    };
    const saved = (p, key) => p.waitForFunction((k) => (localStorage.getItem('escape.progress') || '').includes(k), key,
                                                { timeout: 10000 });
    const noticeOf = (p) => p.evaluate(() => (document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent));
    const a = await open();
    await command(a, 'put KEY_TAB_A 1');
    await saved(a, 'KEY_TAB_A');
    assert.equal(await noticeOf(a), '');
    const b = await open();
    assert.match(await noticeOf(b), /open in another tab/);
    fs.mkdirSync(shots, { recursive: true });
    await b.screenshot({ path: path.join(shots, 'second-tab.png') });
    await command(b, 'put KEY_TAB_B 1');
    // The first tab saves on; when it closes, the second finds its progress changed and keeps out.
    await command(a, 'put KEY_TAB_A2 1');
    await saved(a, 'KEY_TAB_A2');
    await a.close();
    await b.waitForFunction(() => /Another tab saved/.test(document.getElementById('notice').textContent), null,
                            { timeout: 10000 });
    let text = await b.evaluate(() => localStorage.getItem('escape.progress'));
    assert.ok(text.includes('KEY_TAB_A2') && !text.includes('KEY_TAB_B'), text);
    // Reloaded, it holds the lock and plays on from what the first saved.
    await b.reload();
    await b.evaluate(() => window.EscapeGame.firstFrame);
    assert.equal(await noticeOf(b), '');
    assert.deepEqual(await command(b, 'store KEY_TAB_A2'), ['1']);
    await command(b, 'put KEY_TAB_B2 1');
    await saved(b, 'KEY_TAB_B2');
    // A third tab waits; the second closes having saved nothing since: the third saves from then on.
    const c = await open();
    assert.match(await noticeOf(c), /open in another tab/);
    await command(c, 'put KEY_TAB_C 1');
    await b.close();
    await c.waitForSelector('#notice', { state: 'hidden', timeout: 10000 });
    await saved(c, 'KEY_TAB_C');
    text = await c.evaluate(() => localStorage.getItem('escape.progress'));
    assert.ok(text.includes('KEY_TAB_B2'), text);
    await ctx.close();
  });

  it('leaves a newer version\'s save as it is, and keeps every damaged save whole in a copy of its own', async () => {
    const ctx = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    await p.goto(server.url);
    await p.evaluate(() => window.EscapeGame.firstFrame);
    const reopen = async (value) => {
      await p.evaluate((v) => localStorage.setItem('escape.progress', v), value);
      await p.reload();
      await p.evaluate(() => window.EscapeGame.firstFrame);
      await command(p, 'put KEY_AFTER 1');
      await p.waitForTimeout(700);  // (write-outs go at most every 0.25 s)
    };
    const item = (key) => p.evaluate((k) => localStorage.getItem(k), key);
    const notice = () => p.evaluate(() => (document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent));

    const newer = '{"format":2,"values":{"KEY_T1OPEN":1},"check":"of another kind"}';
    await reopen(newer);
    assert.match(await notice(), /saved by a newer version of the game/);
    assert.equal(await item('escape.progress'), newer, 'left exactly as it was');
    assert.equal(await item('escape.progress.damaged'), null);

    await reopen('\u0000starts with NUL');
    assert.equal(await item('escape.progress.damaged'), '\u0000starts with NUL', 'kept whole, NUL and all');
    await reopen('{a second damage');
    assert.equal(await item('escape.progress.damaged'), '\u0000starts with NUL', 'the first copy stays');
    assert.equal(await item('escape.progress.damaged-2'), '{a second damage');
    assert.equal(await notice(), '');
    assert.ok((await item('escape.progress')).includes('KEY_AFTER'), 'saving again once each copy is kept');

    // Too large to copy within the storage's quota: left where it is, and the page says so.
    const large = 'x'.repeat(4 << 20);
    await reopen(large);
    assert.match(await notice(), /damaged and could not be kept aside/);
    assert.equal((await item('escape.progress')).length, large.length, 'the main key is left alone');
    const log = await p.evaluate(() => window.EscapeGame.log.join('\n'));
    assert.doesNotMatch(log, /kept aside under/);
    await ctx.close();
  });

  // ------------------------------------------------------------ the server and the page's name

  it('keeps the connection open: a page\'s files come over one', async () => {
    const { Agent, get: httpGet } = await import('node:http');
    const agent = new Agent({ keepAlive: true, maxSockets: 1 });
    const sockets = new Set();
    try {
      for (const file of ['', 'escape_engine.wasm', 'escape_scenes.data', 'no-such-file', 'manifest.webmanifest']) {
        const res = await new Promise((resolve, reject) => {
          httpGet(server.url + file, { agent }, (r) => {
            sockets.add(r.socket);
            r.resume();
            r.on('end', () => resolve(r));
          }).on('error', reject);
        });
        if (file !== 'no-such-file') assert.equal(res.httpVersion, '1.1', file);
      }
    } finally {
      agent.destroy();
    }
    // (A missing file's answer may close it: at most one more.)
    assert.ok(sockets.size <= 2, `${sockets.size} connections for five files`);
  });

  it('serve.sh takes its options in any order, explains itself, and finds a busy port before building', async () => {
    const script = path.join(root, 'frontends/web/serve.sh');
    const help = execFileSync('bash', [script, '--help'], { encoding: 'utf8' });
    assert.match(help, /usage: serve\.sh \[--lan\] \[PORT\] \[OUTDIR\]/);
    const busy = new URL(server.url).port;
    for (const args of [[busy, '--lan'], ['--lan', busy], [busy]]) {
      const started = Date.now();
      let failed;
      try {
        execFileSync('bash', [script, ...args, path.join(os.tmpdir(), 'escape-never-built')],
                     { stdio: 'pipe', encoding: 'utf8' });
      } catch (e) {
        failed = e;
      }
      assert.ok(failed, `${args}: a busy port stops it`);
      assert.match(failed.stderr, new RegExp(`port ${busy} is already in use`), args.join(' '));
      assert.ok(Date.now() - started < 3000, `${args}: at once, not after a build (${Date.now() - started} ms)`);
      assert.equal(fs.existsSync(path.join(os.tmpdir(), 'escape-never-built')), false, 'nothing was built');
    }
    let unknown;
    try { execFileSync('bash', [script, '--lna'], { stdio: 'pipe', encoding: 'utf8' }); } catch (e) { unknown = e; }
    assert.equal(unknown?.status, 2);
    assert.match(unknown.stderr, /unknown option '--lna'/);
  });

  it('serve.py explains a busy port in one line, and can answer the local network', async () => {
    const port = new URL(server.url).port;
    const script = path.join(root, 'frontends/web/serve.py');
    let busy;
    try {
      execFileSync('python3', [script, '--port', port, '--directory', site], { stdio: 'pipe', encoding: 'utf8' });
    } catch (e) {
      busy = e;
    }
    assert.ok(busy, 'a second server on the same port stops');
    assert.equal(busy.status, 1);
    const said = busy.stderr.trim().split('\n');
    assert.equal(said.length, 1, busy.stderr);
    assert.match(said[0], new RegExp(`port ${port} is already in use`));

    const lan = spawn('python3', [script, '--port', '0', '--lan', '--directory', site], { stdio: ['ignore', 'pipe', 'pipe'] });
    try {
      let out = '';
      await new Promise((resolve, reject) => {
        lan.stdout.on('data', (d) => {
          out += d;
          if (/open http:\/\/[\d.]+:\d+\/|no local network found/.test(out)) resolve();
        });
        lan.on('exit', (code) => reject(new Error('serve.py stopped: ' + code)));
      });
      const local = /localhost:(\d+)/.exec(out)[1];
      const phone = /open (http:\/\/[\d.]+:\d+\/)/.exec(out);
      assert.equal((await fetch(`http://127.0.0.1:${local}/`)).status, 200);
      if (phone) assert.equal((await fetch(phone[1])).status, 200, `the address for the phone answers: ${phone[1]}`);
      else console.log('no local network on this machine: only the message was checked');
    } finally {
      lan.kill();
    }
  });

  it('keeps its globals under one name and leaves the browser\'s own escape() alone', async () => {
    // The same kind of page from the same server, without the game's script.
    const blank = await context.newPage();
    await blank.goto(server.url + 'manifest.webmanifest');
    const builtIn = new Set(await blank.evaluate(() => Object.getOwnPropertyNames(window)));
    await blank.close();
    const ours = await page.evaluate(() => Object.getOwnPropertyNames(window));
    assert.deepEqual(ours.filter((name) => !builtIn.has(name)), ['EscapeGame']);
    assert.equal(await page.evaluate(() => escape('a b')), 'a%20b');
  });

  // ------------------------------------------------------------ landscape

  it('on a phone held sideways, plays on in its landscape layout with nothing over the game', async () => {
    const ctx = await browser.newContext({ ...PHONE, viewport: { width: 844, height: 390 }, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    try {
      await p.goto(server.url);
      await p.evaluate(() => window.EscapeGame.firstFrame);
      assert.equal(await p.locator('#turn').count(), 0, 'no "turn upright" notice');
      assert.doesNotMatch(await p.locator('body').innerText(), /upright/i);
      // What lies over the middle of the screen is the game (or its words' layer, which takes no touch).
      const top = await p.evaluate(() => {
        const e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
        return e.id || e.closest('#words')?.id;
      });
      assert.ok(top === 'game' || top === 'words', `over the game: ${top}`);
      fs.mkdirSync(shots, { recursive: true });
      await p.screenshot({ path: path.join(shots, 'landscape.png') });
    } finally {
      await ctx.close();
    }
  });

  it('ran without page errors', () => {
    assert.deepEqual(pageErrors, []);
  });
});
