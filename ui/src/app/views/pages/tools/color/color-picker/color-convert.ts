// One colour in three notations, and the conversions that keep them in step. Rounding is to the nearest
// integer with halves rounded up.

export interface Color {
  /** "#" and six lower-case hexadecimal digits. */
  hex: string;
  r: number;
  g: number;
  b: number;
  /** Degrees, 0 to 360. */
  h: number;
  /** Percent, 0 to 100. */
  s: number;
  l: number;
}

export const INITIAL_COLOR: Color = { hex: '#6366f1', r: 99, g: 102, b: 241, h: 239, s: 84, l: 67 };

const HEX = /^#[0-9a-f]{6}$/i;

/** A typed HEX entry ("#" optional, six digits, either case) as a colour; undefined when it is not one. */
export function parseHex(entry: string): Color | undefined {
  let text = entry.trim();
  if (!text.startsWith('#')) text = `#${text}`;
  return HEX.test(text) ? fromHex(text) : undefined;
}

/** The colour of a valid "#rrggbb" text. */
export function fromHex(hex: string): Color {
  const r = parseInt(hex.slice(1, 3), 16);
  const g = parseInt(hex.slice(3, 5), 16);
  const b = parseInt(hex.slice(5, 7), 16);
  return { hex: hex.toLowerCase(), r, g, b, ...rgbToHsl(r, g, b) };
}

export function fromRgb(r: number, g: number, b: number): Color {
  return { hex: rgbToHex(r, g, b), r, g, b, ...rgbToHsl(r, g, b) };
}

/** The colour of the typed H, S and L, which are kept as typed rather than recomputed from RGB. */
export function fromHsl(h: number, s: number, l: number): Color {
  const { r, g, b } = hslToRgb(h, s, l);
  return { hex: rgbToHex(r, g, b), r, g, b, h, s, l };
}

export function rgbToHex(r: number, g: number, b: number): string {
  return `#${[r, g, b].map((c) => c.toString(16).padStart(2, '0')).join('')}`;
}

export function rgbToHsl(r8: number, g8: number, b8: number): { h: number; s: number; l: number } {
  const r = r8 / 255;
  const g = g8 / 255;
  const b = b8 / 255;
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const l = (max + min) / 2;
  let h = 0;
  let s = 0;
  if (max !== min) {
    const d = max - min;
    s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    if (max === r) h = ((g - b) / d + (g < b ? 6 : 0)) / 6;
    else if (max === g) h = ((b - r) / d + 2) / 6;
    else h = ((r - g) / d + 4) / 6;
  }
  return { h: Math.round(h * 360), s: Math.round(s * 100), l: Math.round(l * 100) };
}

export function hslToRgb(
  hDeg: number,
  sPct: number,
  lPct: number,
): { r: number; g: number; b: number } {
  const h = hDeg / 360;
  const s = sPct / 100;
  const l = lPct / 100;
  if (s === 0) {
    const v = Math.round(l * 255);
    return { r: v, g: v, b: v };
  }
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const p = 2 * l - q;
  const channel = (t: number) => {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1 / 6) return p + (q - p) * 6 * t;
    if (t < 1 / 2) return q;
    if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
    return p;
  };
  return {
    r: Math.round(255 * channel(h + 1 / 3)),
    g: Math.round(255 * channel(h)),
    b: Math.round(255 * channel(h - 1 / 3)),
  };
}

/** The leading integer of a field (0 when it has none), clamped to `0..max`. */
export function fieldValue(text: string | number | null | undefined, max: number): number {
  const n = parseInt(String(text ?? ''), 10);
  return Number.isNaN(n) ? 0 : Math.min(max, Math.max(0, n));
}
