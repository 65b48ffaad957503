// The browser version's benchmarks, on the site `make web` builds, served by the browser
// tests' static server and driven through their engines (tests/web/lib):
//   - the first frame after navigation (window.djichart.firstFrame_ms), each load in a fresh
//     browser with a fresh profile, the server saying no-store;
//   - the bytes the page loads at its start, each file gzip -9'd, beside the tools module
//     that loads only on import or print; the sample set is left out;
//   - a monthly chart page drawn from the navigation, its keys queued at the first frame,
//     beside the whole native headless process of the same key script, alternated.
// Prints the figures with the goals beside them; nothing here passes or fails on a figure.
//   node bench/web.mjs [--runs=N] [--engines=chromium,firefox,webkit] [--site=DIR] [--build=DIR]
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { engineNames, makeEngine } from '../tests/web/lib/engines.mjs';
import { parseKeyScript } from '../tests/web/lib/keys.mjs';
import { decodePng } from '../tests/web/lib/png.mjs';
import { serve } from '../tests/web/lib/server.mjs';

const run = promisify(execFile);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    engines: { type: 'string', default: process.env.DJICHART_WEB_ENGINES ?? engineNames.join(',') },
    site: { type: 'string', default: path.join(root, 'build-web/site') },
    build: { type: 'string', default: path.join(root, 'build') },
  },
});
const runs = Number(options.runs);
const site = path.resolve(options.site);
const build = path.resolve(options.build);
if (!existsSync(path.join(site, 'index.html'))) {
  console.error(`bench/web: ${site} has no index.html; make web builds it`);
  process.exit(1);
}

const goals = { firstFrame_ms: 300, startBytes: 600 * 1000, chartRatio: 1.2 };

// The monthly chart of the docs' picture: January 1995 to July 2004 at 12 lines per inch,
// by control name, so that it follows the forms' layout.
const { stdout: keyScript } = await run(path.join(build, 'tools/djikeys/djikeys'), [
  'bar', 'choose', 'optBARmonth', 'choose-up', 'optLperinch12',
  'focus', 'txtBEGINDATE', 'type', '19950101', 'focus', 'txtENDDATE', 'type', '20040731', 'press', 'cmdOK',
]);
// The script's keys as window.djichart.type() takes them.
const keys = parseKeyScript(keyScript).map((key) =>
  key.startsWith('Shift+') ? { key: key.slice(6), shift: true } : { key, shift: false });

const work = await mkdtemp(path.join(tmpdir(), 'djichart-bench-web-'));
const keysFile = path.join(work, 'monthly.keys');
await writeFile(keysFile, keyScript);

// The whole native headless process of the key script: its wall time, and the picture of
// its last snapshot (the chart's page).
let nativeRuns = 0;
async function nativeChart() {
  const screens = path.join(work, `screens-${nativeRuns++}`);
  const started = performance.now();
  await run(path.join(build, 'djichart'), [
    '--frontend=headless', `--keys=${keysFile}`, `--screens=${screens}`, `--data-dir=${build}`,
  ]);
  const ms = performance.now() - started;
  const last = (await readdir(screens)).filter((name) => name.endsWith('.png')).sort().at(-1);
  const picture = decodePng(await readFile(path.join(screens, last)));
  await rm(screens, { recursive: true, force: true });
  return { ms, picture: createHash('sha256').update(picture.rgba).digest('hex') };
}

// One load of the page in a browser of its own: the first frame, the chart's page drawn (the
// status words of its wait), how late the keys were queued after the first frame (the driver
// reaches the page only once it has loaded), the picture shown and what the page fetched.
function loadInPage(keys) {
  return new Promise((resolve, reject) => {
    const page = window.djichart;
    const drawn = () => / page 1 /.test(page.status) && !/drawing/.test(page.status);
    page.addEventListener('status', async () => {
      if (!drawn()) return;
      const drawn_ms = performance.now();
      const digest = await crypto.subtle.digest('SHA-256', page.pictureData().data);
      resolve({
        firstFrame_ms: page.firstFrame_ms,
        queued_ms,
        drawn_ms,
        status: page.status,
        picture: Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join(''),
        resources: performance.getEntriesByType('resource').map((entry) => entry.name),
      });
    });
    page.addEventListener('ended', () => reject(new Error(`the program ended: ${page.ended}`)));
    setTimeout(() => reject(new Error(`no chart page in 60 s; the status: ${page.status}`)), 60000);
    let queued_ms;
    const queue = () => {
      queued_ms = performance.now();
      for (const { key, shift } of keys) page.type(key, { shift });
    };
    if (page.firstFrame_ms !== null) queue();
    else page.addEventListener('firstframe', queue, { once: true });
  });
}

