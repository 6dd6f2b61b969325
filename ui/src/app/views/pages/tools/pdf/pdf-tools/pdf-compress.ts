// Making a PDF smaller: its photos re-encoded as JPEG at a chosen quality and size (by an image recoder,
// the drawing surface in a worker), streams left uncompressed compressed, objects nobody refers to left
// out, and the rest written with object streams. Everything else (text, fonts, vector drawing) is kept
// as it is.
import {
  PDFArray,
  PDFDict,
  PDFDocument,
  PDFName,
  PDFNumber,
  PDFObject,
  PDFRawStream,
  PDFRef,
  PDFStream,
  decodePDFRawStream,
} from 'pdf-lib';

export interface CompressOptions {
  /** JPEG quality, 0 to 1. */
  quality: number;
  /** The longest side an image keeps, in pixels; larger ones are scaled down. 0 keeps every size. */
  maxSide: number;
}

/** One image to re-encode: JPEG data as it is, or 8-bit samples with 1 or 3 components. */
export interface RecodeJob {
  kind: 'jpeg' | 'gray' | 'rgb';
  data: Uint8Array;
  width: number;
  height: number;
  maxSide: number;
  quality: number;
}

/** A JPEG of 3 components. */
export interface RecodedImage {
  data: Uint8Array;
  width: number;
  height: number;
}

export interface ImageRecoder {
  /** The image as a JPEG at the asked quality and size; rejects when it cannot be decoded. */
  recode(job: RecodeJob): Promise<RecodedImage>;
}

export interface CompressResult {
  bytes: Uint8Array;
  before: number;
  after: number;
  /** Images found, and those written smaller. */
  images: number;
  recoded: number;
}

/** Images with fewer pixels are left as they are: re-encoding them gains nothing worth their quality. */
const MIN_PIXELS = 64 * 64;
const OBJECTS_PER_TICK = 200;

const nextTick = () => new Promise<void>((resolve) => setTimeout(resolve));

const name = (n: string) => PDFName.of(n);

/** The components of an image's colour space when they can be drawn as grey or RGB; 0 otherwise. */
function components(document: PDFDocument, space: PDFObject | undefined): number {
  const value = space instanceof PDFRef ? document.context.lookup(space) : space;
  if (value === name('DeviceRGB') || value === name('CalRGB')) return 3;
  if (value === name('DeviceGray') || value === name('CalGray')) return 1;
  if (value instanceof PDFArray && value.size() >= 2) {
    const family = value.lookup(0);
    if (family === name('CalRGB')) return 3;
    if (family === name('CalGray')) return 1;
    if (family === name('ICCBased')) {
      const profile = value.lookup(1);
      const n = profile instanceof PDFStream ? profile.dict.lookup(name('N')) : undefined;
      const count = n instanceof PDFNumber ? n.asNumber() : 0;
      return count === 3 || count === 1 ? count : 0;
    }
  }
  return 0;
}

function filters(dict: PDFDict): PDFName[] | null {
  const filter = dict.lookup(name('Filter'));
  if (filter === undefined) return [];
  if (filter instanceof PDFName) return [filter];
  if (filter instanceof PDFArray) {
    const list = filter.asArray();
    return list.every((f) => f instanceof PDFName) ? (list as PDFName[]) : null;
  }
  return null;
}

/** What an image stream can be re-encoded from, or null when it is left as it is. */
function recodeJob(
  document: PDFDocument,
  stream: PDFRawStream,
  options: CompressOptions,
): RecodeJob | null {
  const dict = stream.dict;
  const width = dict.lookup(name('Width'));
  const height = dict.lookup(name('Height'));
  if (!(width instanceof PDFNumber) || !(height instanceof PDFNumber)) return null;
  const w = width.asNumber();
  const h = height.asNumber();
  if (w * h < MIN_PIXELS) return null;
  // Masks, colour-key masks and remapped samples depend on the exact sample values a JPEG changes.
  if (dict.lookup(name('ImageMask'))?.toString() === 'true') return null;
  if (dict.lookup(name('Mask')) instanceof PDFArray || dict.has(name('Decode'))) return null;
  const n = components(document, dict.get(name('ColorSpace')));
  const list = filters(dict);
  if (!n || !list) return null;
  const base = { width: w, height: h, maxSide: options.maxSide, quality: options.quality };
  if (list.length === 1 && list[0] === name('DCTDecode'))
    return { kind: 'jpeg', data: stream.contents, ...base };
  const bits = dict.lookup(name('BitsPerComponent'));
  if (!(bits instanceof PDFNumber) || bits.asNumber() !== 8) return null;
  if (list.length > 1 || (list.length === 1 && list[0] !== name('FlateDecode'))) return null;
  // The decoder here knows no predictors.
  if (dict.has(name('DecodeParms'))) return null;
  const samples = list.length === 0 ? stream.contents : decodePDFRawStream(stream).decode();
  if (samples.length < w * h * n) return null;
  return { kind: n === 3 ? 'rgb' : 'gray', data: samples, ...base };
}

