import { contactPayload, textPayload, wifiPayload } from './qr-payload';

describe('QR payloads', () => {
  it.each([
    ['trimmed text', () => textPayload('  hello  '), 'hello'],
    [
      'open network',
      () => wifiPayload({ ssid: 'Guest', password: '', encryption: 'nopass' }),
      'WIFI:T:nopass;S:Guest;P:;;',
    ],
    [
      'reserved characters escaped, spaces kept',
      () => wifiPayload({ ssid: ' Café;Bar ', password: 'a\\b,c"d:e', encryption: 'WPA' }),
      'WIFI:T:WPA;S: Café\\;Bar ;P:a\\\\b\\,c\\"d\\:e;;',
    ],
    [
      'contact with only a name',
      () => contactPayload({ name: 'Ana', phone: '', email: '' }),
      'BEGIN:VCARD\nVERSION:3.0\nFN:Ana\nTEL:\nEMAIL:\nEND:VCARD',
    ],
    [
      'contact values escaped as vCard text',
      () =>
        contactPayload({ name: 'Doe, Jane; Dr\\', phone: '+1 555\r\nEND:VCARD', email: 'a@b.c' }),
      'BEGIN:VCARD\nVERSION:3.0\nFN:Doe\\, Jane\\; Dr\\\\\nTEL:+1 555\\nEND:VCARD\nEMAIL:a@b.c\nEND:VCARD',
    ],
  ])('%s', (_, build, expected) => {
    expect(build()).toBe(expected);
  });
});
