// The three engines behind one interface, so each test is written once: open a page, press a
// key, click, run a function in the page, read the title, wait for a condition, read a
// download. Chromium and Firefox ESR are driven by puppeteer-core (Chromium over its DevTools
// protocol, Firefox over WebDriver BiDi), WebKitGTK by WebKitWebDriver over W3C WebDriver under
// an Xvfb of its own. The browsers are the system's: found on PATH or named by a variable.
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import puppeteer from 'puppeteer-core';
import { WebDriverSession, webDriverKey } from './webdriver.mjs';

// The first of names found on PATH, or the variable's value when it is set.
function findProgram(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir || '.', name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error(`none of ${names.join(', ')} is on PATH; install them (scripts/install-deps web) or set ${variable}`);
}

// "Shift+Tab" as its modifiers and its key.
function chord(key) {
  const parts = key.length > 1 ? key.split('+') : [key];
  return { modifiers: parts.slice(0, -1), key: parts.at(-1) || '+' };
}

// A file the browser finished writing into dir that is not among `before`.
async function newDownload(dir, before, timeout) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    // Hidden names are the browser's own files (WebKit's MiniBrowser keeps its profile in
    // the home folder it saves into).
    const names = (await readdir(dir)).filter(
      (name) => !before.includes(name) && !name.startsWith('.') && !/\.(crdownload|part)$/.test(name),
    );
    if (names.length > 0) {
      const file = path.join(dir, names[0]);
      // A finished download keeps its size.
      const size = (await stat(file)).size;
      await sleep(100);
      if (size > 0 && (await stat(file)).size === size) {
        return { name: names[0], bytes: await readFile(file) };
      }
    }
    await sleep(50);
  }
  throw new Error(`no download arrived in ${timeout} ms`);
}

// A child process, ended by its pid when the engine closes.
function startChild(command, args, env) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => (errors = (errors + chunk).slice(-4000)));
  child.errors = () => errors;
  return child;
}

async function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  await Promise.race([exited, sleep(3000)]);
  if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
}

class Engine {
  constructor(name) {
    this.name = name;
  }

  async start() {
    this.downloads = await mkdtemp(path.join(tmpdir(), `djichart-web-${this.name}-`));
    this.uploads = await mkdtemp(path.join(tmpdir(), `djichart-web-${this.name}-uploads-`));
    await this.launch();
  }

  async close() {
    await this.shutdown();
    await rm(this.downloads, { recursive: true, force: true });
    await rm(this.uploads, { recursive: true, force: true });
  }

  // Chooses a file named name holding bytes in the file input selector names, as the user
  // does in the browser's file dialog.
  async upload(selector, name, bytes) {
    const file = path.join(this.uploads, name);
    await writeFile(file, bytes);
    await this.setFiles(selector, file);
  }

  // Runs trigger(), after which the page loads anew by itself (a reload, a link), and waits
  // until the new page runs its scripts.
  async navigation(trigger, { timeout = 20000 } = {}) {
    await this.evaluate(() => {
      window.djichartPageBefore = true;
    });
    await trigger();
    const deadline = Date.now() + timeout;
    for (;;) {
      // A script may fail while the old page goes.
      const loaded = await this.evaluate(() => !window.djichartPageBefore).catch(() => false);
      if (loaded) return;
      if (Date.now() > deadline) throw new Error(`${this.name}: the page did not load again in ${timeout} ms`);
      await sleep(25);
    }
  }

  // Polls fn in the page until it returns a truthy value, and returns that value.
  async waitFor(fn, { timeout = 10000, what = 'the condition', args = [] } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`${this.name}: ${what} not reached in ${timeout} ms`);
      await sleep(25);
    }
  }

  // The file a download started by trigger() saves: { name, bytes }.
  async download(trigger, { timeout = 10000 } = {}) {
    const before = await readdir(this.downloads);
    await trigger();
    return newDownload(this.downloads, before, timeout);
  }

  // Clicks at (x, y) CSS pixels from the top left corner of the element selector names.
  async clickAt(selector, x, y) {
    const box = await this.evaluate((s) => {
      const r = document.querySelector(s)?.getBoundingClientRect();
      return r && { left: r.left, top: r.top };
    }, selector);
    if (!box) throw new Error(`${this.name}: no element ${selector} to click`);
    await this.clickPoint(box.left + x, box.top + y);
  }

  // Clicks the middle of the element, scrolled into the view first.
  async click(selector) {
    const box = await this.evaluate((s) => {
      document.querySelector(s)?.scrollIntoView({ block: 'center', inline: 'center' });
      const r = document.querySelector(s)?.getBoundingClientRect();
      return r && { width: r.width, height: r.height };
    }, selector);
    if (!box) throw new Error(`${this.name}: no element ${selector} to click`);
    await this.clickAt(selector, box.width / 2, box.height / 2);
  }
}

// Chromium and Firefox through puppeteer-core.
class PuppeteerEngine extends Engine {
  constructor(name, options) {
    super(name);
    this.options = options;
  }

  async launch() {
    this.profile = await mkdtemp(path.join(tmpdir(), `djichart-web-${this.name}-profile-`));
    this.browser = await puppeteer.launch({
      headless: true,
      userDataDir: this.profile,
      downloadBehavior: { policy: 'allow', downloadPath: this.downloads },
      ...this.options(this),
    });
    [this.page] = await this.browser.pages();
    this.page ??= await this.browser.newPage();
  }

