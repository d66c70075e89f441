// The web page's adverts in headless Chromium as a phone, against a fake of the advert network's
// script (fake_adsbygoogle.js) served in place of the real one: rewarded adverts watched and closed
// early, every way one fails, the bonus gate, the interstitial, the banner in its band, a blocked
// script, sound and touches held while an advert covers the game; and a player's page as built by
// default, which has no publisher: no network asked, no advert drawn, hints free.
// Browser test of the web front end (tests/web). Run by tests/web/run.sh BUILD ads_test.mjs.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, command, launch, serve } from '../../frontends/web/browser_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.ESCAPE_WEB_SITE || path.join(root, 'build-web/site');
const adsSite = process.env.ESCAPE_WEB_ADS_SITE || path.join(root, 'build-web/site-ads');
const adsConfig = JSON.parse(fs.readFileSync(path.join(here, 'ads_test.json'), 'utf8'));
const fake = fs.readFileSync(path.join(here, 'fake_adsbygoogle.js'), 'utf8');
const NETWORK = /^https:\/\/pagead2\.googlesyndication\.com\//;

let server, adsServer, browser;

before(async () => {
  [server, adsServer] = await Promise.all([serve(site), serve(adsSite)]);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
  adsServer?.close();
});

// A page of the build with a publisher, the network's script answered by the fake (set up with
// NETWORK, see fake_adsbygoogle.js) or refused (`blocked`). Resolves with { page, requests, close }
// once the title shows; `requests` are the network addresses asked for, with the time asked.
async function open({ network = {}, blocked = false, url = adsServer.url } = {}) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  await context.addInitScript(`window.FAKE_NETWORK = ${JSON.stringify(network)};`);
  const requests = [];
  await context.route(NETWORK, (route) => {
    requests.push({ url: route.request().url(), at: Date.now() });
    return blocked ? route.abort('blockedbyclient')
      : route.fulfill({ status: 200, contentType: 'text/javascript', body: fake });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  const firstFrame = await page.evaluate(() => window.EscapeGame.firstFrame.then(() => Date.now()));
  return { page, requests, errors, firstFrame, close: () => context.close() };
}

// Into the game scene once the other scenes are in, and its two gates' first adverts asked for.
async function enterGame(page) {
  await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 60000 });
  await command(page, 'load GameScene');
  await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene');
}

const logged = (page, line) => page.waitForFunction((l) => window.EscapeGame.log.includes(l), line, { timeout: 10000 });
const get = async (page, what) => (await command(page, 'get ' + what))[0];
const shown = async (page, name) => (await command(page, 'shown ' + name))[0] === '1';
const LOADED = 'HandleRewardedAdLoaded event received';
const CLOSED = 'HandleRewardedAdClosed event received';

// Sound running: a tap on the canvas where nothing is (the first tap unlocks sound).
async function unlockSound(page) {
  const [x, y] = await page.evaluate(() => window.EscapeGame.canvasToPage(5, 640));
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => window.EscapeGame.audio.state === 'running');
}

