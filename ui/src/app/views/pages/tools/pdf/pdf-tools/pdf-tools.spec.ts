import { TestBed } from '@angular/core/testing';
import { PDFDocument } from 'pdf-lib';
import { MessageService } from 'primeng/api';

import { recordDownloads } from '../../../../../../testing/downloads';
import { FakeImageCodec } from '../../../../../../testing/fake-image-codec';
import { makePng } from '../../../../../../testing/png';
import { recordToasts } from '../../../../../../testing/toasts';
import { IMAGE_CODEC } from '../../image/image-tools/image-codec';
import { formatFileSize } from '../../../../../core/format';
import { RecodeJob } from './pdf-compress';
import { PDF_IMAGE_RECODER } from './pdf-image-recoder';
import { PdfTools } from './pdf-tools';

/** A PDF whose pages are `widths` points wide, so their order can be read back. */
async function pdfOfWidths(...widths: number[]): Promise<Uint8Array<ArrayBuffer>> {
  const document = await PDFDocument.create();
  for (const width of widths) document.addPage([width, 500]);
  return (await document.save()) as Uint8Array<ArrayBuffer>;
}

async function widthsOf(blob: Blob): Promise<number[]> {
  const document = await PDFDocument.load(new Uint8Array(await blob.arrayBuffer()));
  return document.getPages().map((p) => p.getWidth());
}

