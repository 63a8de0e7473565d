// The pictures the browser tests compare: the desktop's PPM files, the ball's BMP, Chromium's PNG screenshots, and where the balls stand in a picture.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export const WIDTH = 640;
export const HEIGHT = 480;

// A picture as RGBA bytes, four a pixel, rows top down.
export class Picture {
  constructor(width, height, rgba) {
    this.width = width;
    this.height = height;
    this.rgba = rgba;
  }

  rgb(x, y) {
    const i = (y * this.width + x) * 4;
    return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
  }

  // The pixels that differ from another picture of the same size, with the
  // first of them, or null when all are the same (alpha included).
  difference(other) {
    if (other.width !== this.width || other.height !== this.height)
      return { count: Infinity, first: `size ${other.width}x${other.height} against ${this.width}x${this.height}` };
    let count = 0, first = null;
    for (let i = 0; i < this.rgba.length; i += 4) {
      if (this.rgba[i] !== other.rgba[i] || this.rgba[i + 1] !== other.rgba[i + 1] ||
          this.rgba[i + 2] !== other.rgba[i + 2] || this.rgba[i + 3] !== other.rgba[i + 3]) {
        if (count++ === 0) {
          const p = i / 4;
          first = `(${p % this.width}, ${Math.floor(p / this.width)}): ${other.rgba.subarray(i, i + 4)} against ${this.rgba.subarray(i, i + 4)}`;
        }
      }
    }
    return count ? { count, first } : null;
  }
}

// The desktop replay's PPM (P6, 8 bits a channel).
export function readPpm(path) {
  const bytes = readFileSync(path);
  const head = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 32).toString('latin1'));
  if (!head) throw new Error(`${path} is not a PPM picture`);
  const [width, height] = [Number(head[1]), Number(head[2])];
  const rgb = bytes.subarray(head[0].length);
  const rgba = new Uint8Array(width * height * 4);
  for (let p = 0; p < width * height; p++) {
    rgba.set(rgb.subarray(p * 3, p * 3 + 3), p * 4);
    rgba[p * 4 + 3] = 255;
  }
  return new Picture(width, height, rgba);
}

// An uncompressed 24-bit BMP, rows bottom up in BGR, as the game's ball.bmp.
export function readBmp(path) {
  const bytes = readFileSync(path);
  const offset = bytes.readUInt32LE(10), width = bytes.readInt32LE(18), height = bytes.readInt32LE(22);
  if (bytes.toString('latin1', 0, 2) !== 'BM' || bytes.readUInt16LE(28) !== 24 || bytes.readUInt32LE(30) !== 0)
    throw new Error(`${path} is not an uncompressed 24-bit BMP`);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const s = offset + (height - 1 - y) * stride + x * 3, d = (y * width + x) * 4;
      rgba.set([bytes[s + 2], bytes[s + 1], bytes[s], 255], d);
    }
  return new Picture(width, height, rgba);
}

// Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
export function decodePng(bytes) {
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
  const depth = bytes[24], type = bytes[25];
  if (depth !== 8 || (type !== 2 && type !== 6) || bytes[28] !== 0)
    throw new Error(`a PNG of depth ${depth}, colour type ${type}, interlace ${bytes[28]}`);
  const channels = type === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), name = bytes.toString('latin1', at + 4, at + 8);
    if (name === 'IDAT') chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = new Uint8Array(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let p = 0; p < width * height; p++) {
    rgba.set(rows.subarray(p * channels, p * channels + 3), p * 4);
    rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
  }
  return new Picture(width, height, rgba);
}

// The places on the game's 5-pixel grid where the ball picture is drawn:
// every pixel of it but its transparent (0, 255, 255) ones is there. The
// score lines, drawn over the balls, may hide part of one in the top rows.
export function ballsIn(picture, ball) {
  const shown = [];
  for (let y = 0; y + ball.height <= picture.height; y += 5)
    for (let x = 0; x + ball.width <= picture.width; x += 5) {
      let all = true;
      for (let by = 0; by < ball.height && all; by++)
        for (let bx = 0; bx < ball.width; bx++) {
          const [r, g, b] = ball.rgb(bx, by);
          if (r === 0 && g === 255 && b === 255) continue;
          const [pr, pg, pb] = picture.rgb(x + bx, y + by);
          if (pr !== r || pg !== g || pb !== b) { all = false; break; }
        }
      if (all) shown.push([x, y]);
    }
  return shown;
}
