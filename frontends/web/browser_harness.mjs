// Starts the built web game on a local server and opens it in Debian's headless Chromium as a phone
// would (touch, 390 x 844, pixel ratio 3). Front end tooling (frontends/web), for the browser test
// and the measuring tool.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, 'package.json'));
const { chromium } = require('playwright-core');

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Serves `site` on a free localhost port; resolves with { url, close }.
export function serve(site) {
  const python = ['/usr/bin/python3', 'python3'].find((p) => {
    try { execFileSync(p, ['--version'], { stdio: 'ignore' }); return true; } catch { return false; }
  });
  const server = spawn(python, [path.join(here, 'serve.py'), '--port', '0', '--directory', site],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error('the page server stopped (' + code + ')')));
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /localhost:(\d+)/.exec(text);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, close: () => server.kill() });
    });
  });
}

// Runs one line of the game's command table (the console's and the window script's) in the page;
// resolves with the lines it printed. A line starting "error: " makes it reject.
export async function command(page, line) {
  const lines = await page.evaluate((l) => window.EscapeGame.command(l), line);
  const failed = lines.find((l) => l.startsWith('error: '));
  if (failed) throw new Error(`${line}: ${failed}`);
  return lines;
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('chromium not found on PATH (apt-get install -y chromium)');
}

// The game's test hooks (`EscapeGame.command`, the measuring switches) exist only in a page where
// this flag is set before any of its scripts run. launch() sets it in every context and page the
// browser makes, so that tests need do nothing; playerContext() makes one without, as a player's.
const TEST_HOOKS = 'window.ESCAPE_TEST_HOOKS = true;';
const withoutHooks = Symbol('newContext without the test hooks');

export async function launch() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses to run as root
  const browser = await chromium.launch({ executablePath: chromiumPath(), args });
  const newContext = browser.newContext.bind(browser);
  browser[withoutHooks] = newContext;
  browser.newContext = async (options) => {
    const context = await newContext(options);
    await context.addInitScript(TEST_HOOKS);
    return context;
  };
  browser.newPage = async (options) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    page.on('close', () => context.close().catch(() => {}));
    return page;
  };
  return browser;
}

// A context of a browser from launch() whose pages are as a player's: no test hooks.
export function playerContext(browser, options) {
  return browser[withoutHooks](options);
}

// Decodes a PNG screenshot (8-bit RGB or RGBA, not interlaced) into { width, height, pixel(x, y) }.
export function decodePng(buffer) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const i = Math.round(y) * stride + Math.round(x) * channels;
      return [out[i], out[i + 1], out[i + 2]];
    },
  };
}
