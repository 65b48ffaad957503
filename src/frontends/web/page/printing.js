// What the page does with a chart that printed: its sheets as djiprint draws them (the same
// printer interpreters and sheet painting, tools/webtools), with the browser's print dialog
// for them, a PDF download (djiprint's plain PDF) and the raw printer stream. `bytes` is the
// chart's printer stream, from its first byte to the reset after its last sheet; `index`
// counts the charts printed since the page was opened, from 0.
import { djitools } from './djitools-module.js';
import { offerDownload } from './download.js';

// Pixels an inch of the sheets' pictures: sharp enough to print, small enough to keep.
const kDpi = 150;
// Sheets of one chart drawn on the page; the PDF holds them all.
const kShownSheets = 40;
const kSheetWidth = 8.5;
const kSheetHeight = 11;

const area = document.getElementById('print-area');

function button(text, id, onClick) {
  const made = Object.assign(document.createElement('button'), { type: 'button', id, textContent: text });
  made.addEventListener('click', onClick);
  return made;
}

// One sheet from the painted numbers at `at` (web_tools.cpp says their order); where the
// next sheet's numbers begin.
function drawSheet(canvas, painted, at) {
  const rects = painted[at];
  const chars = painted[at + 1];
  let next = at + 2;
  if (canvas) {
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#000';
    context.beginPath();
    for (let r = 0; r < rects; r += 1, next += 4) {
      const [left, top, right, bottom] = painted.subarray(next, next + 4);
      context.rect(left * kDpi, top * kDpi, (right - left) * kDpi, (bottom - top) * kDpi);
    }
    context.fill();
    // Type squeezed so that its advance is the cell's width, as djiprint's is.
    const advance = new Map();
    for (let c = 0; c < chars; c += 1, next += 5) {
      const [codePoint, x, baseline, size, width] = painted.subarray(next, next + 5);
      const pixels = size * kDpi;
      context.font = `${pixels}px monospace`;
      if (!advance.has(pixels)) advance.set(pixels, context.measureText('M').width);
      context.setTransform(width * kDpi / advance.get(pixels), 0, 0, 1, x * kDpi, baseline * kDpi);
      context.fillText(String.fromCodePoint(codePoint), 0, 0);
      context.setTransform(1, 0, 0, 1, 0, 0);
    }
  } else {
    next += rects * 4 + chars * 5;
  }
  return next;
}

function printOnly(section) {
  area.classList.add('choosing');
  section.classList.add('to-print');
  window.addEventListener('afterprint', () => {
    area.classList.remove('choosing');
    section.classList.remove('to-print');
  }, { once: true });
  window.print();
}

async function showSheets(bytes, index, section, heading, messages) {
  const tools = await djitools();
  const stream = tools._malloc(Math.max(bytes.length, 1));
  tools.HEAPU8.set(bytes, stream);
  const count = tools._djitools_print(stream, bytes.length);
  tools._free(stream);
  const said = tools.UTF8ToString(tools._djitools_print_messages()).trim();
  const painted = new Float64Array(tools.HEAPF64.buffer, tools._djitools_painted(),
    tools._djitools_painted_size()).slice();
  const pdf = new Uint8Array(tools.HEAPU8.buffer, tools._djitools_pdf(), tools._djitools_pdf_size()).slice();
  const sheets = Math.max(count, 0);
  const shown = Math.min(sheets, kShownSheets);
  heading.textContent = `Chart ${index + 1} printed: ${sheets === 1 ? '1 sheet' : `${sheets} sheets`}` +
    (shown < sheets ? ` (the first ${shown} shown; the PDF holds them all)` : '');
  messages.textContent = said;
  messages.hidden = said === '';
  const strip = Object.assign(document.createElement('div'), { className: 'sheets' });
  let at = 0;
  for (let s = 0; s < sheets; s += 1) {
    let canvas = null;
    if (s < shown) {
      canvas = Object.assign(document.createElement('canvas'), { className: 'sheet',
        width: kSheetWidth * kDpi, height: kSheetHeight * kDpi });
      canvas.setAttribute('aria-label', `chart ${index + 1}, sheet ${s + 1}`);
      canvas.addEventListener('click', () => canvas.classList.toggle('enlarged'));
      strip.append(canvas);
    }
    at = drawSheet(canvas, painted, at);
  }
  section.append(strip);
  const controls = section.querySelector('.chart-controls');
  if (sheets > 0) {
    controls.prepend(button('Print', `print-button-${index}`, () => printOnly(section)),
      button('PDF', `pdf-button-${index}`,
        () => offerDownload(pdf, 'application/pdf', `djichart-chart-${index + 1}.pdf`)));
  }
  const detail = { index, sheets, pdf, messages: said };
  if (window.djichart) {
    (window.djichart.sheets ||= [])[index] = detail;
    window.djichart.dispatchEvent(new CustomEvent('sheets', { detail }));
  }
}

export function chartPrinted(bytes, index) {
  const section = Object.assign(document.createElement('section'), { className: 'chart',
    id: `chart-${index}` });
  const heading = Object.assign(document.createElement('h2'), {
    textContent: `Chart ${index + 1} printed: drawing its sheets ...` });
  const messages = Object.assign(document.createElement('pre'), { className: 'chart-messages',
    hidden: true });
  const controls = Object.assign(document.createElement('div'), { className: 'chart-controls' });
  controls.append(button('Printer stream (.prn)', `prn-button-${index}`,
    () => offerDownload(bytes, 'application/octet-stream', `djichart-chart-${index + 1}.prn`)));
  section.append(heading, controls, messages);
  area.prepend(section);
  showSheets(bytes, index, section, heading, messages).catch((e) => {
    heading.textContent = `Chart ${index + 1} printed; its sheets cannot be shown: ${e.message || e}`;
  });
}
