// Reads PNG files into pixels: the indexed snapshots djichart writes (palette indices are the
// VGA attributes) and the 8-bit RGB and RGBA pictures browsers encode a canvas as.
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filters of each scan line of `stride` bytes; bpp is the bytes of one pixel
// (at least 1).
function unfilter(data, height, stride, bpp) {
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const type = data[y * (stride + 1)];
    const line = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? out[row + x - bpp] : 0;
      const b = y > 0 ? out[row - stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[row - stride + x - bpp] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][type];
      if (predictor === undefined) throw new Error(`PNG: filter type ${type}`);
      out[row + x] = (line[x] + predictor) & 0xff;
    }
  }
  return out;
}

// { width, height, indices (indexed pictures only), palette ([r, g, b] entries), rgba }.
export function decodePng(bytes) {
  bytes = Buffer.from(bytes);
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error('PNG: no signature');
  let header;
  let palette = [];
  const idat = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colorType: body[9],
        interlace: body[12],
      };
    } else if (type === 'PLTE') {
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === 'IDAT') {
      idat.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (!header) throw new Error('PNG: no IHDR');
  const { width, height, depth, colorType, interlace } = header;
  if (interlace !== 0) throw new Error('PNG: interlaced pictures are not read');
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colorType];
  if (channels === undefined || (colorType !== 3 && depth !== 8)) {
    throw new Error(`PNG: colour type ${colorType} at depth ${depth} is not read`);
  }
  const stride = Math.ceil((width * channels * depth) / 8);
  const raw = unfilter(inflateSync(Buffer.concat(idat)), height, stride, Math.max(1, (channels * depth) >> 3));
  const rgba = new Uint8Array(width * height * 4);
  let indices;
  if (colorType === 3) {
    indices = new Uint8Array(width * height);
    const perByte = 8 / depth;
    const mask = (1 << depth) - 1;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const byte = raw[y * stride + Math.floor(x / perByte)];
        const index = (byte >> ((perByte - 1 - (x % perByte)) * depth)) & mask;
        indices[y * width + x] = index;
        const [r, g, b] = palette[index] ?? [0, 0, 0];
        rgba.set([r, g, b, 255], (y * width + x) * 4);
      }
    }
  } else {
    for (let i = 0; i < width * height; i++) {
      const p = raw.subarray(i * channels, (i + 1) * channels);
      const [r, g, b, a] =
        channels >= 3 ? [p[0], p[1], p[2], channels === 4 ? p[3] : 255] : [p[0], p[0], p[0], channels === 2 ? p[1] : 255];
      rgba.set([r, g, b, a], i * 4);
    }
    palette = undefined;
  }
  return { width, height, indices, palette, rgba };
}

// Where two pictures differ: null when they are the same size and every pixel has the same
// colour (and the same palette index where both are indexed), else a sentence naming the first
// difference and how many pixels differ.
export function pictureDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `the picture is ${actual.width} x ${actual.height}, not ${expected.width} x ${expected.height}`;
  }
  const both = actual.indices && expected.indices;
  let first = -1;
  let count = 0;
  for (let i = 0; i < actual.width * actual.height; i++) {
    const same = both
      ? actual.indices[i] === expected.indices[i]
      : [0, 1, 2, 3].every((c) => actual.rgba[i * 4 + c] === expected.rgba[i * 4 + c]);
    if (!same) {
      if (first < 0) first = i;
      count++;
    }
  }
  if (both && count === 0) {
    const used = new Set(expected.indices);
    for (const index of used) {
      if (String(actual.palette[index]) !== String(expected.palette[index])) {
        return `palette entry ${index} is ${actual.palette[index]}, not ${expected.palette[index]}`;
      }
    }
  }
  if (count === 0) return null;
  const x = first % actual.width;
  const y = Math.floor(first / actual.width);
  const show = (p) => (both ? `index ${p.indices[first]}` : `rgba ${p.rgba.subarray(first * 4, first * 4 + 4).join(',')}`);
  return `${count} pixels differ; the first at (${x}, ${y}): ${show(actual)}, not ${show(expected)}`;
}
