// The page's side of the boundary with the program (src/frontends/web/web_page.h): the
// object `page` whose methods the program calls, the canvas, the keys and clicks, sound,
// full screen, PNG downloads and the printed bytes. window.djichart tells tests and the other
// modules of the page what happened (see README.md).
import createDjichart from './djichart.js';
import { loadDataSet } from './data-set.js';
import { chartPrinted } from './printing.js';
import { offerDownload } from './download.js';

const area = document.getElementById('screen-area');
const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const context = canvas.getContext('2d', { alpha: false });
// The picture at its own size, and enlarged by whole numbers before it is smoothed.
const picture = document.createElement('canvas');
const pictureContext = picture.getContext('2d', { alpha: false });
const enlarged = document.createElement('canvas');
const enlargedContext = enlarged.getContext('2d', { alpha: false });

// The kinds of event the program takes (page::Event::Kind).
const Kind = { key: 1, click: 2, keyHelp: 3, screenshot: 4, expose: 5 };

// What the page reports: an EventTarget with the events 'status' (detail: the title),
// 'chartprinted' (detail: { bytes, index }), 'screenshot' (detail: { name, bytes }), 'ended'
// (detail: the failure, '' after Exit), 'firstframe' and 'wait' (the program has begun to wait
// for a key or a click).
class Djichart extends EventTarget {
  constructor() {
    super();
    this.status = '';
    this.printed = [];      // every piece of printer bytes, in order
    this.charts = [];       // one Uint8Array a chart that printed
    this.screenshots = [];  // { name, bytes } of each F12
    this.ended = null;      // why the program ended, once it has
    this.firstFrame_ms = null;  // performance.now() when the first picture was shown
    this.frames = 0;
    this.waits = 0;         // how many times the program has begun to wait for a key or a click
    this.waiting = false;   // from then until it takes one
    this.calibrating = false;  // while the start-up calibration counts
    this.placement = null;  // the picture's box in the canvas: { x, y, boxWidth, boxHeight }
  }
  // The whole printer stream so far.
  printedBytes() { return concatenated(this.printed); }
  // The picture last shown, at its own size (640 x 400 text, 640 x 480 graphics).
  pictureData() { return pictureContext.getImageData(0, 0, picture.width, picture.height); }
  // Queues a key as if typed: `key` as KeyboardEvent.key names it.
  type(key, { shift = false, ctrl = false, alt = false } = {}) {
    queue({ kind: Kind.key, key, shift, ctrl, alt });
  }
}
const djichart = new Djichart();
window.djichart = djichart;

function concatenated(pieces) {
  const all = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of pieces) { all.set(p, at); at += p.length; }
  return all;
}

// Events wait here until the program takes them.
const events = [];
let wake = null;
function queue(event) {
  events.push(event);
  if (wake) { const w = wake; wake = null; w(); }
}

// One turn of the browser's event loop, without the clamping of a timer.
const channel = new MessageChannel();
const yielded = [];
channel.port1.onmessage = () => yielded.shift()();

let audio = null;
function startAudio() {
  try {
    if (!audio) {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (AudioContextClass) audio = new AudioContextClass();
    }
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  } catch (e) {
    audio = null;  // no sound on this page: tones stay silent
  }
}

let printedSinceChart = 0;

const page = {
  takeEvent() { return events.shift(); },
  waiting(waiting) {
    djichart.waiting = waiting;
    if (!waiting) return;
    djichart.waits += 1;
    djichart.dispatchEvent(new Event('wait'));
  },
  waitForEvent(timeout_ms) {
    if (events.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(() => { wake = null; resolve(); }, timeout_ms);
      wake = () => { clearTimeout(timer); resolve(); };
    });
  },
  yieldToBrowser() {
    return new Promise((resolve) => { yielded.push(resolve); channel.port2.postMessage(0); });
  },
  canvasSize() { return { width: canvas.width, height: canvas.height }; },
  show(rgba, width, height, p) {
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    pictureContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (enlarged.width !== p.prescaleWidth || enlarged.height !== p.prescaleHeight) {
      enlarged.width = p.prescaleWidth;
      enlarged.height = p.prescaleHeight;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(picture, 0, 0, p.prescaleWidth, p.prescaleHeight);
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.imageSmoothingEnabled = true;
    context.drawImage(enlarged, p.x, p.y, p.boxWidth, p.boxHeight);
    djichart.placement = { x: p.x, y: p.y, boxWidth: p.boxWidth, boxHeight: p.boxHeight };
    djichart.frames += 1;
    if (djichart.firstFrame_ms === null) {
      djichart.firstFrame_ms = performance.now();
      djichart.dispatchEvent(new Event('firstframe'));
    }
  },
  setTitle(title) {
    document.title = title;
    statusLine.textContent = title;
    djichart.status = title;
    djichart.dispatchEvent(new CustomEvent('status', { detail: title }));
  },
  tone(hertz, length_ms) {
    if (audio && audio.state === 'running' && hertz > 0 && length_ms > 0) {
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = hertz;
      gain.gain.value = 0.1;
      oscillator.connect(gain).connect(audio.destination);
      const start = audio.currentTime;
      oscillator.start(start);
      oscillator.stop(start + length_ms / 1000);
    }
    return new Promise((resolve) => setTimeout(resolve, length_ms));
  },
  offerPng(indices, width, height, palette) {
    const name = screenshotName(new Date());
    pngFile(indices, width, height, palette).then((bytes) => {
      djichart.screenshots.push({ name, bytes });
      djichart.dispatchEvent(new CustomEvent('screenshot', { detail: { name, bytes } }));
      offerDownload(bytes, 'image/png', name);
    });
    return name;
  },
  printed(bytes) {
    djichart.printed.push(bytes);
    printedSinceChart += 1;
  },
  chartPrinted() {
    const bytes = concatenated(djichart.printed.slice(djichart.printed.length - printedSinceChart));
    printedSinceChart = 0;
    const index = djichart.charts.length;
    djichart.charts.push(bytes);
    djichart.dispatchEvent(new CustomEvent('chartprinted', { detail: { bytes, index } }));
    chartPrinted(bytes, index);
  },
  ended(failure) {
    djichart.ended = failure;
    statusLine.textContent = failure
      ? `djichart stopped: ${failure}`
      : 'djichart has ended (Exit). Reload the page to start it again.';
    djichart.dispatchEvent(new CustomEvent('ended', { detail: failure }));
  },
};

