// Reads back the PNG files the tools write (8-bit or less, palette or grey, no interlace) into RGBA
// pixels, so tests can look at the image a user gets rather than at the steps that made it.
import { inflateSync } from 'node:zlib';

export interface DecodedPng {
  width: number;
  height: number;
  rgba: Uint8ClampedArray;
}

export function readPng(bytes: Uint8Array): DecodedPng {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 8;
  let width = 0;
  let height = 0;
  let depth = 0;
  let colorType = 0;
  let palette: Uint8Array = new Uint8Array(0);
  const data: Uint8Array[] = [];
  while (at < bytes.length) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = view.getUint32(at + 8);
      height = view.getUint32(at + 12);
      depth = body[8];
      colorType = body[9];
    } else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  if (colorType !== 3 && colorType !== 0) throw new Error(`colour type ${colorType} not read here`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * depth) / 8) + 1;
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) {
    if (raw[y * stride] !== 0) throw new Error('only unfiltered rows are read here');
    for (let x = 0; x < width; x++) {
      const bit = x * depth;
      const byte = raw[y * stride + 1 + (bit >> 3)];
      const value = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
      const rgb =
        colorType === 3
          ? palette.subarray(value * 3, value * 3 + 3)
          : [0, 0, 0].map(() => Math.round((value * 255) / ((1 << depth) - 1)));
      rgba.set([rgb[0], rgb[1], rgb[2], 255], (y * width + x) * 4);
    }
  }
  return { width, height, rgba };
}
