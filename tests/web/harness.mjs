// The harness proven on its own fixture page (fixture/): every engine opens it, presses keys,
// clicks, reads canvas pixels, the title and downloads, so a failure of the page's tests is the
// page's, not the plumbing's.
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from './lib/png.mjs';

export const site = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixture');

// The canvas's pixels as the page holds them: { width, height, rgba }.
async function canvasPixels(engine) {
  const { width, height, data } = await engine.evaluate(() => {
    const canvas = document.getElementById('screen');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (const byte of image.data) text += String.fromCharCode(byte);
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, 'base64') };
}

function pixel({ width, rgba }, x, y) {
  return [...rgba.subarray((y * width + x) * 4, (y * width + x) * 4 + 4)];
}

const red = [255, 0, 0, 255];
const green = [0, 255, 0, 255];
const black = [0, 0, 0, 255];

export const tests = [
  {
    name: 'opens the page and reads its title',
    async run(engine, { url }) {
      await engine.open(url);
      await engine.waitFor(() => document.documentElement.dataset.state === 'ready', { what: 'the ready page' });
      assert.equal(await engine.title(), 'fixture - ready');
    },
  },
  {
    name: 'presses named keys, chords and characters in order',
    async run(engine, { url }) {
      await engine.open(url);
      const pressed = ['Enter', 'Tab', 'Shift+Tab', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Backspace', 'Delete', ' ', 'a', 'é', '7'];
      for (const key of pressed) await engine.press(key);
      const keys = await engine.waitFor(
        (count) => {
          const keys = JSON.parse(document.documentElement.dataset.keys ?? '[]');
          return keys.length >= count && keys;
        },
        { what: 'every key', args: [pressed.length] },
      );
      assert.deepEqual(keys, pressed);
      assert.equal(await engine.title(), 'fixture - key 7');
    },
  },
  {
    name: 'reads the canvas pixels and clicks at a place on a scaled canvas',
    async run(engine, { url }) {
      await engine.open(url);
      const before = await canvasPixels(engine);
      assert.equal(before.width, 320);
      assert.deepEqual(pixel(before, 10, 10), red);
      assert.deepEqual(pixel(before, 59, 39), red);
      assert.deepEqual(pixel(before, 60, 40), black);
      // The canvas is shown twice as large: CSS pixel (201, 101) is its pixel (100, 50).
      await engine.clickAt('#screen', 201, 101);
      await engine.waitFor(() => document.documentElement.dataset.click, { what: 'the click' });
      assert.equal(await engine.evaluate(() => document.documentElement.dataset.click), '100,50');
      const after = await canvasPixels(engine);
      assert.deepEqual(pixel(after, 100, 50), green);
      assert.deepEqual(pixel(after, 101, 50), black);
    },
  },
  {
    name: 'reads a download a button saves, byte for byte',
    async run(engine, { url }) {
      await engine.open(url);
      const { name, bytes } = await engine.download(() => engine.click('#save'));
      assert.equal(name, 'bytes.prn');
      assert.deepEqual([...bytes], Array.from({ length: 256 }, (_, i) => i));
    },
  },
  {
    name: 'reads the PNG a key saves as the canvas shows it',
    async run(engine, { url }) {
      await engine.open(url);
      const shown = await canvasPixels(engine);
      const { name, bytes } = await engine.download(() => engine.press('F12'));
      assert.equal(name, 'fixture.png');
      const saved = decodePng(bytes);
      assert.equal(saved.width, shown.width);
      assert.deepEqual(Buffer.from(saved.rgba), shown.rgba);
    },
  },
];