  async shutdown() {
    await this.browser?.close();
    await rm(this.profile, { recursive: true, force: true });
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: 'load' });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
  }

  async setFiles(selector, file) {
    const input = await this.page.$(selector);
    if (!input) throw new Error(`${this.name}: no element ${selector} to choose a file in`);
    await input.uploadFile(file);
  }

  // Has the page take the media type ('print', or null for its own again), for this page and
  // the next ones; whether the driver can: only Chromium's protocol emulates it.
  async emulateMediaType(type) {
    if (this.name !== 'chromium') return false;
    await this.page.emulateMediaType(type);
    return true;
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  title() {
    return this.page.title();
  }

  async press(key) {
    const { modifiers, key: last } = chord(key);
    for (const modifier of modifiers) await this.page.keyboard.down(modifier);
    try {
      await this.page.keyboard.press(last);
    } catch (error) {
      if ([...last].length !== 1 || this.name !== 'chromium') throw error;
      // A character of no key on the US layout, pressed as a key of a layout that has it
      // (puppeteer would only insert it as text, with no keydown).
      this.cdp ??= await this.page.createCDPSession();
      for (const type of ['keyDown', 'keyUp']) {
        await this.cdp.send('Input.dispatchKeyEvent', { type, key: last, text: type === 'keyDown' ? last : undefined });
      }
    }
    for (const modifier of modifiers.reverse()) await this.page.keyboard.up(modifier);
  }

  clickPoint(x, y) {
    return this.page.mouse.click(x, y);
  }
}

// WebKitGTK: its WebDriver starts its MiniBrowser on an Xvfb display of ours.
class WebKitEngine extends Engine {
  constructor() {
    super('webkit');
  }

  async launch() {
    const driver = findProgram('DJICHART_WEBKIT_DRIVER', ['WebKitWebDriver']);
    const xvfb = findProgram('DJICHART_XVFB', ['Xvfb']);
    this.display = await this.startDisplay(xvfb);
    const port = await freePort();
    // MiniBrowser saves downloads in the home folder without asking.
    this.driver = startChild(driver, [`--port=${port}`], { DISPLAY: this.display, HOME: this.downloads });
    const base = `http://127.0.0.1:${port}`;
    const capabilities = {};
    if (process.env.DJICHART_MINIBROWSER) {
      capabilities['webkitgtk:browserOptions'] = { binary: process.env.DJICHART_MINIBROWSER, args: ['--automation'] };
    }
    const deadline = Date.now() + 10000;
    for (;;) {
      try {
        this.session = await WebDriverSession.start(base, capabilities);
        break;
      } catch (error) {
        if (Date.now() > deadline || this.driver.exitCode !== null) {
          throw new Error(`WebKitWebDriver gave no session: ${error.message}\n${this.driver.errors()}`);
        }
        await sleep(50);
      }
    }
  }

  // An Xvfb on a free display number, which it reports through -displayfd.
  async startDisplay(xvfb) {
    this.xvfb = spawn(xvfb, ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let number = '';
    for await (const chunk of this.xvfb.stdio[3]) {
      number += chunk;
      if (number.includes('\n')) break;
    }
    if (!/^\d+\n/.test(number)) throw new Error('Xvfb reported no display');
    return `:${number.trim()}`;
  }

  async shutdown() {
    await this.session?.end().catch(() => {});
    if (this.driver) await stopChild(this.driver);
    if (this.xvfb) await stopChild(this.xvfb);
  }

  // Each page in a window of its own: MiniBrowser shows each download in a bar above the
  // page that stays, and the bars of a run would leave the page no room.
  async open(url) {
    await this.session.replaceWindow();
    await this.session.navigate(url);
  }

  reload() {
    return this.session.refresh();
  }

  async setFiles(selector, file) {
    await this.session.sendKeysTo(await this.session.findElement(selector), file);
  }

  // WebDriver has no command that emulates a media type.
  async emulateMediaType() {
    return false;
  }

  async evaluate(fn, ...args) {
    const answer = await this.session.executeAsync(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
         .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error) }));`,
      args,
    );
    if ('error' in answer) throw new Error(`${this.name}: the page's script failed: ${answer.error}`);
    return answer.value;
  }

  title() {
    return this.session.title();
  }

  press(key) {
    const { modifiers, key: last } = chord(key);
    const codes = modifiers.map(webDriverKey);
    return this.session.keys([
      ...codes.map((value) => ({ type: 'keyDown', value })),
      { type: 'keyDown', value: webDriverKey(last) },
      { type: 'keyUp', value: webDriverKey(last) },
      ...codes.reverse().map((value) => ({ type: 'keyUp', value })),
    ]);
  }

  clickPoint(x, y) {
    return this.session.pointerClick(x, y);
  }
}

async function freePort() {
  const { createServer } = await import('node:net');
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Chromium's flags for this closed network: no background connections, a fresh profile (from
// userDataDir); the sandbox only refuses to start as root.
function chromiumOptions() {
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return {
    browser: 'chrome',
    executablePath: findProgram('DJICHART_CHROMIUM', ['chromium', 'chromium-browser']),
    args,
  };
}

function firefoxOptions(engine) {
  return {
    browser: 'firefox',
    executablePath: findProgram('DJICHART_FIREFOX', ['firefox-esr', 'firefox']),
    extraPrefsFirefox: {
      'browser.download.dir': engine.downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      // A PDF is saved, not opened in a tab of its own, which would hide the page.
      'pdfjs.disabled': true,
    },
  };
}

export const engineNames = ['chromium', 'firefox', 'webkit'];

export function makeEngine(name) {
  switch (name) {
    case 'chromium':
      return new PuppeteerEngine('chromium', chromiumOptions);
    case 'firefox':
      return new PuppeteerEngine('firefox', firefoxOptions);
    case 'webkit':
      return new WebKitEngine();
    default:
      throw new Error(`no engine ${name}: the engines are ${engineNames.join(', ')}`);
  }
}
