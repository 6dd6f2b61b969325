import jsQR from 'jsqr';

import { readPng } from '../../../../../../testing/png';
import { PayloadTooLong, drawQr, encodeQr, loadEncoder, makeQrImage } from './qr-image';
import { DATA_CODEWORDS_M, MAX_BYTES_M, planSymbol } from './qr-segments';

/** A text of lower-case letters (byte mode) that needs exactly `version` at level M. */
function textForVersion(version: number): string {
  const countBits = version < 10 ? 8 : 16;
  const bytes = Math.floor((DATA_CODEWORDS_M[version - 1] * 8 - 4 - countBits) / 8);
  return Array.from({ length: bytes }, (_, i) => String.fromCharCode(97 + ((i * 7) % 26))).join('');
}

function decode(png: Uint8Array) {
  const image = readPng(png);
  return { image, code: jsQR(image.rgba, image.width, image.height) };
}

describe('QR code images', () => {
  // The decoder used here misreads codes below about 3 pixels per module, which 256 pixels give only up
  // to version 18; the window's 256-pixel PNG is read by another decoder in the end-to-end suite. Here
  // every version is drawn by the same rasteriser and PNG writer at 4 pixels per module.
  it('every version from 1 to 40 is chosen as the smallest that fits and reads back from its PNG', async () => {
    const encode = await loadEncoder();
    for (let version = 1; version <= 40; version++) {
      const text = textForVersion(version);
      const qr = encodeQr(encode, text);
      expect(qr.version, `text for version ${version}`).toBe(version);
      expect(qr.modules.size).toBe(17 + 4 * version);
      const size = (qr.modules.size + 4) * 4;
      expect(decode(drawQr(qr.modules, size)).code?.data, `version ${version}`).toBe(text);
      if (version <= 18)
        expect(decode(drawQr(qr.modules)).code?.data, `version ${version}, 256 px`).toBe(text);
      // One byte more no longer fits this version.
      if (version < 40) expect(planSymbol(text + 'a')!.version).toBe(version + 1);
    }
  });

  it.each([
    ['mixed modes', 'HTTPS://EXAMPLE.COM/ORDER/0123456789?id=Grüße 😀 12345678901234567890'],
    ['a Wi-Fi payload', 'WIFI:T:WPA;S:Caf\\;é;P:p\\:ss;;'],
    [
      'a contact card',
      'BEGIN:VCARD\nVERSION:3.0\nFN:Ana\\, B\nTEL:+84 123\nEMAIL:a@b.c\nEND:VCARD',
    ],
  ])('%s reads back exactly', async (_, text) => {
    const { code } = decode(makeQrImage(await loadEncoder(), text).png);
    expect(code?.data).toBe(text);
  });

  it.each([
    ['café', true],
    ['WIFI:T:WPA;S:Café;P:x;;', true],
    ['😀 12345678901234567890', true],
    ['https://example.com/a?b=1', false],
    ['HELLO 123', false],
  ])(
    '%s carries the UTF-8 ECI header exactly when it holds text beyond ASCII',
    async (text, eci) => {
      const { code } = decode(makeQrImage(await loadEncoder(), text).png);
      expect(code?.data).toBe(text);
      const marks = code!.chunks.filter((c) => c.type === 'eci');
      expect(marks).toEqual(eci ? [{ type: 'eci', assignmentNumber: 26 }] : []);
      // The header comes before the data, so it covers every byte of the text.
      if (eci) expect(code!.chunks[0].type).toBe('eci');
    },
  );

  it('counts the ECI header when it chooses the version', async () => {
    const encode = await loadEncoder();
    // Version 1 at level M holds 128 bits: a byte segment of 14 bytes is 4 + 8 + 112 = 124 bits, which
    // the 12 bits of the header push past it.
    const text = 'é'.repeat(7);
    expect(planSymbol(text)).toMatchObject({ version: 2, utf8Eci: true, bits: 136 });
    expect(planSymbol('abcdefghijklmn')).toMatchObject({ version: 1, utf8Eci: false, bits: 124 });
    const qr = encodeQr(encode, text);
    expect(qr.version).toBe(2);
    expect(decode(drawQr(qr.modules)).code?.data).toBe(text);
  });

  it('draws exactly 256 pixels at versions 7 and 35, where the scale is not an integer', async () => {
    const encode = await loadEncoder();
    for (const version of [7, 35]) {
      const { image } = decode(makeQrImage(encode, textForVersion(version)).png);
      expect([image.width, image.height]).toEqual([256, 256]);
      // Quiet zone: pixel 0 is light; the finder pattern's corner (module 0) starts at pixel
      // ceil(2 * 256 / (N + 4)) and is dark.
      const n = 17 + 4 * version;
      const first = Math.ceil((2 * 256) / (n + 4));
      const pixel = (x: number, y: number) =>
        Array.from(image.rgba.subarray((y * 256 + x) * 4, (y * 256 + x) * 4 + 4));
      expect(pixel(first - 1, first - 1)).toEqual([255, 255, 255, 255]);
      expect(pixel(first, first)).toEqual([0x1e, 0x1e, 0x2e, 255]);
      expect(pixel(255, 255)).toEqual([255, 255, 255, 255]);
    }
  });

  it('refuses a payload over the version-40 capacity', async () => {
    const encode = await loadEncoder();
    expect(() => makeQrImage(encode, 'x'.repeat(MAX_BYTES_M))).not.toThrow();
    expect(() => makeQrImage(encode, 'x'.repeat(MAX_BYTES_M + 1))).toThrow(PayloadTooLong);
    expect(() => makeQrImage(encode, '7'.repeat(1_000_000))).toThrow(PayloadTooLong);
  });
});
