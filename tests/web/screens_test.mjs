// The web game on any screen in headless Chromium: the canvas fills each of the screens players
// bring (phones upright and on their side, a tablet both ways, a desktop browser) within the safe
// areas, and a rotation in the middle of the game's timed moments (a fade, a lock's open delay,
// the interstitial) keeps everything as it was, while taps and the words' buttons follow the
// controls to their new places. Browser test of the web front end (tests/web); slow.
// Run by tests/web/run.sh BUILD screens_test.mjs; screenshots go to BUILD/shots/screens/.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, command, launch, serve } from '../../frontends/web/browser_harness.mjs';
import { GOALS, SCREENS, measureCoverage, reportCoverage } from '../../frontends/web/measure.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ESCAPE_WEB_SITE || path.join(root, 'build-web/site');
const shots = path.join(process.env.ESCAPE_WEB_SHOTS || path.join(site, '..', 'shots'), 'screens');

const UPRIGHT = PHONE.viewport;
const SIDEWAYS = { width: UPRIGHT.height, height: UPRIGHT.width };

let server, browser;
const pageErrors = [];

// A fresh phone page with the simulated adverts, at its first frame.
async function openPhone(viewport = UPRIGHT) {
  const context = await browser.newContext({ ...PHONE, viewport, serviceWorkers: 'block' });
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.goto(server.url + '?ads=simulated');
  await page.evaluate(() => window.EscapeGame.firstFrame);
  return { page, close: () => context.close() };
}

// The page's own frames stop, as when the tab is hidden: from then on only the command table's
// frames (1/60 s each) run the game, so that two pages run the same frames.
async function holdFrames(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => window.EscapeGame.paused);
}

// The canvas element's shape on the page and the engine's canvas it draws.
const canvasShape = (page) => page.evaluate(() => {
  const c = document.getElementById('game').getBoundingClientRect();
  return { css: [c.width, c.height], wide: c.width > c.height };
});

async function run(page, lines) {
  const printed = [];
  for (const line of lines) printed.push(...(await command(page, line)));
  return printed;
}

