// How fast the web build reaches its first drawn frame on a phone (390x844 CSS pixels at DPR 3), as
// the project's server sends it (web/serve.mjs: precompressed, with cache headers), in headless
// Chromium (Debian's):
//   cold   a first visit at localhost (nothing stored)
//   warm   the next launch (the service worker's store)
//   slow4g a first visit over slow 4G (150 ms round trip, 1.6 Mbit/s down) with the CPU 4x slower
// For each: the bytes on the wire before the first frame, and over the whole visit (every byte the
// server sent from navigation until the service worker's store holds the build, its fetches and
// revalidations included), the first frame's time since navigation (the game's backdrop, drawn
// before the game is built), the whole menu's, the longest task after the first frame, and the
// blocking time from the page's first paint to the menu (what each task in between takes beyond
// 50 ms, as Lighthouse's total blocking time counts it; a task that straddles either end counts
// from the paint or to the menu only). A measurement, not a test: it prints figures and passes or
// fails nothing.
//
// Usage: node bench/web_load.mjs [BUILD_DIR] [RUNS]   (after scripts/web.sh; the browser test's
// npm install provides the driver: cd web/test && npm ci)
import { createRequire } from 'node:module';
import path from 'node:path';
import { serveBuild } from '../web/serve.mjs';

const require = createRequire(new URL('../web/test/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 3);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const server = serveBuild({ root: buildDir });
const url = `http://127.0.0.1:${await server.listen()}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

// One page load: its bytes on the wire until the first frame, the first frame's time, the longest
// task in the two seconds after it.
async function load(page, cdp, reload) {
  const sentBefore = server.bytesSent();
  let bytes = 0;
  let counting = true;
  const onFinished = (e) => { if (counting) bytes += e.encodedDataLength; };
  cdp.on('Network.loadingFinished', onFinished);
  if (reload) await page.reload({ waitUntil: 'commit' });
  else await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.mergeshot && (window.mergeshot.firstFrameMs || window.mergeshot.failed),
                             null, { timeout: 120_000, polling: 20 });
  counting = false;
  cdp.off('Network.loadingFinished', onFinished);
  const firstFrameMs = await page.evaluate(() => window.mergeshot.firstFrameMs);
  await page.waitForFunction(() => window.menuSeenMs || window.mergeshot.failed, null,
                             { timeout: 120_000, polling: 20 });
  const menuMs = await page.evaluate(() => window.menuSeenMs);
  // The page's own marks: each file in hand, the runtime started, main, the game loaded.
  const marks = await page.evaluate(() => performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('mergeshot ')).map((m) => [m.name.slice(10), Math.round(m.startTime)]));
  await page.waitForTimeout(2000);
  const { longestTaskMs, blockingMs } = await page.evaluate(() => {
    const after = window.longTasks.filter((t) => t.startTime > window.mergeshot.firstFrameMs);
    const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint');
    const from = paint ? paint.startTime : 0;
    let blocking = 0;
    for (const t of window.longTasks) {
      const length = Math.min(t.startTime + t.duration, window.menuSeenMs) - Math.max(t.startTime, from);
      if (length > 50) blocking += length - 50;
    }
    return { longestTaskMs: Math.max(0, ...after.map((t) => t.duration)), blockingMs: blocking };
  });
  // The visit is over once this build is in the service worker's store.
  await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return caches.has('mergeshot-' + window.mergeshot.build);
  }, null, { timeout: 120_000, polling: 100 });
  const wholeBytes = server.bytesSent() - sentBefore;
  return { bytes, wholeBytes, firstFrameMs, menuMs, longestTaskMs, blockingMs, marks };
}

async function profile(name, slow) {
  const rows = [];
  for (let run = 0; run < runs; run++) {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => window.longTasks.push(...list.getEntries())).observe({ type: 'longtask', buffered: true });
      // The whole menu is the game's second frame (its first is the backdrop): seen at the start of
      // the animation frame after it, the same way for every build.
      const watch = () => {
        if (window.mergeshot && window.mergeshot.frames >= 2) window.menuSeenMs = performance.now();
        else requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    if (slow) {
      await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    }
    const cold = await load(page, cdp, false);
    if (name === 'warm') {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      rows.push(await load(page, cdp, true));
    } else {
      rows.push(cold);
    }
    await context.close();
  }
  const median = (key) => rows.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(rows.length / 2)];
  console.log(`${name.padEnd(7)} first frame ${median('firstFrameMs').toFixed(0).padStart(6)} ms   ` +
              `menu ${median('menuMs').toFixed(0).padStart(6)} ms   on the wire ${(median('bytes') / 1024).toFixed(0).padStart(5)} KiB ` +
              `(whole visit ${(median('wholeBytes') / 1024).toFixed(0).padStart(5)} KiB)   ` +
              `longest task after it ${median('longestTaskMs').toFixed(0)} ms   ` +
              `blocking to the menu ${median('blockingMs').toFixed(0)} ms   (median of ${rows.length})`);
  console.log(`        marks of the last run (ms): ${rows[rows.length - 1].marks.map(([n, t]) => `${n} ${t}`).join(', ')}`);
}

try {
  console.log(`web load, phone 390x844 at DPR 3, ${buildDir}`);
  await profile('cold', false);
  await profile('warm', false);
  await profile('slow4g', true);
} finally {
  await browser.close();
  await server.close();
}
