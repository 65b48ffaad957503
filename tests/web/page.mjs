// The tests of the page `make web` builds, against what the page tells tests in
// window.djichart (src/frontends/web/README.md, and README.md here for what they read). Each one
// that a native run can show is compared with it: the same key script given to this build's
// djichart --keys, its last --screens snapshot and its --lpt1 stream; djiprint's sheets and plain
// PDF of that stream; djidata's import of the same CSV.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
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

// Where the page's import writes a set, as its messages name it (data-set.js).
const kSetFolder = "the browser's storage";
const kPriceFileNames = ['TRNDHIST.DAT', 'TRH001.DAT', 'TRH002.DAT', 'TRH003.DAT', 'TRH004.DAT',
  'TRH005.DAT', 'TRH006.DAT'];

// A CSV the import refuses, a problem or more on each line but the first day.
const badCsv = {
  name: 'bad-days.csv',
  bytes: Buffer.from(
    [
      'Date,High,Low,Close',
      '1995-01-03,101.50,100.00,100.75',
      '1995-01-04,99.00,100.00,99.50',
      '1995-02-30,100,99,99.5',
      '1995-01-05,100,99,-3',
      '1995-01-05,101,99,100',
      '1995-01-06,1e3,99,100',
      '1995-01-09,"1,01",99,100',
      '',
    ].join('\r\n'),
  ),
};

// A small CSV the import takes: the sample's days of 1990 to 1992 as a data provider writes
// them, from djidata dump (prices in hundredths, 0 for a missing high or low).
async function goodCsv(options, data) {
  const { stdout } = await run(options.djidata, ['dump', path.join(data, 'TRNDHIST.DAT')], {
    maxBuffer: 16 * 1024 * 1024,
  });
  const points = (hundredths) => (hundredths === '0' ? '' : (Number(hundredths) / 100).toFixed(2));
  const days = stdout
    .trim()
    .split('\n')
    .slice(1)
    .map((line) => line.split(','))
    .filter(([, date]) => date >= '19900101' && date < '19930101')
    .map(([, date, , high, low, close]) =>
      [`${date.slice(0, 4)}-${date.slice(4, 6)}-${date.slice(6)}`, points(high), points(low), points(close)].join(','),
    );
  return { name: 'sample-1990-1992.csv', bytes: Buffer.from(['Date,High,Low,Close', ...days, ''].join('\n')) };
}

// djidata import of the CSV into the folder the page names: { status, stdout, stderr, files
// (the seven, as the set's names show them, after a good import) }.
async function nativeImport(options, dir, { name, bytes }) {
  await mkdir(dir);
  await writeFile(path.join(dir, name), bytes);
  const done = await run(options.djidata, ['import', name, kSetFolder], { cwd: dir }).then(
    ({ stdout, stderr }) => ({ status: 0, stdout, stderr }),
    ({ code, stdout, stderr }) => ({ status: code, stdout, stderr }),
  );
  if (done.status !== 0) return done;
  const files = await Promise.all(
    kPriceFileNames.map(async (file) => ({ name: file, bytes: await readFile(path.join(dir, kSetFolder, file)) })),
  );
  return { ...done, files };
}

// djiprint's sheets of a printed stream: { pdf (its plain PDF), sheets (how many) }.
async function nativeSheets(options, dir, stream) {
  const prn = path.join(dir, 'chart.prn');
  const pdf = path.join(dir, 'chart.pdf');
  const png = path.join(dir, 'sheets');
  await writeFile(prn, stream);
  await run(options.djiprint, ['--pdf-writer=plain', `--pdf=${pdf}`, `--png=${png}`, prn]);
  return { pdf: await readFile(pdf), sheets: (await readdir(png)).length };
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
  native.sheets = await nativeSheets(options, work, native.printed.printed);
  const good = await goodCsv(options, data);
  native.goodImport = await nativeImport(options, path.join(work, 'good'), good);
  native.badImport = await nativeImport(options, path.join(work, 'bad'), badCsv);
  assert.equal(native.goodImport.status, 0, `djidata refused the good CSV: ${native.goodImport.stderr}`);
  assert.equal(native.badImport.status, 1, 'djidata took the bad CSV');
  const sample = await Promise.all(
    kPriceFileNames.map(async (name) => ({ name, bytes: await readFile(path.join(data, name)) })),
  );
  await rm(work, { recursive: true, force: true });
  return { native, sample, csv: { good, bad: badCsv } };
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
  await started(engine);
}