/** The JPEG in place of the image, with the dictionary it needs; its other entries (SMask...) stay. */
function jpegStream(document: PDFDocument, old: PDFRawStream, image: RecodedImage): PDFRawStream {
  const dict = old.dict.clone(document.context);
  for (const key of ['Filter', 'DecodeParms', 'Decode', 'Length']) dict.delete(name(key));
  dict.set(name('Width'), PDFNumber.of(image.width));
  dict.set(name('Height'), PDFNumber.of(image.height));
  dict.set(name('BitsPerComponent'), PDFNumber.of(8));
  dict.set(name('Filter'), name('DCTDecode'));
  // The surface writes RGB: a grey image's space no longer fits it.
  if (components(document, dict.get(name('ColorSpace'))) !== 3)
    dict.set(name('ColorSpace'), name('DeviceRGB'));
  return PDFRawStream.of(dict, image.data);
}

/** Every object the document's root and information refer to, directly or through others. */
function reachable(document: PDFDocument): Set<PDFRef> {
  const seen = new Set<PDFRef>();
  const walk = (start: PDFObject | undefined) => {
    const stack: (PDFObject | undefined)[] = [start];
    while (stack.length) {
      const object = stack.pop();
      if (object instanceof PDFRef) {
        if (seen.has(object)) continue;
        seen.add(object);
        stack.push(document.context.lookup(object));
      } else if (object instanceof PDFDict) {
        for (const [, value] of object.entries()) stack.push(value);
      } else if (object instanceof PDFArray) {
        stack.push(...object.asArray());
      } else if (object instanceof PDFStream) {
        stack.push(object.dict);
      }
    }
  };
  const { Root, Info, Encrypt } = document.context.trailerInfo;
  walk(Root);
  walk(Info);
  walk(Encrypt);
  return seen;
}

/**
 * The document written smaller. `progress` hears the images done and in all. Rejects with pdf-lib's
 * reading error for a file it cannot read (the caller has checked that it is a readable PDF).
 */
export async function compressPdf(
  bytes: Uint8Array,
  options: CompressOptions,
  recoder: ImageRecoder,
  progress: (done: number, total: number) => void = () => undefined,
): Promise<CompressResult> {
  const document = await PDFDocument.load(bytes, { updateMetadata: false });
  const used = reachable(document);
  const images: [PDFRef, PDFRawStream][] = [];
  for (const [ref, object] of document.context.enumerateIndirectObjects()) {
    if (!used.has(ref)) {
      document.context.delete(ref);
      continue;
    }
    if (!(object instanceof PDFRawStream)) continue;
    const dict = object.dict;
    if (dict.lookup(name('Subtype')) === name('Image')) {
      images.push([ref, object]);
    } else if (
      !dict.has(name('Filter')) &&
      dict.lookup(name('Type')) !== name('Metadata') &&
      object.contents.length > 64
    ) {
      // A stream written without compression (content streams of some writers, embedded data).
      const entries = Object.fromEntries(
        dict
          .entries()
          .filter(([key]) => key !== name('Length'))
          .map(([k, v]) => [k.asString().slice(1), v]),
      );
      document.context.assign(ref, document.context.flateStream(object.contents, entries));
    }
  }
  let recoded = 0;
  for (const [i, [ref, stream]] of images.entries()) {
    progress(i, images.length);
    const job = recodeJob(document, stream, options);
    if (job) {
      try {
        const image = await recoder.recode(job);
        if (image.data.length < stream.contents.length) {
          document.context.assign(ref, jpegStream(document, stream, image));
          recoded++;
        }
      } catch {
        // An image the surface cannot decode stays as it was.
      }
    }
    await nextTick();
  }
  progress(images.length, images.length);
  const out = await document.save({ useObjectStreams: true, objectsPerTick: OBJECTS_PER_TICK });
  return { bytes: out, before: bytes.length, after: out.length, images: images.length, recoded };
}
