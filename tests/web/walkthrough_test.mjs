// The walkthrough (tests/scenarios/walkthrough.txt) played in the web page in headless Chromium as
// a phone, from a fresh browser profile: every `tap` a finger tap at the object's page point, every
// `wait` and `frame` the page's own frames; what its checks print must be what the console prints.
// On an upright phone (390 x 844), or on the screen ESCAPE_WEB_SCREEN names as WIDTHxHEIGHT (a
// wide one plays the landscape layout: 1280x720, a touch screen at pixel ratio 1).
// Browser test of the web front end (tests/web); slow. Run by tests/web/run.sh BUILD walkthrough_test.mjs.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, command, launch, serve } from '../../frontends/web/browser_harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ESCAPE_WEB_SITE || path.join(root, 'build-web/site');
const walk = path.join(root, 'tests/scenarios/walkthrough');

const screen = /^(\d+)x(\d+)$/.exec(process.env.ESCAPE_WEB_SCREEN || '');
const device = screen
  ? { viewport: { width: Number(screen[1]), height: Number(screen[2]) }, deviceScaleFactor: 1, hasTouch: true }
  : PHONE;

let server, browser, page;

before(async () => {
  server = await serve(site);
  browser = await launch();
  const context = await browser.newContext(device);
  page = await context.newPage();
  // The console's walkthrough runs the simulated adverts: the page's demo switch brings them.
  await page.goto(server.url + '?ads=simulated');
  await page.evaluate(() => window.EscapeGame.firstFrame);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Game time passes as the page runs its frames.
async function wait(seconds) {
  const until = (await page.evaluate(() => window.EscapeGame.time())) + seconds;
  await page.waitForFunction((t) => window.EscapeGame.time() >= t, until, { timeout: 60000 + seconds * 4000 });
}

async function frames(count) {
  const start = await page.evaluate(() => window.EscapeGame.frames);
  await page.waitForFunction((n) => window.EscapeGame.frames >= n, start + count);
}

// The page point of an object's centre (the advert's close control is the provider's own), once
// the object is the one a touch there lands on.
async function tap(name) {
  const point = await page.evaluate((n) => {
    if (n === 'AdvertClose') {
      const close = window.EscapeGame.drawList().find((d) => d.picture === 'advert.close');
      return close && [close.rect.x + close.rect.w / 2, close.rect.y + close.rect.h / 2];
    }
    const r = window.EscapeGame.objectRect(n);
    return r && [r.canvas.x + r.canvas.w / 2, r.canvas.y + r.canvas.h / 2];
  }, name);
  assert.ok(point, `tap ${name}: no such object on screen`);
  const [px, py] = await page.evaluate(([x, y]) => window.EscapeGame.canvasToPage(x, y), point);
  await page.touchscreen.tap(px, py);
}

it(`finishes the game and the bonus stage by finger taps at ${device.viewport.width} x ${device.viewport.height}`, { timeout: 1800000 }, async () => {
  const lines = fs.readFileSync(walk + '.txt', 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
  const expected = fs.readFileSync(walk + '.out', 'utf8').split('\n').filter((l) => l && !l.startsWith('exit '));
  const printed = [];
  let taps = 0;
  for (const line of lines) {
    const [verb, ...rest] = line.split(' ');
    if (verb === 'tap') {
      await tap(rest[0]);
      taps += 1;
    } else if (verb === 'wait') {
      await wait(Number(rest[0]));
    } else if (verb === 'frame') {
      await frames(Number(rest[0] || 1));
    } else {
      printed.push(...(await command(page, line)));
      assert.equal(printed[printed.length - 1], expected[printed.length - 1], `${line} after ${taps} taps`);
    }
  }
  assert.deepEqual(printed, expected);
});
