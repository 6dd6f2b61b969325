// Splitting a text into numeric, alphanumeric and byte segments of the least total bit length, and the
// smallest QR Code version (at error-correction level M) that holds them. The encoder's own splitting is
// not always minimal, so it is handed these segments.

export type SegmentMode = 'numeric' | 'alphanumeric' | 'byte';

export interface Segment {
  mode: SegmentMode;
  /** The characters of the segment; a byte segment carries their UTF-8 bytes. */
  data: string;
}

export interface SymbolPlan {
  version: number;
  segments: Segment[];
  /**
   * Whether the symbol starts with the ECI header that marks its bytes as UTF-8: readers take bytes
   * without it as ISO-8859-1 (or guess), which reads any text beyond ASCII wrongly.
   */
  utf8Eci: boolean;
  /** Bits of the ECI header and the segments (mode indicators, counts and data), without terminator and padding. */
  bits: number;
}

/** The ECI assignment number of UTF-8. */
export const UTF8_ECI = 26;
/** The ECI header: mode indicator 0111 and the assignment number in one byte (numbers below 128). */
export const ECI_HEADER_BITS = 12;

/** True when `text` holds a character beyond ASCII, whose UTF-8 bytes need the ECI header to read right. */
export function needsUtf8Eci(text: string): boolean {
  return /[^\x00-\x7f]/.test(text);
}

/** Data codewords of versions 1 to 40 at level M (index 0 is version 1). */
export const DATA_CODEWORDS_M: readonly number[] = [
  16, 28, 44, 64, 86, 108, 124, 154, 182, 216, 254, 290, 334, 365, 415, 453, 507, 563, 627, 669,
  714, 782, 860, 914, 1000, 1062, 1128, 1193, 1267, 1373, 1455, 1541, 1631, 1725, 1812, 1914, 1992,
  2102, 2216, 2334,
];

/** What a version-40 symbol at level M holds, by the kind of text. */
export const MAX_BYTES_M = 2331;
export const MAX_ALPHANUMERIC_M = 3391;
export const MAX_DIGITS_M = 5596;

const MODES: readonly SegmentMode[] = ['numeric', 'alphanumeric', 'byte'];
const ALPHANUMERIC = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:';

// Bits of the character count indicator, by version group (1-9, 10-26, 27-40).
const COUNT_BITS: Record<SegmentMode, readonly number[]> = {
  numeric: [10, 12, 14],
  alphanumeric: [9, 11, 13],
  byte: [8, 16, 16],
};

/** The group of versions that share the lengths of the character count indicators. */
export function versionGroup(version: number): 0 | 1 | 2 {
  return version < 10 ? 0 : version < 27 ? 1 : 2;
}

const encoder = new TextEncoder();

function utf8Length(ch: string): number {
  const code = ch.codePointAt(0)!;
  if (code < 0x80) return 1;
  if (code < 0x800) return 2;
  // A lone surrogate is written as U+FFFD, three bytes, like any other character below U+10000.
  return code < 0x10000 ? 3 : 4;
}

/**
 * The bits that one more character adds to a segment of `mode` holding `count` characters: digits go
 * three to 10 bits (4 and 7 for a rest of one or two), letters two to 11 (6 for a single one).
 */
function charBits(mode: SegmentMode, ch: string, count: number): number {
  if (mode === 'numeric') return count % 3 === 0 ? 4 : 3;
  if (mode === 'alphanumeric') return count % 2 === 0 ? 6 : 5;
  return 8 * utf8Length(ch);
}

function allows(mode: SegmentMode, ch: string): boolean {
  if (mode === 'numeric') return ch >= '0' && ch <= '9';
  if (mode === 'alphanumeric') return ch.length === 1 && ALPHANUMERIC.includes(ch);
  return true;
}

/** Bits of one segment of `mode` holding `chars` (its indicators included) in a version of `group`. */
export function segmentBits(mode: SegmentMode, chars: readonly string[], group: 0 | 1 | 2): number {
  let bits = 4 + COUNT_BITS[mode][group];
  chars.forEach((ch, i) => (bits += charBits(mode, ch, i)));
  return bits;
}

