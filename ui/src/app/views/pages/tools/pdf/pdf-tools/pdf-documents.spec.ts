import { PDFDocument, PDFRawStream, decodePDFRawStream } from 'pdf-lib';

import { makePng } from '../../../../../../testing/png';
import { OpenedPdf, imagesToPdf, mergePdfs, openPdf, splitPdf, textToPdf } from './pdf-documents';

// The test DOM's TextEncoder answers with an array of another realm, which pdf-lib does not take.
const ascii = (text: string) => Uint8Array.from(text, (c) => c.charCodeAt(0));

/** The drawing operators of page `index`, as text. */
async function pageContent(bytes: Uint8Array, index = 0): Promise<string> {
  const document = await PDFDocument.load(bytes);
  const contents = document.getPage(index).node.Contents();
  const streams = contents && 'asArray' in contents ? contents.asArray() : [contents];
  return streams
    .map((ref) => document.context.lookup(ref!) as PDFRawStream)
    .map((stream) => new TextDecoder().decode(decodePDFRawStream(stream).decode()))
    .join('\n');
}

/** Where an image was drawn: pdf-lib moves the origin, then scales the unit square of the image. */
function drawnAt(content: string) {
  const [, x, y] = /^1 0 0 1 (\S+) (\S+) cm$/m.exec(content)!;
  const [, width, height] = /^(\S+) 0 0 (\S+) 0 0 cm$/m.exec(
    content.replace(/^1 0 0 1 0 0 cm$/gm, ''),
  )!;
  return { x: Number(x), y: Number(y), width: Number(width), height: Number(height) };
}

/** A document whose pages are `widths` points wide, so their order can be read back. */
async function pagesOfWidths(name: string, ...widths: number[]): Promise<OpenedPdf> {
  const document = await PDFDocument.create();
  for (const width of widths) document.addPage([width, 500]);
  return openPdf(name, await document.save());
}

const widthsOf = async (bytes: Uint8Array) =>
  (await PDFDocument.load(bytes)).getPages().map((page) => page.getWidth());

