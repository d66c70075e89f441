// Scores the built web game's accessibility with Lighthouse 12 (its mobile settings) in Debian's
// headless Chromium, and prints the score and every audit that failed. Front end tooling
// (frontends/web).
//
//   node frontends/web/lighthouse.mjs [SITE]     (default: build-web/site; build it first with build.sh)
//
// Exits 1 when the score is under 100.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromiumPath, serve } from './browser_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, 'package.json'));
const { default: lighthouse } = await import(require.resolve('lighthouse'));
const chromeLauncher = await import(require.resolve('chrome-launcher'));

const site = path.resolve(process.argv[2] || path.join(here, '../../build-web/site'));
const server = await serve(site);
const flags = ['--headless=new', '--disable-gpu', '--no-first-run'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium's sandbox refuses to run as root
const chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags: flags });
let score = 0;
try {
  const result = await lighthouse(server.url, { port: chrome.port, onlyCategories: ['accessibility'], logLevel: 'error' });
  const lhr = result.lhr;
  score = Math.round(lhr.categories.accessibility.score * 100);
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}: accessibility ${score}`);
  for (const ref of lhr.categories.accessibility.auditRefs) {
    const audit = lhr.audits[ref.id];
    if (audit.score !== null && audit.score < 1 && ref.weight > 0) console.log(`  failed: ${ref.id}: ${audit.title}`);
  }
} finally {
  await chrome.kill();
  server.close();
}
process.exit(score === 100 ? 0 : 1);