describe('the web game on any screen', { concurrency: false }, () => {
  before(async () => {
    fs.mkdirSync(shots, { recursive: true });
    server = await serve(site);
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  it('fills every screen with the game, backed at its pixel ratio up to 2, the picture large on a desktop', async () => {
    const results = [];
    for (const screen of SCREENS) {
      const r = await measureCoverage(browser, server.url, screen, shots);
      results.push(r);
      const what = `${r.width} x ${r.height} (${r.what})`;
      assert.ok(r.title >= GOALS.coverage && r.game >= GOALS.coverage,
                `${what}: the game covers ${(100 * r.title).toFixed(1)}% (title), ${(100 * r.game).toFixed(1)}% (game)`);
      const ratio = Math.min(r.dpr, 2);
      assert.deepEqual(r.backing.pixels, r.backing.css.map((v) => Math.round(v * ratio)), `${what}: backing store`);
      assert.equal(r.backing.scrolls, false, `${what}: the page scrolls`);
    }
    const desktop = results.find((r) => r.width === 1920);
    assert.ok(desktop.picture >= GOALS.desktopPicturePx, `the picture is ${desktop.picture} px tall at 1920 x 1080`);
    reportCoverage(results);
  });

  it('keeps within the safe areas a notched phone leaves, upright and on its side', async () => {
    // (Headless Chromium has no notch: the stage is given the insets a phone's would.)
    const cases = [
      { viewport: UPRIGHT, insets: [47, 0, 34, 0] },
      { viewport: SIDEWAYS, insets: [0, 47, 21, 47] },
    ];
    for (const c of cases) {
      const { page, close } = await openPhone(c.viewport);
      try {
        const got = await page.evaluate((insets) => {
          const stage = document.getElementById('stage');
          stage.style.padding = insets.map((v) => v + 'px').join(' ');
          window.dispatchEvent(new Event('resize'));
          const r = document.getElementById('game').getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: innerWidth, h: innerHeight };
        }, c.insets);
        const [top, right, bottom, left] = c.insets;
        const what = `${c.viewport.width} x ${c.viewport.height} with insets ${c.insets}`;
        assert.ok(got.left >= left - 0.5 && got.top >= top - 0.5 && got.right <= got.w - right + 0.5 &&
                  got.bottom <= got.h - bottom + 0.5, `${what}: the canvas ${JSON.stringify(got)} leaves the safe area`);
        const safe = (got.w - left - right) * (got.h - top - bottom);
        const covered = (got.right - got.left) * (got.bottom - got.top);
        assert.ok(covered / safe >= GOALS.coverage, `${what}: covers ${(100 * covered / safe).toFixed(1)}% of the safe area`);
      } finally {
        await close();
      }
    }
  });

  it('a rotation in the middle of a fade, a lock\'s open delay, an open menu or the interstitial keeps the game as it was', async () => {
    // Each case runs twice, from the same frame on: turned on its side at the marked moment, and
    // left upright. What the game says after must be the same, and the moment must be mid-way.
    const cases = [
      { what: "the title's opening fade", before: ['load TitleScene', 'frame 50'],
        mid: ['alpha Fadeinwall', 'shown Fadeinwall'], after: ['frame 40', 'alpha Fadeinwall', 'frame 80', 'shown Fadeinwall'],
        midway: (out) => Number(out[0]) > 0 && Number(out[0]) < 1 },
      { what: 'the starting fade to the game', before: ['load TitleScene', 'wait 3', 'tap NewGame', 'frame 50'],
        mid: ['alpha Fadewall', 'scene'], after: ['frame 30', 'alpha Fadewall', 'wait 3', 'scene'],
        midway: (out) => Number(out[0]) > 0 && Number(out[0]) < 1 && out[1] === 'TitleScene' },
      { what: "lock 1's open delay",
        before: ['put KEY_TAMA 1', 'load GameScene', 'wait 3', 'tap RightWall', 'wait 0.5', 'tap LongShelf', 'wait 0.5',
                 'tap CandleCabinet', 'wait 0.5', 'tap Candle1', 'wait 0.25', 'tap Candle2', 'wait 0.25', 'tap Candle3',
                 'wait 0.25', 'tap Candle4', 'wait 0.25', 'tap Candle5', 'wait 0.25', 'tap Candle6', 'frame 4'],
        mid: ['get MoveManager.wallNo', 'get MoveManager.t1open', 'pos MoveManager.move'],
        after: ['frame 12', 'get MoveManager.wallNo', 'pos MoveManager.move', 'shown MoveManager.move'],
        midway: (out) => out[0] === 'CFPASSOPEN' && out[1] === '1' },
      { what: 'an open menu', before: ['load GameScene', 'wait 3', 'tap RightWall', 'wait 0.6', 'tap MenuButton', 'wait 0.5'],
        mid: ['shown Menu_Go', 'get MoveManager.wallNo'], after: ['tap MenuClose', 'wait 0.5', 'shown Menu_Go', 'get MoveManager.wallNo'],
        midway: (out) => out[0] === '1' && out[1] === 'MIGI' },
      { what: 'the interstitial', before: ['load TitleScene', 'wait 3', 'tap NewGame', 'wait 5.5'],
        mid: ['ads', 'scene'], after: ['wait 1', 'ads', 'ads close', 'wait 1.5', 'ads', 'scene', 'get MoveManager.wallNo'],
        midway: (out) => out[0].split(' ').includes('interstitial') },
    ];
    for (const c of cases) {
      const seen = [];
      for (const turn of [true, false]) {
        const { page, close } = await openPhone();
        try {
          await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 120000, polling: 200 });
          await holdFrames(page);
          await run(page, c.before);
          const before = await canvasShape(page);
          await page.evaluate(() => { window.sameDocument = true; });
          if (turn) {
            await page.setViewportSize(SIDEWAYS);
            await page.waitForFunction(() => document.getElementById('game').getBoundingClientRect().width > innerHeight);
          }
          const mid = await run(page, c.mid);
          const late = await run(page, c.after);
          assert.equal(await page.evaluate(() => window.sameDocument), true, `${c.what}: the page reloaded`);
          seen.push({ mid, late, before, turned: await canvasShape(page) });
          if (turn) {
            // Drawn in the turned layout, for a look (the page's frames again).
            await page.evaluate(() => {
              delete document.hidden;
              document.dispatchEvent(new Event('visibilitychange'));
            });
            await page.waitForTimeout(500);
            await page.screenshot({ path: path.join(shots, `turned-${c.what.replace(/\W+/g, '-')}.png`) });
          }
        } finally {
          await close();
        }
      }
      const [turned, upright] = seen;
      assert.ok(c.midway(turned.mid), `${c.what}: not mid-way at the turn: ${turned.mid}`);
      assert.equal(turned.before.wide, false, `${c.what}: upright before the turn`);
      assert.equal(turned.turned.wide, true, `${c.what}: the canvas did not turn`);
      assert.deepEqual(turned.mid, upright.mid, `${c.what}: at the turn`);
      assert.deepEqual(turned.late, upright.late, `${c.what}: after the turn`);
    }
  });

  it('after each rotation finger taps land on the controls where they now stand, and the words\' buttons follow', async () => {
    const { page, close } = await openPhone();
    try {
      await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 120000, polling: 200 });
      await command(page, 'load GameScene');
      await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene');
      await command(page, 'wait 3');  // (the scene's opening cover gone)
      // Taps in order, each with what the game shows after it.
      const taps = [
        { name: 'RightWall', probe: 'get MoveManager.wallNo', expect: 'MIGI' },
        { name: 'Back', probe: 'get MoveManager.wallNo', expect: 'MAE' },
        { name: 'MenuButton', probe: 'shown Menu_Go', expect: '1' },
        { name: 'MenuClose', probe: 'shown Menu_Go', expect: '0' },
      ];
      for (const size of [SIDEWAYS, UPRIGHT, SIDEWAYS]) {
        await page.setViewportSize(size);
        await page.waitForFunction((wide) => {
          const r = document.getElementById('game').getBoundingClientRect();
          return (r.width > r.height) === wide;
        }, size.width > size.height);
        for (const t of taps) {
          const where = `${t.name} at ${size.width} x ${size.height}`;
          const r = await page.evaluate((n) => window.EscapeGame.objectRect(n), t.name);
          assert.ok(r, `${where}: not on screen`);
          const x = r.page.x + r.page.w / 2, y = r.page.y + r.page.h / 2;
          assert.ok(x >= 0 && y >= 0 && x <= size.width && y <= size.height, `${where}: off the page at ${x}, ${y}`);
          // The words' button of the control lies over it (the focus ring is drawn around it).
          await page.waitForFunction(([n, px, py]) => {
            const b = document.querySelector(`#words button[data-control="${n}"]`);
            if (!b) return false;
            const q = b.getBoundingClientRect();
            return px >= q.left && px <= q.right && py >= q.top && py <= q.bottom;
          }, [t.name, x, y], { timeout: 3000 }).catch(() => assert.fail(`${where}: its words' button is elsewhere`));
          await page.touchscreen.tap(x, y);
          await page.waitForFunction(([probe, expect]) => window.EscapeGame.command(probe)[0] === expect,
                                     [t.probe, t.expect], { timeout: 5000, polling: 50 })
            .catch(async () => assert.fail(`${where}: ${t.probe} says ${(await command(page, t.probe))[0]}`));
          await command(page, 'wait 0.6');
        }
        await page.screenshot({ path: path.join(shots, `taps-${size.width}x${size.height}.png`) });
      }
    } finally {
      await close();
    }
  });

  it('ran without page errors', () => {
    assert.deepEqual(pageErrors, []);
  });
});
