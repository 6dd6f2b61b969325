import { TestBed } from '@angular/core/testing';
import { MessageService } from 'primeng/api';

import { recordDownloads } from '../../../../../../testing/downloads';
import { recordToasts } from '../../../../../../testing/toasts';
import { FakeImageCodec } from '../../../../../../testing/fake-image-codec';
import { IMAGE_CODEC } from './image-codec';
import { ImageTools } from './image-tools';

async function open() {
  const codec = new FakeImageCodec();
  TestBed.configureTestingModule({
    providers: [MessageService, { provide: IMAGE_CODEC, useValue: codec }],
  });
  const toasts = recordToasts();
  const fixture = TestBed.createComponent(ImageTools);
  const root = fixture.nativeElement as HTMLElement;
  await fixture.whenStable();
  const byId = <T extends HTMLElement = HTMLElement>(id: string) => root.querySelector<T>(`#${id}`);
  const settle = () => fixture.whenStable();
  return {
    codec,
    toasts,
    root,
    byId,
    settle,
    async choose(name: string, type = 'image/png') {
      const input = byId<HTMLInputElement>('image-file-input')!;
      Object.defineProperty(input, 'files', {
        value: [new File(['data'], name, { type })],
        configurable: true,
      });
      input.dispatchEvent(new Event('change'));
      await settle();
    },
    async type(id: string, text: string) {
      const field = byId<HTMLInputElement>(id)!;
      field.value = text;
      field.dispatchEvent(new Event('input'));
      await settle();
    },
    async click(id: string) {
      byId(id)!.click();
      await settle();
    },
    value: (id: string) => byId<HTMLInputElement>(id)!.value,
  };
}

