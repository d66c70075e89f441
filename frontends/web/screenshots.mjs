// The phone screenshots in docs/screenshots/: the web game on a phone held upright (390 x 844 CSS
// px, ratio 3, touch), played by taps as a player would play it. The site must be built with the
// test hooks (tests/web/run.sh builds one in build/web/site). Web front end tool (frontends/web).
//
//   node frontends/web/screenshots.mjs SITE [OUT]     (OUT: docs/screenshots)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PHONE, command, launch, serve } from './browser_harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [site, out = path.join(root, 'docs/screenshots')] = process.argv.slice(2);
if (!site) {
  console.error('usage: node frontends/web/screenshots.mjs SITE [OUT]');
  process.exit(2);
}

const server = await serve(site);
const browser = await launch();
try {
  const page = await browser.newPage(PHONE);
  await page.goto(server.url);
  await page.evaluate(() => window.EscapeGame.firstFrame);
  const seconds = (s) => new Promise((resolve) => setTimeout(resolve, s * 1000));
  const shown = async (name) => (await command(page, 'shown ' + name))[0] === '1';
  // A finger on the object's centre, then time for what it does to show.
  const tap = async (name, settle = 0.6) => {
    const r = await page.evaluate((n) => window.EscapeGame.objectRect(n), name);
    if (!r) throw new Error(`${name} is not on screen`);
    const [x, y] = await page.evaluate(([cx, cy]) => window.EscapeGame.canvasToPage(cx, cy),
      [r.canvas.x + r.canvas.w / 2, r.canvas.y + r.canvas.h / 2]);
    await page.touchscreen.tap(x, y);
    await seconds(settle);
  };
  // An advert on screen is closed by its own control (the page's command presses it where a finger would).
  const closeAnyAdvert = async () => {
    if ((await command(page, 'ads'))[0].split(' ').some((a) => a === 'interstitial' || a === 'rewarded')) {
      await command(page, 'tap AdvertClose');
      await seconds(0.6);
    }
  };
  const shot = async (name) => {
    fs.mkdirSync(out, { recursive: true });
    await page.screenshot({ path: path.join(out, `web-phone-${name}.png`) });
    console.log(path.join(out, `web-phone-${name}.png`));
  };

  await seconds(3.5);  // the title has faded in
  await shot('title');
  await tap('NewGame', 6);
  await closeAnyAdvert();
  await shot('game');
  for (const name of ['RightWall', 'RightSofa', 'CoffeeTable', 'CupAndRemote']) await tap(name);
  await tap('Item5_Ari', 0.3);
  await shot('pickup');
  await tap('MenuButton');
  await tap('HintButton');
  if (await shown('KouryakuCheck_Go')) {
    await tap('HintWatch', 6);
    await closeAnyAdvert();
  }
  await shot('hint');
  await tap('KouryakuCover_Go');
  await shot('hint-answer');
} finally {
  await browser.close();
  server.close();
}