describe('PDF documents', () => {
  it('puts each image on its own A4 page, scaled to touch two sides and centred', async () => {
    const bytes = await imagesToPdf([
      { bytes: makePng(100, 50), type: 'image/png' },
      { bytes: makePng(10, 40), type: 'image/png' },
    ]);

    const document = await PDFDocument.load(bytes);
    expect(document.getPages().map((p) => [p.getWidth(), p.getHeight()])).toEqual([
      [595, 842],
      [595, 842],
    ]);
    expect(drawnAt(await pageContent(bytes, 0))).toEqual({
      x: 0,
      y: 272.25,
      width: 595,
      height: 297.5,
    });
    expect(drawnAt(await pageContent(bytes, 1))).toEqual({
      x: 192.25,
      y: 0,
      width: 210.5,
      height: 842,
    });
  });

  it('fails on image data that is neither PNG nor JPEG', async () => {
    await expect(
      imagesToPdf([{ bytes: ascii('RIFF....WEBP'), type: 'image/png' }]),
    ).rejects.toThrow();
  });

  it('sets text in Courier 12, 49 lines a page from 72/770, with the title as the title entry', async () => {
    const text = Array.from({ length: 50 }, (_, i) => `line ${i + 1}`).join('\n');
    const bytes = await textToPdf('Weekly notes', text);

    const document = await PDFDocument.load(bytes);
    expect(document.getPageCount()).toBe(2);
    expect(document.getTitle()).toBe('Weekly notes');
    const first = await pageContent(bytes, 0);
    expect(first).toMatch(/\/Courier-\d+ 12 Tf/);
    expect(first).toContain('1 0 0 1 72 770 Tm');
    expect(first).toContain('1 0 0 1 72 98 Tm');
    expect(await pageContent(bytes, 1)).toContain('1 0 0 1 72 770 Tm');
  });

  it.each([
    ['an emoji', 'ok 😀', '"😀"'],
    ['a letter outside Windows-1252', 'Łódź', '"Ł"'],
    // Quoted, a tab would look like a space: it is named.
    ['a tab', 'a\tb', 'a tab character'],
    ['a control character', 'bell \u0007', 'the character U+0007'],
  ])('refuses text with %s', async (_, text, shown) => {
    await expect(textToPdf('T', `fine\n${text}`)).rejects.toThrow(
      `line 2 holds ${shown}, which the Courier font cannot show`,
    );
  });

  it('merges files in the order given and reports progress up to every page', async () => {
    const a = await pagesOfWidths('a.pdf', ...Array.from({ length: 12 }, () => 300));
    const b = await pagesOfWidths('b.pdf', 401, 402);
    const seen: [number, number][] = [];

    const merged = await mergePdfs([b, a], (done, total) => seen.push([done, total]));

    expect(await widthsOf(merged)).toEqual([401, 402, ...Array.from({ length: 12 }, () => 300)]);
    expect(seen.at(-1)).toEqual([14, 14]);
  });

  it('splits into one document per range', async () => {
    const file = await pagesOfWidths('r.pdf', 301, 302, 303, 304, 305);

    const parts = await splitPdf(
      file,
      [
        { first: 1, last: 3 },
        { first: 5, last: 5 },
      ],
      () => {},
    );

    expect(await Promise.all(parts.map(widthsOf))).toEqual([[301, 302, 303], [305]]);
  });

  it.each([
    ['text', ascii('hello, this is not a PDF'), 'x.pdf is not a PDF file'],
    [
      'an encrypted file',
      ascii(
        '%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj\n' +
          '3 0 obj <</Filter /Standard /V 1 /R 2>> endobj\ntrailer <</Root 1 0 R /Encrypt 3 0 R>>\n%%EOF',
      ),
      'x.pdf is encrypted; open it with its password and save an unprotected copy first',
    ],
    [
      'a file cut after its header',
      ascii('%PDF-1.7\n1 0 obj <</Type /Cat'),
      'x.pdf is damaged or incomplete: no pages could be read',
    ],
  ])('refuses %s with the reason', async (_, bytes, reason) => {
    await expect(openPdf('x.pdf', bytes)).rejects.toThrow(reason);
  });

  describe('a file pdf-lib cannot parse whose pages sit only in an object stream', () => {
    /** Three pages saved with object streams, then damaged: cut at `cutAt`, with `tail` appended. */
    async function damaged(cut: (text: string) => number, tail = ''): Promise<Uint8Array> {
      const document = await PDFDocument.create();
      for (let i = 0; i < 3; i++) document.addPage([300, 400]);
      const bytes = await document.save({ useObjectStreams: true });
      const text = Array.from(bytes, (b) => String.fromCharCode(b)).join('');
      expect(text).toContain('/ObjStm');
      expect(text).not.toMatch(/\/Type\s*\/Page[^s]/);
      return Uint8Array.from(text.slice(0, cut(text)) + tail, (c) => c.charCodeAt(0));
    }

    it('counts the pages inside the object stream when it is whole', async () => {
      // Cut inside a stream that follows the object stream.
      const bytes = await damaged(
        (text) => text.indexOf('endobj') + 6,
        '\n9 0 obj\n<< /Length 5000 >>\nstream\nabc',
      );
      await expect(PDFDocument.load(bytes)).rejects.toThrow();
      const opened = await openPdf('cut.pdf', bytes);
      expect([opened.pages, opened.document]).toEqual([3, null]);
    });

    it('refuses it when the object stream is cut short, or takes it with 0 pages for its facts', async () => {
      const bytes = await damaged((text) => text.indexOf('stream') + 100);
      await expect(openPdf('cut.pdf', bytes)).rejects.toThrow(
        'cut.pdf is damaged or incomplete: no pages could be read',
      );
      const opened = await openPdf('cut.pdf', bytes, { unknownPages: true });
      expect([opened.name, opened.size, opened.pages]).toEqual(['cut.pdf', bytes.length, 0]);
    });
  });

  it('counts pages by pattern when the file does not parse', async () => {
    const bytes = ascii(
      '%PDF-1.4\n1 0 obj <</Type /Page /Parent 9 0 R>>\n2 0 obj <</Type /Page>>\n3 0 obj <<',
    );
    const opened = await openPdf('cut.pdf', bytes);
    expect([opened.pages, opened.document]).toEqual([2, null]);
  });
});
