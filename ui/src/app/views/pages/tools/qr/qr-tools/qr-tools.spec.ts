import { TestBed } from '@angular/core/testing';
import jsQR from 'jsqr';
import { MessageService } from 'primeng/api';

import { readPng } from '../../../../../../testing/png';
import { MAX_BYTES_M } from './qr-segments';
import { IMAGE_DECODER } from './qr-reader';
import { QrTools } from './qr-tools';

/** The bytes of a data: URL or a blob. */
async function bytesOf(source: string | Blob): Promise<Uint8Array> {
  if (typeof source === 'string')
    return Uint8Array.from(atob(source.split(',')[1]), (c) => c.charCodeAt(0));
  return new Uint8Array(await source.arrayBuffer());
}

async function openQr() {
  TestBed.configureTestingModule({
    providers: [
      MessageService,
      // No drawing surface here: files are read as PNG by the tests' own reader; anything else fails
      // as a non-image does in the window.
      {
        provide: IMAGE_DECODER,
        useValue: async (file: Blob) => {
          const { rgba, width, height } = readPng(await bytesOf(file));
          return { data: rgba, width, height };
        },
      },
    ],
  });
  const fixture = TestBed.createComponent(QrTools);
  await fixture.whenStable();
  const page = fixture.nativeElement as HTMLElement;
  const byId = <T extends HTMLElement = HTMLElement>(id: string) => page.querySelector<T>(`#${id}`);
  const click = async (id: string) => {
    byId(id)!.click();
    await fixture.whenStable();
  };
  const type = async (id: string, value: string) => {
    const input = byId<HTMLInputElement>(id)!;
    input.value = value;
    input.dispatchEvent(new Event('input'));
    await fixture.whenStable();
  };
  /** The text carried by the QR code on screen, read back from its PNG. */
  const shownCode = async () => {
    const src = byId<HTMLImageElement>('qr-image')?.getAttribute('src');
    if (!src) return undefined;
    const image = readPng(await bytesOf(src));
    expect([image.width, image.height]).toEqual([256, 256]);
    return jsQR(image.rgba, image.width, image.height)?.data;
  };
  const generateButton = () => byId<HTMLButtonElement>('qr-btn-generate');
  return { fixture, page, byId, click, type, shownCode, generateButton };
}

describe('QrTools', () => {
  it('encodes the trimmed text, and keeps the image while tabs change until the next generation', async () => {
    const { click, type, shownCode, generateButton, page } = await openQr();
    expect(generateButton()!.disabled).toBe(true);
    expect(page.textContent).toContain('QR code will appear here');

    await type('qr-text-input', '  hello  ');
    await click('qr-btn-generate');
    expect(await shownCode()).toBe('hello');

    await click('qr-tab-wifi');
    await type('qr-wifi-pass', 'secret');
    expect(generateButton()!.disabled).toBe(true);
    await type('qr-wifi-ssid', 'Guest');
    await click('qr-wifi-enc-nopass');
    expect(await shownCode()).toBe('hello');
    await click('qr-btn-generate');
    expect(await shownCode()).toBe('WIFI:T:nopass;S:Guest;P:secret;;');

    await click('qr-tab-generate');
    expect(await shownCode()).toBe('WIFI:T:nopass;S:Guest;P:secret;;');
  });

  it('needs only the name for a contact and writes every line', async () => {
    const { click, type, shownCode, generateButton } = await openQr();
    await click('qr-tab-vcard');
    await type('qr-vcard-phone', '+84 123');
    expect(generateButton()!.disabled).toBe(true);
    await type('qr-vcard-name', 'Ana');
    await click('qr-btn-generate');
    expect(await shownCode()).toBe(
      'BEGIN:VCARD\nVERSION:3.0\nFN:Ana\nTEL:+84 123\nEMAIL:\nEND:VCARD',
    );
  });

  it('says how much fits when the payload is too long, and the button works again', async () => {
    const { click, type, byId, generateButton, shownCode } = await openQr();
    await type('qr-text-input', 'é'.repeat(1200));
    await click('qr-btn-generate');
    expect(byId('qr-image')).toBeNull();
    expect(byId('qr-too-long')!.textContent).toContain(
      // Text beyond ASCII gives one byte to the header that marks it as UTF-8.
      `This takes 2400 bytes; a QR code holds at most ${MAX_BYTES_M - 1} bytes`,
    );
    expect(generateButton()!.disabled).toBe(false);
    // That many bytes fit; one more does not.
    await type('qr-text-input', 'é'.repeat((MAX_BYTES_M - 1) / 2));
    await click('qr-btn-generate');
    expect(byId('qr-too-long')).toBeNull();
    expect(byId('qr-image')).not.toBeNull();
    await type('qr-text-input', 'é'.repeat((MAX_BYTES_M - 1) / 2) + 'a');
    await click('qr-btn-generate');
    expect(byId('qr-too-long')).not.toBeNull();

    await type('qr-text-input', 'short');
    await click('qr-btn-generate');
    expect(byId('qr-too-long')).toBeNull();
    expect(await shownCode()).toBe('short');
  });

  it('"Clear all" empties the inputs and the image but keeps the tab and the encryption', async () => {
    const { click, type, byId, fixture } = await openQr();
    await click('qr-tab-wifi');
    await type('qr-wifi-ssid', 'Home');
    await type('qr-wifi-pass', 'pw');
    await click('qr-wifi-enc-WEP');
    await click('qr-btn-generate');
    expect(byId('qr-image')).not.toBeNull();

    await click('qr-btn-clear');
    await fixture.whenStable();
    expect(byId('qr-image')).toBeNull();
    expect(byId<HTMLInputElement>('qr-wifi-ssid')!.value).toBe('');
    expect(byId<HTMLInputElement>('qr-wifi-pass')!.value).toBe('');
    expect(byId('qr-wifi-enc-WEP')!.getAttribute('aria-checked')).toBe('true');
    expect(byId('qr-tab-wifi')!.getAttribute('aria-selected')).toBe('true');
  });

  it('reads a dropped QR image and says so when a file holds none or is no image', async () => {
    const { click, type, byId, fixture, page } = await openQr();
    await type('qr-text-input', 'https://example.org/?q=1');
    await click('qr-btn-generate');
    const png = await bytesOf(byId<HTMLImageElement>('qr-image')!.src);

    await click('qr-tab-read');
    expect(byId('qr-btn-generate')).toBeNull();
    const drop = async (file: File) => {
      const event = new Event('drop', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'dataTransfer', { value: { files: [file] } });
      byId('qr-read-drop')!.dispatchEvent(event);
      await fixture.whenStable();
    };
    await drop(new File([png as Uint8Array<ArrayBuffer>], 'code.png', { type: 'image/png' }));
    expect(byId('qr-read-result')!.textContent).toBe('https://example.org/?q=1');
    expect(byId('qr-read-copy')).not.toBeNull();

    await drop(new File(['not an image'], 'notes.png', { type: 'image/png' }));
    expect(byId('qr-read-result')).toBeNull();
    expect(page.textContent).toContain('No QR code found in this image');
  });
});