// Waits for the main menu of a page that has loaded.
async function started(engine) {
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

// The bytes of the Uint8Array that read(...args) gives in the page.
async function bytesInPage(engine, read, ...args) {
  // One function for the page: the reading, then the bytes as text that JSON carries.
  const readEncoded = new Function(
    '...args',
    `const bytes = (${read})(...args);
     let text = '';
     for (const byte of bytes) text += String.fromCharCode(byte);
     return btoa(text);`,
  );
  return Buffer.from(await engine.evaluate(readEncoded, ...args), 'base64');
}

// The price files the page's program started on (window.djichart.dataSet), by name, and
// whether they are the sample.
async function dataSetOf(engine) {
  const { names, synthetic } = await engine.evaluate(() => {
    const { files, synthetic } = window.djichart.dataSet;
    return { names: files.map(({ name }) => name), synthetic };
  });
  const files = [];
  for (const [i, name] of names.entries()) {
    files.push({ name, bytes: await bytesInPage(engine, (n) => window.djichart.dataSet.files[n].bytes, i) });
  }
  return { files, synthetic };
}

async function assertDataSet(engine, want, synthetic) {
  const set = await dataSetOf(engine);
  assert.equal(set.synthetic, synthetic, synthetic ? 'the page left the sample' : 'the page says its set is the sample');
  assert.deepEqual(set.files.map(({ name }) => name), kPriceFileNames);
  for (const [i, { name, bytes }] of want.entries()) {
    assert.ok(set.files[i].bytes.equals(bytes), `${name} differs from the native one`);
  }
}

// The two ways the page takes a CSV: its file input, set by the driver as the file dialog
// sets it, and a drop on the page of a DataTransfer made in the page (WebDriver cannot drop
// a file, so every engine takes the same one).
const csvGivers = {
  'the file picker': (engine, { name, bytes }) => engine.upload('#import-file', name, bytes),
  'a drop': async (engine, { name, bytes }) => {
    const taken = await engine.evaluate(
      (fileName, encoded) => {
        const data = new DataTransfer();
        data.items.add(new File([Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0))], fileName, { type: 'text/csv' }));
        // The page must want the drop on its dragover, as a browser asks it before dropping.
        return ['dragover', 'drop'].every((type) => {
          const event = new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true });
          document.getElementById('screen').dispatchEvent(event);
          return event.defaultPrevented;
        });
      },
      name,
      bytes.toString('base64'),
    );
    assert.ok(taken, 'the page did not take the dropped file');
  },
};

// Forgets the set an import kept, whatever a test left, so that the next test starts on the
// sample (the page keeps no connection to its database open).
function forgetImportedSet(engine) {
  return engine.evaluate(
    () =>
      new Promise((resolve) => {
        const request = indexedDB.deleteDatabase('djichart');
        request.onsuccess = request.onerror = request.onblocked = () => resolve(null);
      }),
  );
}

// The rules of the page's print stylesheet applied to the screen too, for a driver that
// cannot emulate print media; how many rules there were.
function applyPrintRules() {
  let rules = 0;
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (rule instanceof CSSMediaRule && rule.media.mediaText === 'print') {
        rule.media.appendMedium('screen');
        rules += 1;
      }
    }
  }
  return rules;
}

// Asserts that only the sheets show, each a letter page, as the page is now seen.
async function assertOnlySheetsShow(engine, sheets) {
  // What shows: the elements with a box and the text in them, the sheets apart.
  const { shown, sizes } = await engine.evaluate(() => {
    const visible = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    const shown = [];
    for (const element of document.body.querySelectorAll('*')) {
      if (!visible(element) || element.matches('canvas.sheet')) continue;
      const text = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim());
      if (text || !element.querySelector('canvas.sheet')) shown.push(element.id || element.className || element.tagName);
    }
    const sizes = [...document.querySelectorAll('canvas.sheet')]
      .filter(visible)
      .map((sheet) => sheet.getBoundingClientRect())
      .map(({ width, height }) => `${width} x ${height}`);
    return { shown, sizes };
  });
  assert.deepEqual(shown, [], 'more than the sheets shows');
  // 8.5 by 11 inches at CSS's 96 pixels an inch.
  assert.deepEqual(sizes, Array(sheets).fill('816 x 1056'));
}