async function open() {
  const codec = new FakeImageCodec();
  TestBed.configureTestingModule({
    providers: [
      MessageService,
      { provide: IMAGE_CODEC, useValue: codec },
      {
        provide: PDF_IMAGE_RECODER,
        useValue: {
          recode: async (job: RecodeJob) => ({
            data: new Uint8Array([0xff, 0xd8, 0xff, 0xd9]),
            width: job.width,
            height: job.height,
          }),
        },
      },
    ],
  });
  const toasts = recordToasts();
  const saved = recordDownloads();
  const fixture = TestBed.createComponent(PdfTools);
  const root = fixture.nativeElement as HTMLElement;
  await fixture.whenStable();
  const byId = <T extends HTMLElement = HTMLElement>(id: string) => root.querySelector<T>(`#${id}`);
  const settle = () => fixture.whenStable();
  const texts = (selector: string) =>
    Array.from(root.querySelectorAll(selector), (e) => e.textContent!.replace(/\s+/g, ' ').trim());
  return {
    codec,
    toasts,
    saved,
    byId,
    texts,
    settle,
    async choose(inputId: string, files: [string, string, BlobPart][]) {
      const input = byId<HTMLInputElement>(inputId)!;
      const chosen = files.map(([name, type, data]) => new File([data], name, { type }));
      Object.defineProperty(input, 'files', { value: chosen, configurable: true });
      input.dispatchEvent(new Event('change'));
      // Files are read one after another; wait until the last one is in.
      await fixture.whenStable();
      await new Promise((resolve) => setTimeout(resolve));
      await fixture.whenStable();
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
    /** Waits until the current run is done, as the status strip shows it. */
    async finished() {
      for (
        let i = 0;
        i < 200 &&
        !/successfully|Merged|Split into|Compressed|already as small|Error/.test(
          byId('pdf-status')?.textContent ?? '',
        );
        i++
      ) {
        await new Promise((resolve) => setTimeout(resolve, 10));
        await settle();
      }
      return byId('pdf-status')!.textContent!.trim();
    },
  };
}

describe('PdfTools', () => {
  it('lists images in the order chosen, reorders them, converts WebP to PNG and writes one page each', async () => {
    const page = await open();
    page.codec.sizes.set('b.webp', [30, 60]);
    page.codec.encodedBytes = makePng(30, 60) as Uint8Array<ArrayBuffer>;
    await page.choose('pdf-image-input', [
      ['a.png', 'image/png', makePng(100, 50) as Uint8Array<ArrayBuffer>],
      ['b.webp', 'image/webp', 'RIFF----WEBPVP8 '],
      ['notes.txt', 'text/plain', 'hello'],
    ]);
    expect(page.texts('#pdf-image-list li')).toEqual(['a.png 1000 x 500', 'b.webp 30 x 60']);
    expect(page.toasts.last()).toMatchObject({
      summary: 'Image Not Added',
      detail: 'notes.txt is not an image file',
    });

    await page.click('pdf-image-down-0');
    expect(page.texts('#pdf-image-list li')).toEqual(['b.webp 30 x 60', 'a.png 1000 x 500']);
    expect(page.byId<HTMLButtonElement>('pdf-image-up-0')!.disabled).toBe(true);
    await page.click('pdf-btn-generate-images');

    expect(await page.finished()).toBe('PDF generated successfully!');
    expect(page.codec.encoded.map((r) => r.type)).toEqual(['image/png']);
    expect(page.saved.map((f) => [f.name, f.blob.type])).toEqual([
      ['images-output.pdf', 'application/pdf'],
    ]);
    expect(await widthsOf(page.saved[0].blob)).toEqual([595, 595]);
  });

  it('names the text PDF after its title and refuses text Courier cannot show, keeping the input', async () => {
    const page = await open();
    await page.click('pdf-mode-text-to-pdf');
    expect(page.byId('pdf-btn-generate-text')).toBeNull();
    await page.type('pdf-text-title', '  My   notes ');
    await page.type('pdf-text-content', 'Hello');
    await page.click('pdf-btn-generate-text');
    expect(await page.finished()).toBe('PDF generated successfully!');

    await page.type('pdf-text-content', 'Smile 😀');
    await page.click('pdf-btn-generate-text');

    expect(await page.finished()).toBe(
      'Error generating PDF: line 1 holds "😀", which the Courier font cannot show',
    );
    expect(page.saved.map((f) => f.name)).toEqual(['My_notes.pdf']);
    expect(page.byId<HTMLTextAreaElement>('pdf-text-content')!.value).toBe('Smile 😀');
  });

  it("says what a run did beside its button, in its own mode only, until the mode's input changes", async () => {
    const page = await open();
    await page.click('pdf-mode-text-to-pdf');
    await page.type('pdf-text-content', 'Hello');
    await page.click('pdf-btn-generate-text');
    expect(await page.finished()).toBe('PDF generated successfully!');
    // Beside the button that made it.
    expect(
      page.byId('pdf-status')!.parentElement!.contains(page.byId('pdf-btn-generate-text')),
    ).toBe(true);

    // Not carried over to the other modes, and there again on coming back.
    for (const mode of ['pdf-info', 'split-pdf', 'images-to-pdf']) {
      await page.click(`pdf-mode-${mode}`);
      expect(page.byId('pdf-status')).toBeNull();
    }
    await page.click('pdf-mode-text-to-pdf');
    expect(page.texts('#pdf-status')).toEqual(['PDF generated successfully!']);

    // A changed text is not what was written.
    await page.type('pdf-text-content', 'Hello again');
    expect(page.byId('pdf-status')).toBeNull();
  });

  it('shows the page count of a PDF and keeps it when the next file is not a PDF', async () => {
    const page = await open();
    await page.click('pdf-mode-pdf-info');
    await page.choose('pdf-info-input', [
      ['three.pdf', 'application/pdf', await pdfOfWidths(300, 300, 300)],
    ]);
    await page.choose('pdf-info-input', [['fake.pdf', 'application/pdf', 'just text']]);

    expect(page.texts('#pdf-info-name, #pdf-info-pages')).toEqual(['three.pdf', '3']);
    expect(page.toasts.last()).toMatchObject({
      summary: 'Cannot Read PDF',
      detail: 'fake.pdf is not a PDF file',
    });
  });

  it('replaces the facts shown with those of a damaged PDF whose pages cannot be counted', async () => {
    const document = await PDFDocument.create();
    for (let i = 0; i < 2; i++) document.addPage([300, 400]);
    const whole = await document.save({ useObjectStreams: true });
    // Cut inside the compressed object stream that holds the page objects.
    const cut = whole.slice(0, whole.length / 2) as Uint8Array<ArrayBuffer>;
    const page = await open();
    await page.click('pdf-mode-pdf-info');
    await page.choose('pdf-info-input', [
      ['three.pdf', 'application/pdf', await pdfOfWidths(300, 300, 300)],
    ]);
    await page.choose('pdf-info-input', [['cut.pdf', 'application/pdf', cut]]);
    await vi.waitFor(() => expect(page.texts('#pdf-info-name')).toEqual(['cut.pdf']));
    expect(page.texts('#pdf-info-name, #pdf-info-pages')).toEqual(['cut.pdf', 'Unknown']);
  });

  it('compresses a PDF, shows the size before and after and saves the smaller file', async () => {
    const document = await PDFDocument.create();
    const photo = await document.embedPng(makePng(300, 200));
    document.addPage([595, 842]).drawImage(photo, { x: 0, y: 0, width: 300, height: 200 });
    const bytes = (await document.save()) as Uint8Array<ArrayBuffer>;
    const page = await open();
    await page.click('pdf-mode-compress-pdf');
    await page.choose('pdf-compress-input', [['report.pdf', 'application/pdf', bytes]]);
    await vi.waitFor(() => expect(page.byId('pdf-btn-compress')).not.toBeNull());
    await page.click('pdf-compress-quality-50');
    await page.click('pdf-btn-compress');

    expect(await page.finished()).toMatch(/^Compressed \S+ KB to \S+ (B|KB) \(\d+% smaller\)$/);
    expect(page.texts('#pdf-compress-images')).toEqual(['1 of 1']);
    expect(page.texts('#pdf-compress-before')).toEqual([formatFileSize(bytes.length)]);
    expect(page.saved.map((f) => f.name)).toEqual(['report-compressed.pdf']);
    expect(page.saved[0].blob.size).toBeLessThan(bytes.length);
    expect(await widthsOf(page.saved[0].blob)).toEqual([595]);
  });

  it('merges files in the order listed', async () => {
    const page = await open();
    await page.click('pdf-mode-merge-pdf');
    await page.choose('pdf-merge-input', [
      ['a.pdf', 'application/pdf', await pdfOfWidths(301, 302)],
      ['b.pdf', 'application/pdf', await pdfOfWidths(401)],
    ]);
    await page.click('pdf-merge-up-1');
    await page.click('pdf-btn-merge');

    expect(await page.finished()).toBe('Merged 3 pages');
    expect(page.saved.map((f) => f.name)).toEqual(['merged.pdf']);
    expect(await widthsOf(page.saved[0].blob)).toEqual([401, 301, 302]);
  });

  it('refuses ranges outside the document and saves several parts as one archive', async () => {
    const page = await open();
    await page.click('pdf-mode-split-pdf');
    await page.choose('pdf-split-input', [
      ['report.pdf', 'application/pdf', await pdfOfWidths(1, 2, 3, 4, 5)],
    ]);

    await page.type('pdf-split-ranges', '9-3');
    expect(page.byId('pdf-split-problem')!.textContent!.trim()).toBe('"9-3" ends before it starts');
    expect(page.byId<HTMLButtonElement>('pdf-btn-split')!.disabled).toBe(true);

    await page.type('pdf-split-ranges', '2-4');
    await page.click('pdf-btn-split');
    expect(await page.finished()).toBe('Split into 1 file');
    await page.type('pdf-split-ranges', '1-3,5');
    await page.click('pdf-btn-split');
    expect(await page.finished()).toBe('Split into 2 files');

    expect(page.saved.map((f) => [f.name, f.blob.type])).toEqual([
      ['report-2-4.pdf', 'application/pdf'],
      ['report-pages.zip', 'application/zip'],
    ]);
    expect(await widthsOf(page.saved[0].blob)).toEqual([2, 3, 4]);
  });
});
