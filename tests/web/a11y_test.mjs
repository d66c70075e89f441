// The web game in words, in headless Chromium: the first rooms played by keyboard alone (Tab to a
// control by its name, Enter or Space to press it, Escape to step back) with the live region
// saying what each press did and the focus ring drawn over the canvas; the accessibility tree of
// five screens as a screen reader reads it; an axe-core scan of the title, the game scene, the
// menu, a hint page and the end panel; and touch players meeting none of it.
// Browser test of the web front end (tests/web). Run by tests/web/a11y_run.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, command, decodePng, launch, serve } from '../../frontends/web/browser_harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ESCAPE_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.ESCAPE_WEB_SHOTS || path.join(site, '..', 'shots');
const require = createRequire(path.join(root, 'frontends/web/package.json'));
const { default: AxeBuilder } = require('@axe-core/playwright');

let server, browser, context, page;
const pageErrors = [];

async function openGame() {
  // The simulated adverts (the demo's page parameter), which the walk closes and watches by keyboard.
  await page.goto(server.url + '?ads=simulated');
  await page.evaluate(() => window.EscapeGame.firstFrame);
}

// What the layer says the screen shows, and the names of its buttons in reading order.
const shows = () => page.locator('#words > p').textContent();
const said = () => page.locator('#words [role=status]').textContent();
const buttonNames = () => page.locator('#words button').allTextContents();
const focused = () => page.evaluate(() => (document.activeElement?.closest('#words') ? document.activeElement.textContent : ''));

async function until(what, read, test, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await read();
    if (test(last)) return last;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: never came; last read: ${JSON.stringify(last)?.slice(0, 300)}`);
}
const showsNow = (start) => until(`the screen showing "${start}"`, shows, (t) => t.startsWith(start));

// Tabs until the focus is on the control whose words begin with `name` (Shift-Tab with back),
// then presses it with `key`.
async function pressByKeyboard(name, key = 'Enter', { back = false } = {}) {
  await until(`a button "${name}"`, buttonNames, (names) => names.some((n) => n.startsWith(name)));
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    if ((await focused()).startsWith(name)) {
      await page.keyboard.press(key);
      return;
    }
  }
  assert.fail(`Tab never reached "${name}"; the buttons: ${(await buttonNames()).join(' | ')}`);
}

describe('the web game in words', { concurrency: false }, () => {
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

  it('lets the page zoom while the canvas keeps every touch for the game', async () => {
    await openGame();
    const look = await page.evaluate(() => ({
      viewport: document.querySelector('meta[name=viewport]').content,
      canvas: getComputedStyle(document.getElementById('game')).touchAction,
      body: getComputedStyle(document.body).touchAction,
    }));
    assert.doesNotMatch(look.viewport, /user-scalable=no|maximum-scale/);
    assert.equal(look.canvas, 'none');
    assert.notEqual(look.body, 'none');
  });

  it('plays the first rooms by keyboard alone, saying what each press did', async () => {
    await showsNow('Escape, a room-escape game: the title screen.');
    await pressByKeyboard('new game');
    await showsNow('An advert fills the screen.');
    await page.keyboard.press('Escape');
    await showsNow('The living room seen from the front door');
    assert.match(await said(), /^The living room seen from the front door/);

    await pressByKeyboard('the right-hand wall', 'Space');
    await showsNow('The right-hand wall:');
    // The focus ring: drawn round the focused control, over the canvas.
    await pressByKeyboard('the sofa and coffee table');
    await showsNow('The right-hand sofa');
    await page.keyboard.press('Tab');
    const box = await page.locator('#words button:focus').boundingBox();
    fs.mkdirSync(shots, { recursive: true });
    const shot = decodePng(await page.screenshot({ path: path.join(shots, 'a11y-focus-ring.png') }));
    const ring = shot.pixel((box.x - 4) * PHONE.deviceScaleFactor, (box.y + box.height / 2) * PHONE.deviceScaleFactor);
    assert.ok(ring[0] > 230 && ring[1] > 180 && ring[1] < 220 && ring[2] < 40, `the focus ring: rgb(${ring})`);

    await pressByKeyboard('the coffee table');
    await pressByKeyboard('the cup and the remote');
    await showsNow('The cup of cold coffee');
    await pressByKeyboard('the television remote');
    await until('the pick-up said', said, (t) => t.includes('inventory slot 5, TV remote'));
    for (let i = 0; i < 4; ++i) {
      await page.keyboard.press('Escape');
      await page.waitForTimeout(150);
    }
    await showsNow('The living room seen from the front door');
    await pressByKeyboard('the arch into the inner room', 'Enter', { back: true });
    await showsNow('The inner room');
    assert.equal(await page.evaluate(() => window.EscapeGame.scene()), 'GameScene');
    assert.equal((await command(page, 'store KEY_HAVEITEM5'))[0], '1');
  });

  it('gives touch players the canvas as before: the buttons take no touch', async () => {
    const hits = await page.evaluate(() => [...document.querySelectorAll('#words button')].map((b) => {
      const r = b.getBoundingClientRect();
      return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.id || '';
    }));
    assert.ok(hits.length > 5 && hits.every((id) => id === 'game'), `what a finger meets: ${hits}`);
  });

  it('reads five screens as a screen reader would, and finds no serious fault on any', async () => {
    // The title, the game's front view, the menu, a hint page and the end panel.
    const screens = [
      ['title', async () => { await openGame(); await showsNow('Escape, a room-escape game'); }],
      ['front view', async () => {
        await pressByKeyboard('continue');
        await showsNow('An advert fills the screen.');
        await page.keyboard.press('Escape');
        await showsNow('The living room seen from the front door');
      }],
      ['menu', async () => { await pressByKeyboard('menu'); await showsNow('The menu.'); }],
      ['hint page', async () => {
        await pressByKeyboard('hints');
        await showsNow('Watch an advert to see the hints?');
        await pressByKeyboard('watch an advert to see the hints');
        await showsNow('An advert fills the screen.');
        await command(page, 'wait 5.2');
        await page.keyboard.press('Escape');
        await showsNow('A hint page. Page 1 of 25');
      }],
      ['end panel', async () => {
        await page.keyboard.press('Escape');
        await command(page, 'set MoveManager.t20open 1');
        await command(page, 'call MoveManager.AApushButton_Door');
        await command(page, 'wait 11');
        await showsNow('The end of the game');
      }],
    ];
    const faults = [];
    for (const [name, reach] of screens) {
      await reach();
      const tree = await page.locator('body').ariaSnapshot();
      fs.writeFileSync(path.join(shots, `a11y-tree-${name.replace(' ', '-')}.txt`), tree + '\n');
      // What a listener hears: the screen's description, then each control by its words.
      const description = await shows();
      assert.ok(tree.includes(description.slice(0, 40)), `${name}: the tree lacks the description`);
      for (const words of await buttonNames()) assert.ok(tree.includes(`button "${words}"`), `${name}: ${words}`);
      const scan = await new AxeBuilder({ page }).analyze();
      for (const v of scan.violations.filter((x) => x.impact === 'serious' || x.impact === 'critical'))
        faults.push(`${name}: ${v.id} (${v.impact}): ${v.help}; ${v.nodes.map((n) => n.target).join(', ')}`);
    }
    assert.deepEqual(faults, []);
    assert.deepEqual(pageErrors, []);
  });
});
