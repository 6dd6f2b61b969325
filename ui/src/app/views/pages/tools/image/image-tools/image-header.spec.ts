import { headerPixelSize } from './image-header';

const bytes = (...parts: (number[] | string)[]) =>
  new Uint8Array(
    parts.flatMap((p) => (typeof p === 'string' ? Array.from(p, (c) => c.charCodeAt(0)) : p)),
  );
const be32 = (n: number) => [n >>> 24, (n >> 16) & 255, (n >> 8) & 255, n & 255];
const be16 = (n: number) => [n >> 8, n & 255];
const le16 = (n: number) => [n & 255, n >> 8];
const le24 = (n: number) => [n & 255, (n >> 8) & 255, n >> 16];

describe('headerPixelSize', () => {
  it.each([
    ['PNG', bytes([0x89], 'PNG\r\n\x1a\n', be32(13), 'IHDR', be32(20000), be32(30)), [20000, 30]],
    ['GIF', bytes('GIF89a', le16(640), le16(480)), [640, 480]],
    [
      'JPEG with an APP0 and a Huffman table before its frame',
      bytes(
        [0xff, 0xd8, 0xff, 0xe0],
        be16(4),
        [0, 0],
        [0xff, 0xc4],
        be16(3),
        [0],
        [0xff, 0xc2],
        be16(11),
        [8],
        be16(9001),
        be16(12),
      ),
      [12, 9001],
    ],
    [
      'WebP (extended)',
      bytes('RIFF', [0, 0, 0, 0], 'WEBPVP8X', [10, 0, 0, 0], [0, 0, 0, 0], le24(8999), le24(99)),
      [9000, 100],
    ],
  ])('reads %s', (_, header, [width, height]) => {
    expect(headerPixelSize(header)).toEqual({ width, height });
  });

  it.each([
    ['a cut-off PNG', bytes([0x89], 'PNG\r\n\x1a\n', be32(13), 'IHDR')],
    ['a JPEG with a broken marker', bytes([0xff, 0xd8, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0])],
    ['text', bytes('hello, world, this is not an image')],
  ])('knows no size for %s', (_, header) => {
    expect(headerPixelSize(header)).toBeNull();
  });
});