/**
 * The segments of least total length for `text` in a version of `group`. A dynamic programme over the
 * characters whose state is the mode of the open segment and its length modulo 6 (what decides the next
 * character's cost in numeric and alphanumeric mode), so the result is exact, not a heuristic.
 */
export function minimalSegments(
  text: string,
  group: 0 | 1 | 2,
): { segments: Segment[]; bits: number } {
  const chars = Array.from(text);
  const n = chars.length;
  if (n === 0) return { segments: [], bits: 0 };
  // States: mode index * 6 + (count of the open segment mod 6).
  const STATES = MODES.length * 6;
  const INF = Number.POSITIVE_INFINITY;
  let cost = new Array<number>(STATES).fill(INF);
  // back[i][state] = previous state and whether character i opened a new segment.
  const back: Int16Array[] = [];
  for (let i = 0; i < n; i++) {
    const ch = chars[i];
    const next = new Array<number>(STATES).fill(INF);
    const from = new Int16Array(STATES).fill(-1);
    const best = i === 0 ? 0 : Math.min(...cost);
    const bestState = i === 0 ? -1 : cost.indexOf(best);
    MODES.forEach((mode, m) => {
      if (!allows(mode, ch)) return;
      // Open a new segment with this character.
      const opened = best + 4 + COUNT_BITS[mode][group] + charBits(mode, ch, 0);
      const openState = m * 6 + 1;
      if (opened < next[openState]) {
        next[openState] = opened;
        from[openState] = bestState === -1 ? STATES : STATES + 1 + bestState;
      }
      // Or extend the open segment of the same mode.
      if (i === 0) return;
      for (let r = 0; r < 6; r++) {
        const prev = cost[m * 6 + r];
        if (prev === INF) continue;
        const extended = prev + charBits(mode, ch, r);
        const state = m * 6 + ((r + 1) % 6);
        if (extended < next[state]) {
          next[state] = extended;
          from[state] = m * 6 + r;
        }
      }
    });
    back.push(from);
    cost = next;
  }
  // Walk back from the best final state, collecting segment starts.
  let bits = Math.min(...cost);
  let state = cost.indexOf(bits);
  const modes: SegmentMode[] = new Array(n);
  const starts: boolean[] = new Array(n).fill(false);
  for (let i = n - 1; i >= 0; i--) {
    modes[i] = MODES[Math.floor(state / 6)];
    const from = back[i][state];
    if (from >= STATES) {
      starts[i] = true;
      state = from - STATES - 1;
    } else {
      state = from;
    }
  }
  const segments: Segment[] = [];
  for (let i = 0; i < n; i++) {
    if (starts[i]) segments.push({ mode: modes[i], data: chars[i] });
    else segments[segments.length - 1].data += chars[i];
  }
  return { segments, bits };
}

/**
 * The smallest version at level M that holds `text` and its segments for that version, or undefined
 * when even version 40 is too small.
 */
export function planSymbol(text: string): SymbolPlan | undefined {
  // No character takes fewer than 10/3 bits, so a longer text cannot fit whatever its segments.
  if (text.length > 2 * MAX_DIGITS_M || Array.from(text).length > MAX_DIGITS_M) return undefined;
  const utf8Eci = needsUtf8Eci(text);
  const header = utf8Eci ? ECI_HEADER_BITS : 0;
  const byGroup = ([0, 1, 2] as const).map((group) => minimalSegments(text, group));
  for (let version = 1; version <= 40; version++) {
    const { segments, bits } = byGroup[versionGroup(version)];
    if (header + bits <= DATA_CODEWORDS_M[version - 1] * 8)
      return { version, segments, utf8Eci, bits: header + bits };
  }
  return undefined;
}

/** The UTF-8 length of `text`, as the size the user is told when it does not fit. */
export function byteLength(text: string): number {
  return encoder.encode(text).length;
}
