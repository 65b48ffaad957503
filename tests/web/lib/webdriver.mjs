// A small W3C WebDriver client over HTTP (fetch), enough for the tests: a session, navigation,
// scripts, key and pointer actions. WebKitGTK is driven through it (WebKitWebDriver).

// WebDriver's code points of the keys the tests press.
const keyCodes = {
  Enter: '\uE007',
  Tab: '\uE004',
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Escape: '\uE00C',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Home: '\uE011',
  End: '\uE010',
  Backspace: '\uE003',
  Delete: '\uE017',
  F1: '\uE031',
  F11: '\uE03B',
  F12: '\uE03C',
};

export function webDriverKey(name) {
  if (name in keyCodes) return keyCodes[name];
  if ([...name].length === 1) return name;
  throw new Error(`WebDriver: no code for the key ${name}`);
}

export class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async request(url, method, body) {
    const response = await fetch(url, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok || answer.value?.error) {
      throw new Error(`WebDriver ${method} ${url}: ${answer.value?.error}: ${answer.value?.message}`);
    }
    return answer.value;
  }

  static async start(base, capabilities) {
    const value = await WebDriverSession.request(`${base}/session`, 'POST', {
      capabilities: { alwaysMatch: capabilities },
    });
    return new WebDriverSession(base, value.sessionId);
  }

  command(method, path, body) {
    return WebDriverSession.request(`${this.base}/session/${this.id}${path}`, method, body);
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  // A new tab or window, made the current one in place of the one before, which closes.
  async replaceWindow() {
    const { handle } = await this.command('POST', '/window/new', { type: 'window' });
    await this.command('DELETE', '/window');
    await this.command('POST', '/window', { handle });
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  title() {
    return this.command('GET', '/title');
  }

  // The element the CSS selector finds first, as WebDriver refers to it.
  async findElement(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  // Types text into the element; into a file input, the text is the path of its file.
  sendKeysTo(element, text) {
    return this.command('POST', `/element/${element}/value`, { text });
  }

  // Runs an asynchronous script body that calls its last argument with the result.
  executeAsync(script, args) {
    return this.command('POST', '/execute/async', { script, args });
  }

  // One action sequence of one input source.
  perform(source) {
    return this.command('POST', '/actions', { actions: [source] });
  }

  keys(actions) {
    return this.perform({ type: 'key', id: 'keyboard', actions });
  }

  pointerClick(x, y) {
    return this.perform({
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
      ],
    });
  }

  end() {
    return this.command('DELETE', '');
  }
}
