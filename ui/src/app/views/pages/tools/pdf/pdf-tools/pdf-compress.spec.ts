import { PDFDocument, PDFName, PDFNumber, PDFRawStream } from 'pdf-lib';

import { makePng } from '../../../../../../testing/png';
import { ImageRecoder, RecodeJob, compressPdf } from './pdf-compress';
import { scaledSize } from './pdf-image-surface';

/** Stands in for the drawing surface: a "JPEG" of a few bytes at the size the job asks. */
class FakeRecoder implements ImageRecoder {
  readonly jobs: RecodeJob[] = [];
  async recode(job: RecodeJob) {
    this.jobs.push(job);
    const { width, height } = scaledSize(job.width, job.height, job.maxSide);
    return { data: Uint8Array.from([0xff, 0xd8, 1, 2, 3, 0xff, 0xd9]), width, height };
  }
}

const ascii = (text: string) => Uint8Array.from(text, (c) => c.charCodeAt(0));

function images(document: PDFDocument) {
  return document.context
    .enumerateIndirectObjects()
    .filter(
      ([, o]) =>
        o instanceof PDFRawStream && o.dict.lookup(PDFName.of('Subtype')) === PDFName.of('Image'),
    )
    .map(([, o]) => (o as PDFRawStream).dict);
}

describe('compressing a PDF', () => {
  it('re-encodes its photos at the asked size, compresses bare streams and leaves out orphans', async () => {
    const source = await PDFDocument.create();
    const photo = await source.embedPng(makePng(400, 200));
    const icon = await source.embedPng(makePng(16, 16));
    const page = source.addPage([595, 842]);
    page.drawImage(photo, { x: 0, y: 0, width: 400, height: 200 });
    page.drawImage(icon, { x: 0, y: 300, width: 16, height: 16 });
    // An object nothing refers to (left by an earlier edit), and a content stream written bare.
    source.context.register(source.context.flateStream(new Uint8Array(5000)));
    const bare = source.context.register(
      PDFRawStream.of(source.context.obj({}), ascii('0 0 m 100 100 l S\n'.repeat(200))),
    );
    page.node.addContentStream(bare);
    const bytes = await source.save({ useObjectStreams: false });

    const recoder = new FakeRecoder();
    const steps: [number, number][] = [];
    const result = await compressPdf(bytes, { quality: 0.7, maxSide: 100 }, recoder, (d, t) =>
      steps.push([d, t]),
    );

    // The photo is re-encoded from its samples; the 16-pixel icon is not worth it.
    expect(recoder.jobs.map((j) => [j.kind, j.width, j.height, j.maxSide, j.quality])).toEqual([
      ['rgb', 400, 200, 100, 0.7],
    ]);
    expect(recoder.jobs[0].data.length).toBe(400 * 200 * 3);
    expect([result.images, result.recoded]).toEqual([2, 1]);
    expect(steps.at(-1)).toEqual([2, 2]);
    expect(result.after).toBeLessThan(result.before);

    const out = await PDFDocument.load(result.bytes);
    expect(out.getPageCount()).toBe(1);
    const [jpeg] = images(out).filter(
      (d) => d.lookup(PDFName.of('Filter')) === PDFName.of('DCTDecode'),
    );
    expect([jpeg.lookup(PDFName.of('Width')), jpeg.lookup(PDFName.of('Height'))]).toEqual([
      PDFNumber.of(100),
      PDFNumber.of(50),
    ]);
    expect(jpeg.has(PDFName.of('DecodeParms'))).toBe(false);
    // The bare content stream is compressed now; the orphan is gone.
    const text = Array.from(result.bytes, (b) => String.fromCharCode(b)).join('');
    expect(text).not.toContain('100 100 l S');
    expect(
      out.context
        .enumerateIndirectObjects()
        .some(([, o]) => o instanceof PDFRawStream && o.contents.length === 5000),
    ).toBe(false);
    expect(text).toContain('/ObjStm');
  });

  it('keeps an image whose new form is not smaller, and one it cannot decode', async () => {
    const source = await PDFDocument.create();
    const photo = await source.embedPng(makePng(300, 300));
    source.addPage().drawImage(photo, { x: 0, y: 0, width: 300, height: 300 });
    const bytes = await source.save();
    const failing: ImageRecoder = {
      recode: async () => {
        throw new Error('cannot decode');
      },
    };
    const big: ImageRecoder = {
      recode: async (job) => ({
        data: new Uint8Array(10_000_000),
        width: job.width,
        height: job.height,
      }),
    };
    for (const recoder of [failing, big]) {
      const result = await compressPdf(bytes, { quality: 0.5, maxSide: 0 }, recoder);
      expect(result.recoded).toBe(0);
      const out = await PDFDocument.load(result.bytes);
      expect(images(out).map((d) => d.lookup(PDFName.of('Filter')))).toEqual([
        PDFName.of('FlateDecode'),
      ]);
    }
  });
});