// Starts the page, prints the chart of `printed` and waits for its sheets.
async function printChart(engine, env) {
  await start(engine, env);
  await pressScript(engine, printed);
  return engine.waitFor(
    () => {
      const chart = window.djichart.sheets?.[0];
      return chart && { sheets: chart.sheets, messages: chart.messages };
    },
    { what: "the printed chart's sheets", timeout: 30000 },
  );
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
      const bytes = await bytesInPage(engine, () => window.djichart.printedBytes());
      assert.ok(env.native.printed.printed.length > 0);
      assert.ok(bytes.equals(env.native.printed.printed), 'the printed bytes differ');
    },
  },
  {
    name: "shows the printed chart's sheets and saves its stream and djiprint's PDF",
    async run(engine, env) {
      const { sheets, messages } = await printChart(engine, env);
      assert.equal(sheets, env.native.sheets.sheets, 'the sheets are not djiprint\'s');
      assert.equal(messages, '');
      assert.equal(await engine.evaluate(() => document.querySelectorAll('canvas.sheet').length), sheets);
      const pdf = await bytesInPage(engine, () => window.djichart.sheets[0].pdf);
      assert.ok(pdf.equals(env.native.sheets.pdf), 'the PDF is not djiprint\'s plain PDF');
      const work = await mkdtemp(path.join(tmpdir(), 'djichart-web-pdf-'));
      try {
        await writeFile(path.join(work, 'chart.pdf'), pdf);
        await run('qpdf', ['--check', path.join(work, 'chart.pdf')]);
      } finally {
        await rm(work, { recursive: true, force: true });
      }
      const prn = await engine.download(() => engine.click('#prn-button-0'));
      assert.equal(prn.name, 'djichart-chart-1.prn');
      assert.ok(prn.bytes.equals(env.native.printed.printed), 'the saved stream differs');
      const saved = await engine.download(() => engine.click('#pdf-button-0'));
      assert.equal(saved.name, 'djichart-chart-1.pdf');
      assert.ok(saved.bytes.equals(pdf), 'the PDF saved is not the one shown');
    },
  },
  {
    name: 'prints the sheets alone, each on a letter page',
    async run(engine, env) {
      const { sheets } = await printChart(engine, env);
      let emulated = false;
      try {
        emulated = await engine.emulateMediaType('print');
        if (emulated) {
          assert.ok(await engine.evaluate(() => matchMedia('print').matches), 'print media not emulated');
        } else {
          assert.ok((await engine.evaluate(applyPrintRules)) > 0, 'the page has no print stylesheet');
        }
        await assertOnlySheetsShow(engine, sheets);
      } finally {
        if (emulated) await engine.emulateMediaType(null);
      }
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
  ...Object.entries(csvGivers).flatMap(([way, give]) => [
    {
      name: `refuses a bad CSV given by ${way} with djidata import's messages, keeping the sample`,
      async run(engine, env) {
        await start(engine, env);
        try {
          await give(engine, env.csv.bad);
          const messages = await engine.waitFor(
            () => {
              const shown = document.getElementById('import-messages');
              return !shown.hidden && shown.textContent;
            },
            { what: 'the import messages' },
          );
          assert.equal(messages, env.native.badImport.stderr.trim());
          // Nothing was kept: the next start is on the sample too.
          await engine.reload();
          await started(engine);
          await assertDataSet(engine, env.sample, true);
          assert.equal(await engine.evaluate(() => document.getElementById('sample-button').hidden), true);
        } finally {
          await forgetImportedSet(engine);
        }
      },
    },
    {
      name: `imports a CSV given by ${way} into the seven files djidata import writes, kept across a reload`,
      timeout: 90000,
      async run(engine, env) {
        const { goodImport } = env.native;
        await start(engine, env);
        try {
          // The page starts again on the set it imported.
          await engine.navigation(() => give(engine, env.csv.good));
          await started(engine);
          await assertDataSet(engine, goodImport.files, false);
          const summary = () => document.getElementById('import-summary').textContent;
          assert.equal(await engine.evaluate(summary), goodImport.stdout.trim());
          await engine.reload();
          await started(engine);
          await assertDataSet(engine, goodImport.files, false);
          await engine.navigation(() => engine.click('#sample-button'));
          await started(engine);
          await assertDataSet(engine, env.sample, true);
        } finally {
          await forgetImportedSet(engine);
        }
      },
    },
  ]),
];

