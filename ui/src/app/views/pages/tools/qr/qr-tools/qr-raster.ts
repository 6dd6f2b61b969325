// Drawing a QR symbol's modules as a 256 × 256 image: a quiet zone of 2 modules on every side, and each
// pixel taking the colour of the module under it at a scale of 256 / (modules + 4) pixels per module.

export const QR_IMAGE_SIZE = 256;
export const QR_QUIET_ZONE = 2;
/** Dark modules and light modules (and the quiet zone), as RGB. */
export const QR_DARK: readonly [number, number, number] = [0x1e, 0x1e, 0x2e];
export const QR_LIGHT: readonly [number, number, number] = [0xff, 0xff, 0xff];

/** The modules of a symbol: `size` per side, `dark(row, column)`. */
export interface QrModules {
  size: number;
  dark(row: number, column: number): boolean;
}

/**
 * One byte per pixel, row by row: 1 for a dark module, 0 for light. Integer arithmetic only: the module
 * under pixel x is floor(x * (N + 4) / 256) - 2, which is floor(x / scale) - 2 without the rounding of a
 * fractional scale.
 */
export function rasterize(modules: QrModules, size = QR_IMAGE_SIZE): Uint8Array {
  const span = modules.size + 2 * QR_QUIET_ZONE;
  const moduleAt = new Int32Array(size);
  for (let p = 0; p < size; p++) moduleAt[p] = Math.floor((p * span) / size) - QR_QUIET_ZONE;
  const pixels = new Uint8Array(size * size);
  for (let y = 0; y < size; y++) {
    const row = moduleAt[y];
    if (row < 0 || row >= modules.size) continue;
    for (let x = 0; x < size; x++) {
      const column = moduleAt[x];
      if (column >= 0 && column < modules.size && modules.dark(row, column))
        pixels[y * size + x] = 1;
    }
  }
  return pixels;
}

/** The pixels as opaque RGBA, the form image decoders take. */
export function toRgba(pixels: Uint8Array): Uint8ClampedArray {
  const rgba = new Uint8ClampedArray(pixels.length * 4);
  pixels.forEach((dark, i) => {
    const [r, g, b] = dark ? QR_DARK : QR_LIGHT;
    rgba.set([r, g, b, 255], i * 4);
  });
  return rgba;
}