describe('rewarded adverts from the network', () => {
  it('watched to the end or closed early, the hint pages open on the close, sound and touches held meanwhile', async () => {
    for (const [end, order] of [['finish'], ['dismiss'], ['finish', 'doneFirst']]) {
      const { page, requests, errors, firstFrame, close } = await open({ network: { order } });
      try {
        // Asked for once, after the title's first frame, and the frame did not wait for it.
        await page.waitForFunction(() => window.fakeNetwork);
        const asked = await page.evaluate(() => performance.getEntriesByType('resource')
          .filter((e) => e.name.includes('googlesyndication')).map((e) => e.startTime - window.EscapeGame.firstFrameAt));
        assert.ok(asked.length === 1 && asked[0] > 0, `the script asked for ${asked} ms after the first frame`);
        assert.ok(requests.length === 1 && requests[0].at >= firstFrame);
        assert.match(requests[0].url, new RegExp('client=' + adsConfig.publisher));
        await enterGame(page);
        await unlockSound(page);
        await logged(page, LOADED);
        const script = await page.evaluate(() => window.fakeNetwork.script);
        assert.deepEqual([script.client, script.test], [adsConfig.publisher, 'on'], 'the test switch reaches the script');
        await command(page, 'call AdmobReward.UserChoseToWatchAd');
        await page.waitForFunction(() => window.EscapeGame.adverts.covering);
        const during = await page.evaluate(() => window.EscapeGame.audio);
        assert.deepEqual([during.held, during.state], [true, 'suspended'], 'music and sounds pause under the advert');
        assert.deepEqual(await command(page, 'ads'), ['banner rewarded']);
        // A touch that reaches the game under the advert is the advert's: the menu does not open.
        const t0 = await page.evaluate(() => window.EscapeGame.time());
        const menu = (await page.evaluate(() => window.EscapeGame.objectRect('MenuButton'))).canvas;
        await command(page, `touch ${menu.x + menu.w / 2} ${menu.y + menu.h / 2}`);
        await page.evaluate((r) => {
          const [x, y] = window.EscapeGame.canvasToPage(r.x + r.w / 2, r.y + r.h / 2);
          const canvas = document.getElementById('game');
          canvas.dispatchEvent(new PointerEvent('pointerdown', { clientX: x, clientY: y, bubbles: true, pointerType: 'touch' }));
        }, menu);
        await page.waitForFunction((t) => window.EscapeGame.time() > t + 0.3, t0);
        assert.equal(await shown(page, 'Menu_Go'), false, 'the game took no touch while covered');
        assert.equal(await shown(page, 'Kouryaku_Go'), false);
        await page.evaluate((e) => window.fakeNetwork[e](), end);
        await logged(page, CLOSED);
        await page.waitForFunction(() => !window.EscapeGame.adverts.covering && window.EscapeGame.audio.state === 'running');
        assert.equal(await shown(page, 'Kouryaku_Go'), true, `${end}: the hint pages open on the close`);
        assert.equal(await get(page, 'AdmobReward.Kouryaku_In'), '1');
        const rewarded = (await page.evaluate(() => window.EscapeGame.log)).some((l) => l.startsWith('HandleRewardedAdRewarded'));
        assert.equal(rewarded, end === 'finish', `${end}: the reward only when watched to the end`);
        assert.equal(await get(page, 'AdmobReward.LoadMiss'), '0');
        const calls = await page.evaluate(() => window.fakeNetwork.calls.filter((c) => c.call === 'adBreak'));
        assert.ok(calls.every((c) => c.type === 'reward' && c.name === adsConfig.reward || c.type !== 'reward'));
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    }
  });

  it('not ready, frequency capped, timed out or failing after the show: the gate opens free, no error shown', async () => {
    const cases = [
      { reward: 'notReady', log: 'HandleRewardedAdFailedToLoad event received with message: notReady' },
      { reward: 'frequencyCapped', log: 'HandleRewardedAdFailedToLoad event received with message: frequencyCapped' },
      { reward: 'timeout', log: 'HandleRewardedAdFailedToLoad event received with message: timeout' },
      { reward: 'errorAfterShow', show: true, log: 'HandleRewardedAdFailedToShow event received with message: ' },
    ];
    for (const c of cases) {
      const { page, errors, close } = await open({ network: { reward: c.reward } });
      try {
        await enterGame(page);
        if (c.show) {
          await logged(page, LOADED);
          await command(page, 'call AdmobReward.UserChoseToWatchAd');
        }
        await logged(page, c.log);
        await page.waitForFunction(() => true);
        assert.equal(await get(page, 'AdmobReward.LoadMiss'), '1', c.reward);
        // The hint button then opens the pages without asking.
        await command(page, 'tap MenuButton');
        await command(page, 'frame');
        await command(page, 'tap HintButton');
        assert.equal(await shown(page, 'Kouryaku_Go'), true, c.reward);
        assert.equal(await page.locator('#failure').isVisible(), false, c.reward);
        assert.deepEqual(errors, [], c.reward);
      } finally {
        await close();
      }
    }
  });

  it('after the exit door the bonus gate starts the bonus stage when its advert closes', async () => {
    const { page, close } = await open();
    try {
      await enterGame(page);
      await logged(page, LOADED);
      await command(page, 'set AdmobReward2.clear_In 1');  // as the first exit door does
      await command(page, 'call AdmobReward2.UserChoseToWatchAd');
      await page.waitForFunction(() => window.fakeNetwork.showing === 'reward');
      await page.evaluate(() => window.fakeNetwork.finish());
      await logged(page, CLOSED);
      await page.waitForFunction(() => window.EscapeGame.log.includes('HandleRewardedAdClosed event received'));
      await command(page, 'frame');
      assert.equal(await shown(page, 'OmkFade_Go'), true, 'the bonus stage starts');
      assert.equal(await get(page, 'ItemManager.omk_In'), '1');
    } finally {
      await close();
    }
  });
});

describe('the interstitial and the banner from the network', () => {
  async function newGame(page) {
    const button = await page.evaluate(() => window.EscapeGame.buttonRect('PushNewGame'));
    const cx = button.canvas.x + button.canvas.w / 2, cy = button.canvas.y + button.canvas.h / 2;
    await page.waitForFunction(() => window.EscapeGame.settled, null, { timeout: 60000 });
    await page.waitForFunction(([x, y, n]) => window.EscapeGame.hitAt(x, y) === n, [cx, cy, button.name]);
    await page.touchscreen.tap(button.page.x + button.page.w / 2, button.page.y + button.page.h / 2);
  }

  it('a new game shows a start break 4.5 s after the button when the API is ready, none when it is not', async () => {
    for (const ready of [true, false]) {
      const { page, close } = await open({ network: { interstitial: ready ? 'ready' : 'notReady', ready } });
      try {
        if (ready) await page.waitForFunction(() => window.EscapeGame.adverts.ready);
        await newGame(page);
        const asked = await page.evaluate(() => window.EscapeGame.time());
        await page.waitForFunction(() => window.EscapeGame.scene() === 'GameScene', null, { timeout: 15000 });
        const breaks = await page.evaluate(() => window.fakeNetwork.calls.filter((c) => c.call === 'adBreak'));
        if (!ready) {
          assert.ok(!breaks.some((b) => b.type !== 'reward'), 'not ready: no break asked, nothing shown');
          assert.equal(await page.evaluate(() => window.EscapeGame.adverts.covering), false);
          continue;
        }
        await page.waitForFunction(() => window.fakeNetwork.showing === 'interstitial');
        assert.deepEqual(breaks.find((b) => b.type !== 'reward'), { call: 'adBreak', type: 'start', name: adsConfig.interstitial });
        assert.ok(await page.evaluate((t) => window.EscapeGame.time() - t >= 4.5, asked));
        const t = await page.evaluate(() => window.EscapeGame.time());
        await page.waitForFunction((t0) => window.EscapeGame.time() > t0 + 0.5, t);  // game time runs on
        assert.equal(await page.evaluate(() => window.EscapeGame.adverts.covering), true);
        await page.evaluate(() => window.fakeNetwork.dismiss());
        await page.waitForFunction(() => !window.EscapeGame.adverts.covering);
      } finally {
        await close();
      }
    }
  });

  it('the banner sits in the layout\'s band, never over the picture, through rotations, until the ending removes it; unfilled it leaves no box', async () => {
    const sideways = { width: PHONE.viewport.height, height: PHONE.viewport.width };
    for (const banner of ['filled', 'unfilled']) {
      for (const viewport of [PHONE.viewport, sideways]) {
        const { page, close } = await open({ network: { banner } });
        try {
          await page.setViewportSize(viewport);
          await enterGame(page);
          const unit = await page.waitForFunction(() => window.fakeNetwork.calls.find((c) => c.call === 'unit'));
          assert.deepEqual(await unit.jsonValue(), { call: 'unit', client: adsConfig.publisher, slot: adsConfig.banner, test: 'on' });
          if (banner === 'unfilled') {
            await page.waitForFunction(() => document.querySelector('ins.adsbygoogle')?.dataset.adStatus === 'unfilled');
            const box = await page.evaluate(() => document.querySelector('ins.adsbygoogle').getBoundingClientRect().height);
            assert.equal(box, 0, 'an unfilled unit takes no room');
            assert.deepEqual(await command(page, 'ads'), ['-']);
            continue;
          }
          await page.waitForFunction(() => window.EscapeGame.adverts.banners === 1);
          // Where the layout puts it, turned to the other shape and back.
          for (const size of [viewport, viewport === sideways ? PHONE.viewport : sideways, viewport]) {
            await page.setViewportSize(size);
            await page.waitForFunction((wide) => {
              const r = document.getElementById('game').getBoundingClientRect();
              return (r.width > r.height) === wide;
            }, size.width > size.height);
            const [ins, unit, band, canvas, picture] = await page.evaluate(() => {
              const e = document.querySelector('#advert-band ins.adsbygoogle');
              return [e.getBoundingClientRect().toJSON(), [e.offsetWidth, e.offsetHeight],
                      document.getElementById('advert-band').getBoundingClientRect().toJSON(),
                      document.getElementById('game').getBoundingClientRect().toJSON(),
                      window.EscapeGame.objectRect('ViewWindow').page];
            });
            const at = `at ${size.width}x${size.height}: banner ${JSON.stringify(ins)}`;
            assert.deepEqual(unit, [320, 50], `the standard banner ${at}`);
            const inside = (r, box) => r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.top >= box.top - 0.5 &&
                                       r.bottom <= box.bottom + 0.5;
            assert.ok(inside(ins, band), `whole in the band ${JSON.stringify(band)} ${at}`);
            // (Made smaller in a band narrower or lower than the unit, never out of shape.)
            assert.ok(ins.width <= 320.5 && Math.abs(ins.width / ins.height - 320 / 50) < 0.05, `out of shape ${at}`);
            assert.ok(inside(band, canvas), `the band on the game's canvas ${at}`);
            const over = ins.left < picture.x + picture.w - 0.5 && ins.right > picture.x + 0.5 &&
                         ins.top < picture.y + picture.h - 0.5 && ins.bottom > picture.y + 0.5;
            assert.ok(!over, `never over the picture ${JSON.stringify(picture)} ${at}`);
            assert.ok(canvas.bottom <= size.height + 0.5 && canvas.right <= size.width + 0.5);
          }
          assert.deepEqual(await command(page, 'ads'), ['banner']);
          await command(page, 'call AdMobBanner.PushdestroyButton');  // what the exit doors do
          assert.equal(await page.evaluate(() => document.querySelectorAll('ins.adsbygoogle').length), 0);
          assert.deepEqual(await command(page, 'ads'), ['-']);
        } finally {
          await close();
        }
      }
    }
  });
});

describe('no network', () => {
  it('a blocked script: loads fail at once, hints free, no banner, no interstitial, no error', async () => {
    const { page, requests, errors, close } = await open({ blocked: true });
    try {
      await page.waitForFunction(() => window.EscapeGame.adverts.script === 'blocked');
      assert.equal(requests.length, 1);
      await enterGame(page);
      await logged(page, 'HandleRewardedAdFailedToLoad event received with message: blocked');
      assert.equal(await get(page, 'AdmobReward.LoadMiss'), '1');
      assert.equal(await get(page, 'AdmobReward2.LoadMiss'), '1');
      assert.equal(await page.evaluate(() => document.querySelectorAll('ins.adsbygoogle').length), 0);
      assert.deepEqual(await command(page, 'ads'), ['-']);
      assert.equal(await page.locator('#failure').isVisible(), false);
      assert.equal(await page.evaluate(() => window.EscapeGame.failure), '');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it("a player's page as built by default asks no network, draws no advert and opens the hints free", async () => {
    const { page, requests, close } = await open({ url: server.url });
    try {
      assert.equal(await page.evaluate(() => window.EscapeGame.adverts.mode), 'none');
      await enterGame(page);
      await command(page, 'wait 1');
      assert.equal(await get(page, 'AdmobReward.LoadMiss'), '1');
      const drawn = await page.evaluate(() => window.EscapeGame.drawList().map((d) => d.picture));
      assert.ok(!drawn.some((p) => p.startsWith('advert.')), 'no simulated advert drawn');
      assert.equal(await page.evaluate(() => document.body.innerText.includes('Simulated advert')), false);
      assert.deepEqual(await command(page, 'ads'), ['-']);
      assert.deepEqual(requests, [], 'no network script without a publisher');
      // The demo's page parameter brings the simulated adverts back.
      await page.goto(server.url + '?ads=simulated');
      await page.evaluate(() => window.EscapeGame.firstFrame);
      assert.equal(await page.evaluate(() => window.EscapeGame.adverts.mode), 'simulated');
    } finally {
      await close();
    }
  });
});
