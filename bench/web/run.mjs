// The browser build's figures, printed, never asserted:
// - download: each site file's size gzip-compressed (what a server sends with compression)
//   and their sum (target at most 2 MB);
// - start-up: navigation to the first presented frame ('fs-first-frame'), the game against a
//   bare SDL program of the same build and link flags, median of several cold runs, and their
//   ratio (target within 2);
// - memory: the peak size of the wasm heap over a whole game played by the built-in player
//   (target under 64 MiB). The heap only grows, so its last size is its peak; the samples show
//   when it grew.
// Usage: node bench/web/run.mjs [--runs N] [--speed N]   (tools/web-bench.sh builds first)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { launchBrowser, PageSession } from '../../tests/web/support/browser.mjs';
import { serveFolder } from '../../tests/web/support/server.mjs';
import { builtSite, kSiteFiles, webBuild } from '../../tests/web/support/site.mjs';

const { values: options } = parseArgs({
  options: { runs: { type: 'string', default: '7' }, speed: { type: 'string', default: '16' } },
});
const runs = Number(options.runs);
const speed = Number(options.speed);
const kMB = 1_000_000;
const bareDir = path.join(webBuild, 'bench/web');

const mb = (bytes) => (bytes / kMB).toFixed(2);
const mib = (bytes) => (bytes / 1024 / 1024).toFixed(1);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const verdict = (met) => (met ? 'met' : 'NOT met');

async function downloadSizes(site) {
  console.log('== download (gzip -9)');
  let total = 0;
  for (const file of kSiteFiles) {
    const bytes = await readFile(path.join(site, file));
    const packed = gzipSync(bytes, { level: 9 }).length;
    total += packed;
    console.log(`${file.padEnd(22)} ${String(bytes.length).padStart(10)} B  gzip ${String(packed).padStart(9)} B`);
  }
  console.log(`${'total'.padEnd(22)} ${' '.repeat(13)}  gzip ${String(total).padStart(9)} B = ${mb(total)} MB` +
              `  (target <= 2 MB: ${verdict(total <= 2 * kMB)})`);
}

// Milliseconds from navigation to the first frame's mark, and to the end of the program's and
// the data's downloads, on a fresh context (no cache, no stored data) each time.
async function firstFrame(browser, url) {
  const session = await PageSession.open(browser, null);
  try {
    await session.page.goto(url);
    await session.until('the first frame', () => window.fsFirstFrame === true);
    const times = await session.page.evaluate(() => {
      const loaded = (suffix) =>
        performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(suffix))?.responseEnd ?? NaN;
      return {
        frame: performance.getEntriesByName('fs-first-frame')[0].startTime,
        wasm: loaded('.wasm'),
        data: loaded('.data'),
      };
    });
    session.check();
    return times;
  } finally {
    await session.close();
  }
}

async function startUp(browser, gameOrigin, bareOrigin) {
  console.log(`== start-up: navigation to the first frame, ${runs} cold runs each`);
  const game = [];
  const bare = [];
  // Taken in turns, so that a change in the machine's load falls on both.
  for (let i = 0; i < runs; ++i) {
    game.push(await firstFrame(browser, `${gameOrigin}/`));
    bare.push(await firstFrame(browser, `${bareOrigin}/bare.html`));
  }
  const show = (runsOf, what) => {
    const values = runsOf.map((run) => run.frame);
    const loads = what.map((key) => `${key} loaded at ${median(runsOf.map((run) => run[key])).toFixed(0)} ms`);
    return `median ${median(values).toFixed(0)} ms  (runs: ${values.map((v) => v.toFixed(0)).join(' ')}; ` +
           `medians: ${loads.join(', ')})`;
  };
  console.log(`game  ${show(game, ['wasm', 'data'])}`);
  console.log(`bare  ${show(bare, ['wasm'])}`);
  const ratio = median(game.map((run) => run.frame)) / median(bare.map((run) => run.frame));
  console.log(`ratio ${ratio.toFixed(2)}  (target <= 2: ${verdict(ratio <= 2)})`);
}

async function heapOverAGame(browser, origin) {
  console.log(`== memory: a whole game by the built-in player (?demo&speed=${speed})`);
  const session = await PageSession.open(browser, null);
  try {
    const began = Date.now();
    await session.page.goto(`${origin}/?demo&speed=${speed}`);
    const heap = () => session.page.evaluate(() => (globalThis.Module?.HEAP8 ? Module.HEAP8.length : 0));
    let peak = 0;
    const growth = [];
    const sample = async () => {
      const bytes = await heap();
      if (bytes > peak) {
        peak = bytes;
        growth.push(`${mib(bytes)} MiB at ${((Date.now() - began) / 1000).toFixed(0)} s`);
      }
    };
    // The whole game takes many minutes at any speed a busy machine keeps up with.
    const over = session.log('the game over', /Demo: (game over after|cannot go on)/, { timeout: 30 * 60_000 });
    let end;
    over.then((line) => (end = line), () => {});
    while (end === undefined) {
      await sample();
      await Promise.race([over, new Promise((resolve) => setTimeout(resolve, 500))]).catch(() => {});
      if (session.errors.length) break;
    }
    session.check();
    await sample();
    console.log(`demo  ${end}`);
    console.log(`heap  grew: ${growth.join(', ')}`);
    console.log(`peak  ${mib(peak)} MiB over ${((Date.now() - began) / 1000).toFixed(0)} s  ` +
                `(target < 64 MiB: ${verdict(peak < 64 * 1024 * 1024)})`);
    if (end.includes('cannot go on')) process.exitCode = 1;
  } finally {
    await session.close();
  }
}

const site = builtSite();
const gameServer = await serveFolder(site);
const bareServer = await serveFolder(bareDir);
const browser = await launchBrowser();
try {
  await downloadSizes(site);
  await startUp(browser, gameServer.origin, bareServer.origin);
  await heapOverAGame(browser, gameServer.origin);
} finally {
  await browser.close();
  await gameServer.close();
  await bareServer.close();
}
