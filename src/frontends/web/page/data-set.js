// The price files the program starts on: the set the user imported from a CSV, kept in the
// browser's storage (IndexedDB), else the synthetic sample, fetched from the site. The
// import is djidata's own (tools/webtools): the same rules, messages and seven files.
import { djitools } from './djitools-module.js';

export const kPriceFileNames = ['TRNDHIST.DAT', 'TRH001.DAT', 'TRH002.DAT', 'TRH003.DAT',
  'TRH004.DAT', 'TRH005.DAT', 'TRH006.DAT'];
// Where the import writes the set in the tools module's files; its messages name it so.
const kSetFolder = "the browser's storage";

const area = document.getElementById('import-area');
const note = document.getElementById('data-note');

// The imported set in IndexedDB: { files: [{ name, bytes }], csv, summary, imported }.
function storage(mode, use) {
  return new Promise((resolve, reject) => {
    const opened = indexedDB.open('djichart', 1);
    opened.onupgradeneeded = () => opened.result.createObjectStore('sets');
    opened.onerror = () => reject(opened.error);
    opened.onsuccess = () => {
      const database = opened.result;
      const transaction = database.transaction('sets', mode);
      const request = use(transaction.objectStore('sets'));
      transaction.oncomplete = () => { database.close(); resolve(request.result); };
      transaction.onerror = () => { database.close(); reject(transaction.error); };
    };
  });
}
const storedSet = () => storage('readonly', (sets) => sets.get('imported'));
const storeSet = (set) => storage('readwrite', (sets) => sets.put(set, 'imported'));
const forgetSet = () => storage('readwrite', (sets) => sets.delete('imported'));

function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

const fileInput = element('input', { type: 'file', id: 'import-file', accept: '.csv,.txt,text/csv' });
const importButton = element('button', { type: 'button', id: 'import-button',
  textContent: 'Import CSV' });
const sampleButton = element('button', { type: 'button', id: 'sample-button',
  textContent: 'Use the sample', hidden: true });
const columnInputs = Object.fromEntries(['date', 'close', 'high', 'low'].map((name) => [name,
  element('input', { type: 'text', id: `import-${name}`, size: 10, placeholder: 'from header' })]));
const columns = element('details', { id: 'import-columns' }, [
  element('summary', { textContent: 'Columns' }),
  ...Object.entries(columnInputs).map(([name, input]) =>
    element('label', {}, [`${name} `, input])),
]);
const summary = element('p', { id: 'import-summary' });
const messages = element('pre', { id: 'import-messages', hidden: true });
fileInput.hidden = true;
area.append(element('div', { className: 'import-controls' },
  [importButton, fileInput, sampleButton, columns]), summary, messages);

function say(text) {
  summary.textContent = text;
}

// What window.djichart tells of the import (README.md): events 'imported' and 'importfailed'.
function tell(type, detail) {
  if (window.djichart) window.djichart.dispatchEvent(new CustomEvent(type, { detail }));
}

// A CSV's name as the messages show it: the file's own name, which cannot hold a folder.
function csvName(name) {
  const plain = name.replace(/[/\\]/g, '_');
  return plain && plain !== kSetFolder && plain !== '.' && plain !== '..' ? plain : 'prices.csv';
}

async function importCsv(file) {
  messages.hidden = true;
  say(`Importing ${file.name} ...`);
  try {
    const [bytes, tools] = await Promise.all([file.arrayBuffer(), djitools()]);
    const name = csvName(file.name);
    tools.FS.writeFile(name, new Uint8Array(bytes));
    const status = tools.ccall('djitools_import', 'number', Array(6).fill('string'),
      [name, kSetFolder, ...Object.values(columnInputs).map((input) => input.value.trim())]);
    tools.FS.unlink(name);
    const output = tools.UTF8ToString(tools._djitools_import_output()).trim();
    const errors = tools.UTF8ToString(tools._djitools_import_errors()).trim();
    if (status !== 0) {
      say(`${file.name} was not imported; the prices in use stay as they were.`);
      messages.textContent = errors;
      messages.hidden = false;
      tell('importfailed', errors);
      return;
    }
    const files = kPriceFileNames.map((n) => ({ name: n, bytes: tools.FS.readFile(`/${kSetFolder}/${n}`) }));
    await storeSet({ files, csv: file.name, summary: output, imported: new Date().toISOString() });
    say(`${output} djichart starts again on these prices.`);
    tell('imported', { files, summary: output });
    // The program reads its files once, at its start: a new start is what charts the new set.
    location.reload();
  } catch (e) {
    say(`${file.name} was not imported: ${e.message || e}`);
    tell('importfailed', String(e.message || e));
  }
}

importButton.addEventListener('click', () => fileInput.click());
fileInput.addEventListener('change', () => {
  if (fileInput.files.length > 0) importCsv(fileInput.files[0]);
  fileInput.value = '';
});
sampleButton.addEventListener('click', async () => {
  await forgetSet();
  location.reload();
});

// A file dropped anywhere on the page is imported.
const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
document.addEventListener('dragover', (event) => {
  if (!carriesFiles(event)) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  area.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) area.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
  if (!carriesFiles(event)) return;
  event.preventDefault();
  area.classList.remove('dropping');
  if (event.dataTransfer.files.length > 0) importCsv(event.dataTransfer.files[0]);
});

async function sampleSet() {
  const files = await Promise.all(kPriceFileNames.map(async (name) => {
    const response = await fetch(`sample/${name}`);
    if (!response.ok) throw new Error(`sample/${name}: ${response.status} ${response.statusText}`);
    return { name, bytes: new Uint8Array(await response.arrayBuffer()) };
  }));
  return { files, synthetic: true };
}

// The seven files by name (TRNDHIST.DAT, TRH001.DAT ... TRH006.DAT) and whether they are the
// synthetic sample; also window.djichart.dataSet.
export async function loadDataSet() {
  let imported = null;
  try {
    imported = await storedSet();
  } catch (e) {
    say(`The browser keeps no imported prices here (${e.message || e}); the sample is in use.`);
  }
  let set;
  if (imported) {
    set = { files: imported.files, synthetic: false, csv: imported.csv };
    note.textContent = `Prices: your own, imported from ${imported.csv} on ` +
      `${imported.imported.slice(0, 10)}. The charts' titles still name the index "DJI".`;
    say(imported.summary);
    sampleButton.hidden = false;
  } else {
    set = await sampleSet();
  }
  if (window.djichart) window.djichart.dataSet = set;
  return set;
}