// djichart-YYYYMMDD-HHMMSS.png in local time, as the window names its screenshots.
function screenshotName(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `djichart-${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
    `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}.png`;
}

// An indexed-colour PNG as the snapshots are: 8 bits a pixel, the palette of the picture.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function chunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  out.set(new TextEncoder().encode(type), 4);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}
// zlib's stream of `raw`: compressed where the browser has CompressionStream, else in stored
// blocks, which every reader takes.
async function zlibStream(raw) {
  if (typeof CompressionStream !== 'undefined') {
    const stream = new Blob([raw]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  const blocks = [];
  for (let at = 0; at < raw.length || at === 0; at += 65535) {
    const piece = raw.subarray(at, Math.min(at + 65535, raw.length));
    const head = new Uint8Array(5);
    head[0] = at + 65535 >= raw.length ? 1 : 0;
    new DataView(head.buffer).setUint16(1, piece.length, true);
    new DataView(head.buffer).setUint16(3, ~piece.length & 0xFFFF, true);
    blocks.push(head, piece);
    if (raw.length === 0) break;
  }
  let a = 1; let b = 0;
  for (const byte of raw) { a = (a + byte) % 65521; b = (b + a) % 65521; }
  const adler = new Uint8Array(4);
  new DataView(adler.buffer).setUint32(0, ((b << 16) | a) >>> 0);
  return concatenated([new Uint8Array([0x78, 0x01]), ...blocks, adler]);
}
async function pngFile(indices, width, height, palette) {
  const raw = new Uint8Array((width + 1) * height);  // each row: filter 0, then its indices
  for (let y = 0; y < height; y += 1) {
    raw.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  }
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette, deflate, no filter choice, no interlace
  return concatenated([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('PLTE', palette), chunk('IDAT', await zlibStream(raw)), chunk('IEND', new Uint8Array())]);
}

// The canvas has as many pixels as the screen shows it in, also on high-density screens.
function resizeCanvas(width, height) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    queue({ kind: Kind.expose });
  }
}
new ResizeObserver((entries) => {
  const entry = entries[entries.length - 1];
  const ratio = window.devicePixelRatio || 1;
  const width = Math.round(entry.contentRect.width * ratio);
  const height = Math.round(entry.contentRect.height * ratio);
  // The device's own count where it has one, exact where the CSS size times the ratio
  // rounds; some engines give the CSS size there under an emulated ratio.
  const device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
  if (device && Math.abs(device.inlineSize - width) <= 1 && Math.abs(device.blockSize - height) <= 1) {
    resizeCanvas(device.inlineSize, device.blockSize);
  } else {
    resizeCanvas(width, height);
  }
}).observe(canvas);

function toggleFullScreen() {
  if (document.fullscreenElement || document.webkitFullscreenElement) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
  } else {
    const enter = area.requestFullscreen || area.webkitRequestFullscreen;
    const entered = enter.call(area);
    if (entered && entered.catch) entered.catch(() => {});
  }
  canvas.focus();
}

// Keys go to the program unless another control of the page has the focus.
function keysForProgram(target) {
  return target === document.body || target === canvas || target === document.documentElement;
}
document.addEventListener('keydown', (event) => {
  if (!keysForProgram(event.target)) return;
  startAudio();
  // The page's own keys, which never reach the program.
  if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
    return;
  }
  if (event.key === 'F12' || event.key === 'F1') {
    event.preventDefault();
    if (!event.repeat) queue({ kind: event.key === 'F1' ? Kind.keyHelp : Kind.screenshot });
    return;
  }
  // Browser shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's; the program ignores them.
  if (!event.ctrlKey && !event.metaKey) event.preventDefault();
  // WebKitGTK names Tab with Shift so; its code still says which key it is.
  const key = event.key === 'Unidentified' ? event.code : event.key;
  queue({ kind: Kind.key, key, shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey });
});
canvas.addEventListener('pointerdown', (event) => {
  startAudio();
  canvas.focus();
  if (event.button !== 0) return;
  const box = canvas.getBoundingClientRect();
  queue({ kind: Kind.click,
    x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
    y: Math.floor((event.clientY - box.top) * canvas.height / box.height) });
});
document.getElementById('keys-button').addEventListener('click', () => {
  startAudio();
  queue({ kind: Kind.keyHelp });
  canvas.focus();
});
document.getElementById('fullscreen-button').addEventListener('click', toggleFullScreen);
document.getElementById('screenshot-button').addEventListener('click', () => {
  queue({ kind: Kind.screenshot });
  canvas.focus();
});

async function start() {
  canvas.focus();
  let dataSet;
  try {
    dataSet = await loadDataSet();
  } catch (e) {
    page.ended(`cannot load the price files: ${e.message}`);
    return;
  }
  const config = {
    page,
    preRun: [() => {
      config.FS.mkdir('/data');
      for (const { name, bytes } of dataSet.files) config.FS.writeFile(`/data/${name}`, bytes);
    }],
    calibrationCounting: (counting) => { djichart.calibrating = counting; },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  await createDjichart(config);
}
start();
