// Lighthouse's mobile performance score of the web build, as the project's server sends it
// (web/serve.mjs: precompressed, with cache headers), in Debian's headless Chromium. Lighthouse's
// own mobile profile: a phone's screen, slow 4G and a 4x slower CPU, simulated from one real load.
// Each run starts a browser of its own, with a fresh profile: a first visit, with nothing of the
// page kept (its compiled shaders neither, which the browser would otherwise keep from run to run).
// A measurement, not a test: it prints each run's score and metrics and passes or fails nothing.
//
// Usage: node bench/web_lighthouse.mjs [BUILD_DIR] [RUNS]   (after scripts/web.sh and, once,
// cd bench/lighthouse && npm ci)
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveBuild } from '../web/serve.mjs';

const require = createRequire(new URL('./lighthouse/package.json', import.meta.url));
const lighthouse = (await import(require.resolve('lighthouse'))).default;
const chromeLauncher = await import(require.resolve('chrome-launcher'));

const buildDir = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 3);

const server = serveBuild({ root: buildDir });
const url = `http://127.0.0.1:${await server.listen()}/`;
const ms = (audit) => `${Math.round(audit.numericValue)} ms`;
const flags = { output: 'json', onlyCategories: ['performance'], logLevel: 'error' };

async function measure() {
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                  '--no-first-run', '--disable-background-networking', '--disable-component-update'],
  });
  try {
    return (await lighthouse(url, { ...flags, port: chrome.port })).lhr;
  } finally {
    await chrome.kill();
  }
}

try {
  console.log(`lighthouse mobile performance, ${buildDir}`);
  const scores = [];
  for (let run = 0; run < runs; run++) {
    const lhr = await measure();
    const a = lhr.audits;
    const score = Math.round(lhr.categories.performance.score * 100);
    scores.push(score);
    console.log(`score ${String(score).padStart(3)}   FCP ${ms(a['first-contentful-paint'])}   ` +
                `LCP ${ms(a['largest-contentful-paint'])}   TBT ${ms(a['total-blocking-time'])}   ` +
                `SI ${ms(a['speed-index'])}   CLS ${a['cumulative-layout-shift'].numericValue.toFixed(3)}`);
    const tasks = (a['long-tasks'].details?.items || []).map((t) => Math.round(t.duration));
    console.log(`        long tasks (simulated ms): ${tasks.join(', ') || 'none'}`);
  }
  scores.sort((x, y) => x - y);
  console.log(`median score ${scores[Math.floor(scores.length / 2)]} of ${runs}`);
} finally {
  await server.close();
}
