// The tests of the page `make web` builds, against what the page tells tests in
// window.djichart (src/frontends/web/README.md, and README.md here for what they read). Each one that a native run can show is compared with it:
// the same key script given to this build's djichart --keys, its last --screens snapshot and its
// --lpt1 stream.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { parseKeyScript } from './lib/keys.mjs';
import { decodePng, pictureDifference } from './lib/png.mjs';

const run = promisify(execFile);

// The page's canvas.
const canvas = '#screen';

// The keys of the forms (djichart's key scripts): the main menu's focus starts on Exit, Tab
// reaches the bar-chart button, then the point-and-figure button; the options form starts on
// the display group and four Tabs reach the begin date.
const bar = '{Tab}{Enter}';
const pf = '{Tab}{Tab}{Enter}';
const wholeHistory = '{Tab}{Tab}{Tab}{Tab}18960527{Tab}20261218{Tab}';
const yearly = `${bar}${wholeHistory}{Up}{Tab}{Up}{Up}{Tab}{Enter}`;
const monthly = `${bar}${wholeHistory}{Down}{Down}{Tab}{Tab}{Enter}`;
// Slow drawing (the second group, two Downs) takes half a minute a page: long enough to press
// Escape while it draws.
const slowMonthly = `${bar}{Tab}{Down}{Down}{Tab}{Tab}{Tab}18960527{Tab}20261218{Tab}{Down}{Down}{Tab}{Tab}{Enter}`;

const charts = [
  { name: 'the main menu with the focus moved back by Shift+Tab', keys: '{Tab}{Tab}{BackTab}' },
  { name: 'yearly bars of the whole history', keys: yearly },
  { name: 'monthly bars, page 1', keys: monthly },
  { name: 'monthly bars, page 2', keys: `${monthly}{Enter}` },
  { name: 'point and figure of 3 %', keys: `${pf}{Tab}{Tab}{Tab}{Tab}3{Tab}19950103{Tab}19951229{Tab}{Tab}{Tab}{Enter}` },
];
// The display group's second option sends the chart to the printer.
const printed = `${bar}{Down}${wholeHistory}{Up}{Tab}{Up}{Up}{Tab}{Enter}`;
// The last key of each starts a chart; Escape comes while it works.
const escapes = {
  calibration: yearly,
  drawing: slowMonthly,
};

// What the native program shows for a key script: { picture (its last snapshot), text (the
// last text screen's lines), printed (the --lpt1 bytes) }.
async function nativeRun(options, data, dir, keys) {
  const screens = path.join(dir, 'screens');
  await writeFile(path.join(dir, 'keys'), keys);
  await run(options.djichart, [
    '--frontend=headless',
    `--keys=${path.join(dir, 'keys')}`,
    `--screens=${screens}`,
    `--lpt1=${path.join(dir, 'lpt1.prn')}`,
    `--data-dir=${data}`,
  ]);
  const names = (await readdir(screens)).sort();
  const png = names.filter((name) => name.endsWith('.png')).at(-1);
  const texts = names.filter((name) => name.endsWith('.txt'));
  const printedBytes = await readFile(path.join(dir, 'lpt1.prn')).catch(() => Buffer.alloc(0));
  return {
    picture: decodePng(await readFile(path.join(screens, png))),
    text: texts.length ? (await readFile(path.join(screens, texts.at(-1)), 'utf8')).split('\n') : [],
    printed: printedBytes,
  };
}

// The native runs the tests compare with, made once for every engine.
export async function prepare(options) {
  const work = await mkdtemp(path.join(tmpdir(), 'djichart-web-native-'));
  const data = path.join(work, 'data');
  await run(options.djidata, ['sample', data]);
  const native = {};
  const scripts = {
    ...Object.fromEntries(charts.map(({ name, keys }) => [name, keys])),
    printed,
    menu: '',
    optionsForm: bar,
    ...Object.fromEntries(Object.entries(escapes).map(([when, keys]) => [`escape ${when}`, `${keys}{Poll 1}{Esc}`])),
  };
  let n = 0;
  for (const [name, keys] of Object.entries(scripts)) {
    const dir = path.join(work, String(n++));
    await run('mkdir', [dir]);
    native[name] = await nativeRun(options, data, dir, keys);
  }
  await rm(work, { recursive: true, force: true });
  return { native };
}

const waits = (engine) => engine.evaluate(() => window.djichart.waits);

// Waits until the program waits for a key for the (after + 1)-th time or later.
function settle(engine, after, what) {
  return engine.waitFor((n) => window.djichart.waiting && window.djichart.waits > n, {
    args: [after],
    timeout: 60000,
    what,
  });
}