describe('ImageTools', () => {
  it.each([
    { edit: 'image-resize-width', text: '300', keepRatio: true, width: '300', height: '150' },
    { edit: 'image-resize-width', text: '300', keepRatio: false, width: '300', height: '500' },
    { edit: 'image-resize-height', text: '333', keepRatio: true, width: '666', height: '333' },
    { edit: 'image-resize-width', text: '1', keepRatio: true, width: '1', height: '1' },
  ])('on a 1000 x 500 image, typing $text into $edit (ratio kept: $keepRatio)', async (c) => {
    const page = await open();
    await page.choose('photo.png');
    expect([page.value('image-resize-width'), page.value('image-resize-height')]).toEqual([
      '1000',
      '500',
    ]);

    if (!c.keepRatio) await page.click('image-maintain-ratio');
    await page.type(c.edit, c.text);

    expect([page.value('image-resize-width'), page.value('image-resize-height')]).toEqual([
      c.width,
      c.height,
    ]);
  });

  it('shows the file facts and encodes each tab with its type, size and quality', async () => {
    const page = await open();
    page.codec.sizes.set('scan.webp', [1200, 800]);
    await page.choose('scan.webp', 'image/webp');
    const facts = Array.from(page.byId('image-info')!.children, (e) => e.textContent!.trim());
    expect(facts).toEqual([
      'File',
      'scan.webp',
      'Dimensions',
      '1200 x 800',
      'Size',
      '4 B',
      'Type',
      'image/webp',
    ]);

    await page.type('image-resize-width', '600');
    await page.click('image-btn-process');
    await page.click('image-tab-convert');
    await page.click('image-format-jpeg');
    await page.click('image-btn-process');
    await page.click('image-tab-compress');
    await page.click('image-btn-process');

    expect(page.codec.encoded).toEqual([
      { width: 600, height: 400, type: 'image/webp', quality: 0.92 },
      { width: 1200, height: 800, type: 'image/jpeg', quality: 0.92 },
      { width: 1200, height: 800, type: 'image/jpeg', quality: 0.8 },
    ]);
  });

  it('resizes a type the surface cannot write as PNG and names the download after the type encoded', async () => {
    const page = await open();
    const saved = recordDownloads();
    await page.choose('anim.gif', 'image/gif');
    await page.click('image-btn-process');
    await page.click('image-btn-download');

    expect(page.codec.encoded[0].type).toBe('image/png');
    expect(page.byId('image-result-info')!.textContent!.trim()).toBe('PNG · 1000 x 500 · 2.0 KB');
    expect(saved.map((f) => [f.name, f.blob.type])).toEqual([['processed.png', 'image/png']]);
  });

  it('shows a result only beside the options it was made from', async () => {
    const page = await open();
    await page.choose('photo.png');
    await page.type('image-resize-width', '600');
    await page.click('image-btn-process');
    expect(page.byId('image-result')).not.toBeNull();

    // A size changed, made invalid, or another tab: the result is not theirs.
    await page.type('image-resize-width', '601');
    expect(page.byId('image-result')).toBeNull();
    await page.type('image-resize-width', '');
    expect(page.byId('image-result')).toBeNull();
    await page.type('image-resize-width', '600');
    expect(page.byId('image-result')).not.toBeNull();
    await page.click('image-tab-convert');
    expect(page.byId('image-result')).toBeNull();

    await page.click('image-format-jpeg');
    await page.click('image-btn-process');
    expect(page.byId('image-result-info')!.textContent).toContain('JPEG');
    await page.click('image-format-webp');
    expect(page.byId('image-result')).toBeNull();
    // Back to the options it was made from, the result is there again.
    await page.click('image-format-jpeg');
    expect(page.byId('image-result-info')!.textContent).toContain('JPEG');
  });

  it.each([
    ['', 'Enter a width and height of at least 1 pixel'],
    ['8001', 'Width and height can be at most 8,000 pixels'],
  ])('keeps Process disabled with a hint for the width %j', async (width, hint) => {
    const page = await open();
    await page.choose('photo.png');
    await page.type('image-resize-width', width);

    expect(page.byId<HTMLButtonElement>('image-btn-process')!.disabled).toBe(true);
    expect(page.byId('image-size-hint')!.textContent!.trim()).toBe(hint);
    await page.click('image-tab-compress');
    expect(page.byId<HTMLButtonElement>('image-btn-process')!.disabled).toBe(false);
  });

  it('refuses a file that is no image, or that cannot be opened, with a message and changes nothing', async () => {
    const page = await open();
    await page.choose('photo.png');
    await page.choose('notes.txt', 'text/plain');
    page.codec.loadError =
      'huge.png is 9,000 x 9,000 pixels; the largest image these tools open is 8,000 x 8,000';
    await page.choose('huge.png');

    expect(page.toasts.all.map((t) => [t.summary, t.detail])).toEqual([
      ['Not an Image', 'notes.txt is not an image file'],
      ['Cannot Open Image', page.codec.loadError],
    ]);
    expect(page.byId('image-info')!.textContent).toContain('photo.png');
  });

  it('reports a failed encoding and keeps no result', async () => {
    const page = await open();
    await page.choose('photo.png');
    page.codec.encodeError = 'The drawing surface could not encode image/png';
    await page.click('image-btn-process');

    expect(page.byId('image-result')).toBeNull();
    expect(page.toasts.last()).toMatchObject({ severity: 'error', summary: 'Processing Failed' });
    expect(page.byId<HTMLButtonElement>('image-btn-process')!.disabled).toBe(false);
  });

  it('Clear brings back the selection area and drops the result, keeping tab and format', async () => {
    const page = await open();
    await page.choose('photo.png');
    await page.click('image-tab-convert');
    await page.click('image-format-webp');
    await page.click('image-btn-process');
    await page.click('image-btn-clear');

    expect(page.byId('image-drop-area')!.textContent).toContain('Click to select an image');
    expect(page.byId('image-result')).toBeNull();
    await page.choose('photo.png');
    expect(page.byId('image-format-webp')!.getAttribute('aria-checked')).toBe('true');
    expect(page.byId('image-result')).toBeNull();
  });
});
