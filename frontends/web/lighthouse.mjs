// Scores the built web game with Lighthouse 12 (its mobile settings: a slow phone, simulated
// throttling) in Debian's headless Chromium. Front end tooling (frontends/web).
//
//   node frontends/web/lighthouse.mjs [SITE]                    accessibility: the score and every
//                                                               audit that failed; exits 1 under 100
//   node frontends/web/lighthouse.mjs --performance [SITE]      performance, three runs: the score,
//                                                               Total Blocking Time and the main
//                                                               thread's work of each, and the median
// SITE defaults to build-web/site; build it first with build.sh.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromiumPath, serve } from './browser_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, 'package.json'));
const { default: lighthouse } = await import(require.resolve('lighthouse'));
const chromeLauncher = await import(require.resolve('chrome-launcher'));

const args = process.argv.slice(2);
const performance = args.includes('--performance');
const site = path.resolve(args.find((a) => !a.startsWith('--')) || path.join(here, '../../build-web/site'));
const PERFORMANCE_RUNS = 3;  // the score moves from run to run: the median of three

const server = await serve(site);
const flags = ['--headless=new', '--disable-gpu', '--no-first-run'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium's sandbox refuses to run as root
const chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags: flags });
const run = (category) => lighthouse(server.url, { port: chrome.port, onlyCategories: [category], logLevel: 'error' })
  .then((result) => result.lhr);

let ok = true;
try {
  if (performance) {
    const scores = [];
    for (let i = 0; i < PERFORMANCE_RUNS; ++i) {
      // A fresh profile each run would be Lighthouse's default; its storage reset does the same.
      const lhr = await run('performance');
      if (lhr.categories.performance.score === null) {
        const why = lhr.runtimeError ? lhr.runtimeError.message : lhr.audits['largest-contentful-paint'].errorMessage;
        console.log(`Lighthouse ${lhr.lighthouseVersion}: no performance score: ${why}`);
        continue;
      }
      const score = Math.round(lhr.categories.performance.score * 100);
      const ms = (id) => Math.round(lhr.audits[id].numericValue) + ' ms';
      scores.push(score);
      console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}: performance ${score}; ` +
                  `Total Blocking Time ${ms('total-blocking-time')}, max potential input delay ${ms('max-potential-fid')}, ` +
                  `main-thread work ${ms('mainthread-work-breakdown')}, first contentful paint ${ms('first-contentful-paint')}, ` +
                  `largest contentful paint ${ms('largest-contentful-paint')}`);
    }
    scores.sort((a, b) => a - b);
    console.log(`performance: median ${scores[scores.length >> 1]} of ${scores.join(', ')}`);
  } else {
    const lhr = await run('accessibility');
    const score = Math.round(lhr.categories.accessibility.score * 100);
    console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}: accessibility ${score}`);
    for (const ref of lhr.categories.accessibility.auditRefs) {
      const audit = lhr.audits[ref.id];
      if (audit.score !== null && audit.score < 1 && ref.weight > 0) console.log(`  failed: ${ref.id}: ${audit.title}`);
    }
    ok = score === 100;
  }
} finally {
  await chrome.kill();
  server.close();
}
process.exit(ok ? 0 : 1);