// Opens the page and waits for the main menu.
async function start(engine, { url }) {
  await engine.open(url);
  await engine.waitFor(() => window.djichart?.status, { what: 'the program' });
  assert.equal(
    await engine.evaluate(() => typeof window.djichart.waits),
    'number',
    'the page does not count the waits for a key (window.djichart.waits, tests/web/README.md)',
  );
  await settle(engine, 0, 'the main menu');
}

// Presses a key the program takes at a waiting read, and waits for its next one.
async function pressSettled(engine, key) {
  const before = await waits(engine);
  await engine.press(key);
  await settle(engine, before, `the wait after ${key}`);
}

async function pressScript(engine, script) {
  for (const key of parseKeyScript(script)) await pressSettled(engine, key);
}

// The picture F12 saves: the screen as the native snapshots save it. Its bytes as the page
// keeps them; a browser offers only the first of several downloads that come without a click
// on the page, so one test reads F12's download itself.
async function savedPicture(engine) {
  const count = await engine.evaluate(() => window.djichart.screenshots.length);
  await engine.press('F12');
  const bytes = await engine.waitFor(
    (n) => {
      const shot = window.djichart.screenshots[n];
      if (!shot) return null;
      let text = '';
      for (const byte of shot.bytes) text += String.fromCharCode(byte);
      return btoa(text);
    },
    { args: [count], what: 'the screenshot' },
  );
  return decodePng(Buffer.from(bytes, 'base64'));
}

async function assertShows(engine, expected) {
  const difference = pictureDifference(await savedPicture(engine), expected);
  assert.equal(difference, null, `the page's screen is not the native one: ${difference}`);
}

// Where on the canvas, in CSS pixels from its corner, the middle of the text cell is that is
// `rowsBelow` rows below the first letter of label on a native screen: the picture fills the
// page's placement box (canvas pixels) of the canvas.
async function cellOf(engine, { text }, label, rowsBelow = 0) {
  const row = text.findIndex((line) => line.includes(label));
  assert.ok(row >= 0, `no ${label} on the native screen`);
  const col = [...text[row].slice(0, text[row].indexOf(label))].length;
  const { box, scale } = await engine.evaluate((s) => {
    const element = document.querySelector(s);
    const { x, y, boxWidth, boxHeight } = window.djichart.placement;
    return {
      box: { x, y, width: boxWidth, height: boxHeight },
      scale: element.getBoundingClientRect().width / element.width,
    };
  }, canvas);
  return {
    x: (box.x + ((col + 0.5) * box.width) / 80) * scale,
    y: (box.y + ((row + rowsBelow + 0.5) * box.height) / 25) * scale,
  };
}

// Types keys through the page (window.djichart.type), each the moment the program begins to
// wait for it, the first at once: no idle time passes between them, so the start-up calibration,
// which counts while the program waits for the user, still counts when the last one starts a
// chart. The page then keeps in window.djichartTest.lastKeyWait the wait that took the last key.
function typeAtWaits(engine, keys) {
  return engine.evaluate((left) => {
    const { djichart } = window;
    const typeNext = () => {
      const parts = left.shift().split(/\+(?=.)/);
      djichart.type(parts.at(-1), { shift: parts.includes('Shift') });
      if (left.length > 0) return;
      djichart.removeEventListener('wait', typeNext);
      window.djichartTest.lastKeyWait = djichart.waits;
    };
    djichart.addEventListener('wait', typeNext);
    typeNext();
  }, keys);
}

// Presses Escape while the last key of the script has the program working in `phase` (whether
// the calibration counts, and the status's last words), and checks that the program took it
// there: the page told that phase when the Escape came, the next wait shows what the native run
// shows for Escape at the first poll, and no wait came between (Escape waiting for the chart's
// page would show it first).
async function escapeWhileBusy(engine, env, when, phase) {
  await start(engine, env);
  await engine.evaluate(() => {
    window.djichartTest = {};
    window.addEventListener('keydown', (event) => {
      const { calibrating, waiting, status } = window.djichart;
      if (event.key === 'Escape') window.djichartTest.escape ??= { calibrating, waiting, status };
    }, { capture: true });
  });
  await typeAtWaits(engine, parseKeyScript(escapes[when]));
  const inPhase = (want) => {
    const { djichart, djichartTest } = window;
    return djichart.waits === djichartTest.lastKeyWait && !djichart.waiting &&
      djichart.calibrating === want.calibrating && djichart.status.endsWith(want.status);
  };
  await engine.waitFor(inPhase, { args: [phase], what: `the ${when}`, timeout: 30000 });
  await engine.press('Escape');
  const before = await engine.evaluate(() => window.djichartTest.lastKeyWait);
  await settle(engine, before, 'the wait after Escape');
  const { calibrating, waiting, status } = await engine.evaluate(() => window.djichartTest.escape);
  assert.ok(
    calibrating === phase.calibrating && !waiting && status.endsWith(phase.status),
    `Escape came after the ${when}: calibrating ${calibrating}, waiting ${waiting}, status "${status}"`,
  );
  assert.equal(await waits(engine), before + 1, 'a wait came between the chart and Escape');
  await assertShows(engine, env.native[`escape ${when}`].picture);
}