async function pageChart(name, url) {
  const engine = makeEngine(name);
  await engine.start();
  try {
    await engine.open(url);
    await engine.waitFor(() => window.djichart !== undefined, { what: 'the page' });
    return await engine.evaluate(loadInPage, keys);
  } finally {
    await engine.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${Math.round(value)} ms`;
const spread = (values) => `${ms(median(values))} (${ms(Math.min(...values))} - ${ms(Math.max(...values))})`;

const server = await serve(site);
const results = {};
let nativeReference;
try {
  for (const name of options.engines.split(',')) {
    const loads = [];
    const native = [];
    try {
      // Pairs alternated, the native run first.
      for (let i = 0; i < runs; i++) {
        const nativeRun = await nativeChart();
        nativeReference ??= nativeRun.picture;
        native.push(nativeRun.ms);
        loads.push(await pageChart(name, server.url));
      }
      results[name] = { loads, native };
    } catch (error) {
      results[name] = { error: error.message.split('\n')[0] };
    }
  }
} finally {
  await server.close();
  await rm(work, { recursive: true, force: true });
}

console.log(`The page in the browser: ${site}, ${runs} loads an engine, each in a fresh browser`);
console.log(`Keys (djikeys, the same for both): ${keyScript.trim()}\n`);
console.log(`first frame after navigation (goal at most ${goals.firstFrame_ms} ms), median (range):`);
for (const [name, result] of Object.entries(results)) {
  if (result.error) {
    console.log(`  ${name.padEnd(9)} not measured: ${result.error}`);
    continue;
  }
  const late = result.loads.map((load) => Math.max(0, load.queued_ms - load.firstFrame_ms));
  console.log(`  ${name.padEnd(9)} ${spread(result.loads.map((load) => load.firstFrame_ms))}; keys queued ${ms(median(late))} after it`);
}

console.log(`\nmonthly chart page 1, 19950101 to 20040731 at 12 lpi (goal page / native at most ${goals.chartRatio}):`);
for (const [name, result] of Object.entries(results)) {
  if (result.error) continue;
  const page = result.loads.map((load) => load.drawn_ms);
  const ratios = page.map((value, i) => value / result.native[i]);
  const same = result.loads.every((load) => load.picture === nativeReference);
  const afterFirst = result.loads.map((load) => load.drawn_ms - load.firstFrame_ms);
  console.log(`  ${name.padEnd(9)} page from navigation ${spread(page)}, native process ${spread(result.native)}`);
  console.log(`  ${''.padEnd(9)} of the page's, from its first frame ${spread(afterFirst)}; its status "${result.loads[0].status}"`);
  console.log(`  ${''.padEnd(9)} page / native ${median(ratios).toFixed(2)} (median of the pairs; ` +
    `${Math.min(...ratios).toFixed(2)} - ${Math.max(...ratios).toFixed(2)}); ` +
    `the page ${same ? 'shows the native snapshot' : 'DIFFERS from the native snapshot'}`);
}

// The site's files, each gzip -9'd: those the page fetched at its start, the tools module
// (djitools.*, fetched on import or print), and any other; sample/ is the price set.
const fetched = new Set();
for (const result of Object.values(results)) {
  for (const load of result.loads ?? []) {
    for (const url of load.resources) fetched.add(decodeURIComponent(new URL(url).pathname.slice(1)));
  }
}
const measured = fetched.size > 0;
fetched.add('index.html');
const files = [];
for (const name of (await readdir(site)).sort()) {
  const file = path.join(site, name);
  if (!(await stat(file)).isFile()) continue;
  const bytes = await readFile(file);
  const tools = name.startsWith('djitools.');
  const kind = measured ? (fetched.has(name) ? 'start' : tools ? 'tools' : 'other') : tools ? 'tools' : 'start';
  files.push({ name, kind, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
}
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
const total = (kind) => files.filter((file) => file.kind === kind).reduce((sum, file) => sum + file.gzip, 0);
console.log(`\nbytes, gzip -9 (KB of 1000 bytes; the sample set, sample/*.DAT, left out), ` +
  (measured ? 'the start set as the browsers fetched it:' : 'no browser ran: every file but the tools counted:'));
const titles = { start: 'at start', tools: 'import/print', other: 'not fetched' };
for (const file of files) {
  console.log(`  ${file.name.padEnd(20)} ${titles[file.kind].padEnd(13)} ${String(file.raw).padStart(8)} -> ${kb(file.gzip).padStart(9)}`);
}
console.log(`  at start:     ${kb(total('start'))} (goal at most ${kb(goals.startBytes)})`);
console.log(`  tools module: ${kb(total('tools'))} (djitools.*, loaded on import or print)`);

// An engine that could not be measured fails the run, once everything else is printed.
if (Object.values(results).some((result) => result.error)) process.exitCode = 1;
