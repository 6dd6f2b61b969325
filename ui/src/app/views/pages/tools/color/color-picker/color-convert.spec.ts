import { fieldValue, fromHex, fromHsl, fromRgb, parseHex } from './color-convert';

describe('colour conversions', () => {
  it.each([
    [
      'initial colour',
      fromHex('#6366f1'),
      { hex: '#6366f1', r: 99, g: 102, b: 241, h: 239, s: 84, l: 67 },
    ],
    [
      'HEX without "#", upper case',
      parseHex(' ABCDEF '),
      { hex: '#abcdef', r: 171, g: 205, b: 239, h: 210, s: 68, l: 80 },
    ],
    ['pure red', fromRgb(255, 0, 0), { hex: '#ff0000', r: 255, g: 0, b: 0, h: 0, s: 100, l: 50 }],
    ['grey', fromRgb(128, 128, 128), { hex: '#808080', r: 128, g: 128, b: 128, h: 0, s: 0, l: 50 }],
    [
      'green wins a tie with blue',
      fromRgb(0, 255, 255),
      { hex: '#00ffff', r: 0, g: 255, b: 255, h: 180, s: 100, l: 50 },
    ],
    [
      'hue below red (magenta side)',
      fromRgb(255, 0, 128),
      { hex: '#ff0080', r: 255, g: 0, b: 128, h: 330, s: 100, l: 50 },
    ],
    [
      'typed HSL kept as typed',
      fromHsl(239, 84, 67),
      { hex: '#6467f2', r: 100, g: 103, b: 242, h: 239, s: 84, l: 67 },
    ],
    [
      'HSL without saturation',
      fromHsl(120, 0, 50),
      { hex: '#808080', r: 128, g: 128, b: 128, h: 120, s: 0, l: 50 },
    ],
    [
      'HSL light half',
      fromHsl(0, 100, 75),
      { hex: '#ff8080', r: 255, g: 128, b: 128, h: 0, s: 100, l: 75 },
    ],
  ])('%s', (_, color, expected) => {
    expect(color).toEqual(expected);
  });

  it.each(['abc', '#abcd', '#12345g', '##123456', '1234567', ''])(
    '%j is not a HEX colour',
    (entry) => {
      expect(parseHex(entry)).toBeUndefined();
    },
  );

  it.each([
    ['300', 255, 255],
    ['', 255, 0],
    ['12abc', 255, 12],
    ['-5', 100, 0],
    ['abc', 360, 0],
    [361, 360, 360],
    [null, 100, 0],
  ] as const)('field %j (max %i) reads as %i', (text, max, value) => {
    expect(fieldValue(text, max)).toBe(value);
  });
});