export const tests = [
  {
    name: 'shows the main menu with its status in the title',
    async run(engine, env) {
      await start(engine, env);
      assert.equal(await engine.title(), 'djichart - main menu');
    },
  },
  {
    name: 'F12 saves the screen as a PNG download, pixel for pixel as the native snapshot',
    async run(engine, env) {
      await start(engine, env);
      const { name, bytes } = await engine.download(() => engine.press('F12'));
      assert.match(name, /^djichart-\d{8}-\d{6}\.png$/);
      const difference = pictureDifference(decodePng(bytes), env.native.menu.picture);
      assert.equal(difference, null, `the saved screen is not the native one: ${difference}`);
      assert.equal(await waits(engine), 1, 'F12 reached the program');
    },
  },
  ...charts.map(({ name, keys }) => ({
    name: `draws ${name} as the native program does, pixel for pixel`,
    async run(engine, env) {
      await start(engine, env);
      await pressScript(engine, keys);
      await assertShows(engine, env.native[name].picture);
    },
  })),
  {
    name: 'prints the bytes the native program prints',
    async run(engine, env) {
      await start(engine, env);
      await pressScript(engine, printed);
      const bytes = await engine.evaluate(() => {
        let text = '';
        for (const byte of window.djichart.printedBytes()) text += String.fromCharCode(byte);
        return btoa(text);
      });
      assert.ok(env.native.printed.printed.length > 0);
      assert.ok(Buffer.from(bytes, 'base64').equals(env.native.printed.printed), 'the printed bytes differ');
    },
  },
  {
    name: 'saves the printed stream as a .prn download',
    pending: 'the page has no control yet that saves the printed stream',
    async run(engine, env) {
      await start(engine, env);
      await pressScript(engine, printed);
      const { name, bytes } = await engine.download(() => engine.click('#save-prn'));
      assert.match(name, /\.prn$/);
      assert.ok(Buffer.from(bytes).equals(env.native.printed.printed), 'the saved bytes differ');
    },
  },
  {
    name: 'takes Escape while the calibration counts',
    async run(engine, env) {
      await escapeWhileBusy(engine, env, 'calibration', { calibrating: true, status: '' });
    },
  },
  {
    name: 'takes Escape while a chart draws',
    async run(engine, env) {
      await escapeWhileBusy(engine, env, 'drawing', { calibrating: false, status: ' - drawing' });
    },
  },
  {
    name: 'clicks a command button, a text box and an option button',
    async run(engine, env) {
      await start(engine, env);
      // The menu's bar-chart button opens the options form as its keys do.
      const { menu } = env.native;
      let before = await waits(engine);
      const button = await cellOf(engine, menu, 'GENERATE BAR CHART');
      await engine.clickAt(canvas, button.x, button.y);
      await settle(engine, before, 'the options form');
      await assertShows(engine, env.native.optionsForm.picture);
      // On the options form: the dates typed after clicks on their boxes (four rows below
      // their labels), the month option and OK clicked give the monthly chart.
      const form = env.native.optionsForm;
      const clicks = [
        ['BEGIN DATE', '18960527'],
        ['END DATE', '20261218'],
        ['BAR Month', ''],
        ['OK', ''],
      ];
      for (const [label, typed] of clicks) {
        const place = await cellOf(engine, form, label, typed ? 4 : 0);
        before = await waits(engine);
        await engine.clickAt(canvas, place.x, place.y);
        await settle(engine, before, `the wait after a click on ${label}`);
        for (const key of typed) await pressSettled(engine, key);
      }
      await assertShows(engine, env.native['monthly bars, page 1'].picture);
    },
  },
  {
    name: 'imports a CSV into the seven files djidata import writes, and keeps it across a reload',
    pending: 'the page has no CSV import yet',
    async run() {},
  },
];

