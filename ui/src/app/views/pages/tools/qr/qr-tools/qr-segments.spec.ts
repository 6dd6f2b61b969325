import { Segment, SegmentMode, minimalSegments, planSymbol, segmentBits } from './qr-segments';

const MODES: SegmentMode[] = ['numeric', 'alphanumeric', 'byte'];
const ALPHANUMERIC = /^[0-9A-Z $%*+\-./:]$/;

/** Tries every mode for every character (adjacent characters of one mode forming one segment). */
function exhaustiveBits(text: string, group: 0 | 1 | 2): number {
  const chars = Array.from(text);
  let best = Infinity;
  const modes: SegmentMode[] = [];
  const walk = (i: number) => {
    if (i === chars.length) {
      let bits = 0;
      for (let start = 0; start < chars.length;) {
        let end = start;
        while (end < chars.length && modes[end] === modes[start]) end++;
        bits += segmentBits(modes[start], chars.slice(start, end), group);
        start = end;
      }
      best = Math.min(best, bits);
      return;
    }
    for (const mode of MODES) {
      if (mode === 'numeric' && !/^[0-9]$/.test(chars[i])) continue;
      if (mode === 'alphanumeric' && !ALPHANUMERIC.test(chars[i])) continue;
      modes[i] = mode;
      walk(i + 1);
    }
  };
  walk(0);
  return best;
}

function bitsOf(segments: Segment[], group: 0 | 1 | 2): number {
  return segments.reduce((n, s) => n + segmentBits(s.mode, Array.from(s.data), group), 0);
}

describe('minimal segments', () => {
  it.each([
    '0123456789AB',
    'ABC123456DEF',
    'a1234567bcde',
    '1A2B3C4D5E6F',
    'HTTP://A.B/12',
    '12345abc.DEF9',
    'é12345678ÅBC',
    'Ab12CD34eF56',
    '999A999A999a',
    '😀1234567AB😀',
  ])('%s: as short as an exhaustive search finds, in every version group', (text) => {
    for (const group of [0, 1, 2] as const) {
      const { segments, bits } = minimalSegments(text, group);
      expect(segments.map((s) => s.data).join('')).toBe(text);
      expect(bitsOf(segments, group)).toBe(bits);
      expect(bits, `group ${group}`).toBe(exhaustiveBits(text, group));
    }
  });

  it('switches modes where it pays and stays in byte mode where it does not', () => {
    expect(minimalSegments('abc0123456789012', 0).segments).toEqual([
      { mode: 'byte', data: 'abc' },
      { mode: 'numeric', data: '0123456789012' },
    ]);
    expect(minimalSegments('a1b', 0).segments).toEqual([{ mode: 'byte', data: 'a1b' }]);
  });

  it('picks the version from the segments of its own version group', () => {
    // 17 numeric digits fit version 1 (4 + 10 + 57 = 71 bits of 128).
    expect(planSymbol('12345678901234567')!.version).toBe(1);
    expect(planSymbol('')).toEqual({ version: 1, segments: [], utf8Eci: false, bits: 0 });
  });
});
