// Writing and reading PDF documents with pdf-lib: images and text to PDF, page counts, merging and
// splitting. Long work yields to the event loop between pages, so the window keeps answering.
import { PDFDocument, PDFFont, StandardFonts, rgb } from 'pdf-lib';

import {
  FONT_SIZE,
  MARGIN,
  PAGE_HEIGHT,
  PAGE_WIDTH,
  PageRange,
  baselineOf,
  countPagesByPattern,
  imagePlacement,
  paginate,
  wrapText,
} from './pdf-layout';

export interface PdfImage {
  bytes: Uint8Array;
  type: 'image/png' | 'image/jpeg';
}

/** A PDF file read for info, merging or splitting. */
export interface OpenedPdf {
  name: string;
  size: number;
  pages: number;
  /** Null when pdf-lib could not parse the file and the pages were counted by pattern. */
  document: PDFDocument | null;
}

export type Progress = (done: number, total: number) => void;

/** Pages copied between two yields to the event loop. */
const PAGES_PER_STEP = 10;
const OBJECTS_PER_TICK = 200;

const nextTick = () => new Promise<void>((resolve) => setTimeout(resolve));

/** One A4 page per image, each scaled to touch two sides of its page and centred. */
export async function imagesToPdf(images: PdfImage[]): Promise<Uint8Array> {
  const document = await PDFDocument.create();
  for (const image of images) {
    const embedded =
      image.type === 'image/png'
        ? await document.embedPng(image.bytes)
        : await document.embedJpg(image.bytes);
    const page = document.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
    page.drawImage(embedded, imagePlacement(embedded.width, embedded.height));
  }
  return document.save();
}

/** Text set in Courier 12 on A4 pages; the title becomes the document's title entry. */
export async function textToPdf(title: string, content: string): Promise<Uint8Array> {
  const document = await PDFDocument.create();
  document.setTitle(title);
  const font = await document.embedFont(StandardFonts.Courier);
  const unshown = firstUnshown(content, font);
  if (unshown) throw new Error(unshown);
  for (const lines of paginate(wrapText(content))) {
    const page = document.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
    lines.forEach((line, k) => {
      if (line)
        page.drawText(line, {
          x: MARGIN,
          y: baselineOf(k),
          size: FONT_SIZE,
          font,
          color: rgb(0, 0, 0),
        });
    });
  }
  if (document.getPageCount() === 0) document.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
  return document.save();
}

// Characters that look like nothing, or like a space, when quoted: named instead.
const CHARACTER_NAMES: Readonly<Record<string, string>> = {
  '\t': 'a tab character',
  '\r': 'a carriage return',
  '\v': 'a vertical tab',
  '\f': 'a form feed',
  '\u00a0': 'a no-break space',
  '\u200b': 'a zero-width space',
  '\u2028': 'a line separator',
  '\u2029': 'a paragraph separator',
  '\ufeff': 'a byte order mark',
};

/**
 * A character as a message names it: a tab or another blank or invisible one by its name, a control
 * or format character by its code point ("the character U+0007"), any other in quotation marks.
 */
export function characterName(c: string): string {
  const named = CHARACTER_NAMES[c];
  if (named) return named;
  if (/^[\p{Cc}\p{Cf}\p{Zs}\p{Zl}\p{Zp}]$/u.test(c)) {
    const code = c.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0');
    return `the character U+${code}`;
  }
  return `"${c}"`;
}

/** Names the first character (whole, not half a surrogate pair) the font's encoding cannot show. */
function firstUnshown(content: string, font: PDFFont): string {
  const known = new Map<string, boolean>();
  let line = 1;
  for (const c of content) {
    if (c === '\n') {
      line++;
      continue;
    }
    let shown = known.get(c);
    if (shown === undefined) {
      try {
        font.encodeText(c);
        shown = true;
      } catch {
        shown = false;
      }
      known.set(c, shown);
    }
    if (!shown) return `line ${line} holds ${characterName(c)}, which the Courier font cannot show`;
  }
  return '';
}

/**
 * Reads a PDF file. Rejects with a text for the user when it is not a PDF, is encrypted, or (unless
 * `unknownPages` allows a count of 0 for "unknown") neither pdf-lib nor the page pattern finds a page in
 * it. A file pdf-lib cannot parse is counted by pattern, in its own bytes and inside its object streams.
 */
export async function openPdf(
  name: string,
  bytes: Uint8Array,
  { unknownPages = false } = {},
): Promise<OpenedPdf> {
  const head = new TextDecoder('latin1').decode(bytes.subarray(0, 1024));
  if (!head.includes('%PDF-')) throw new Error(`${name} is not a PDF file`);
  try {
    const document = await PDFDocument.load(bytes, { updateMetadata: false });
    const pages = document.getPageCount();
    if (pages > 0) return { name, size: bytes.length, pages, document };
  } catch (e) {
    // pdf-lib's own error class does not survive bundling as one class; its text does.
    if (/is encrypted/.test(String(e)))
      throw new Error(
        `${name} is encrypted; open it with its password and save an unprotected copy first`,
      );
  }
  const pages = await countPagesOfDamaged(bytes);
  if (pages > 0 || unknownPages) return { name, size: bytes.length, pages, document: null };
  throw new Error(`${name} is damaged or incomplete: no pages could be read`);
}

/**
 * The pages of a file pdf-lib cannot parse, by pattern: in the file's own bytes and in each of its
 * compressed object streams, where writers put most objects (page objects too). 0 when an object stream
 * cannot be read whole, since pages may sit in it.
 */
async function countPagesOfDamaged(bytes: Uint8Array): Promise<number> {
  let pages = countPagesByPattern(bytes);
  for (const stream of objectStreams(bytes)) {
    const inflated = stream && (await inflate(stream));
    if (!inflated) return 0;
    pages += countPagesByPattern(inflated);
  }
  return pages;
}

/**
 * The data of each object stream (a Flate stream of /Type /ObjStm with a direct /Length) in the file,
 * or null for one whose data is cut short or whose form cannot be told.
 */
function objectStreams(bytes: Uint8Array): (Uint8Array | null)[] {
  const text = new TextDecoder('latin1').decode(bytes);
  const found: (Uint8Array | null)[] = [];
  const head =
    /<<((?:[^<>]|<<[^<>]*>>)*\/Type\s*\/ObjStm(?:[^<>]|<<[^<>]*>>)*)>>\s*stream(\r\n|\n|\r)/g;
  for (let match = head.exec(text); match; match = head.exec(text)) {
    const dictionary = match[1];
    const length = /\/Length\s+(\d+)(?!\s+\d+\s+R)/.exec(dictionary);
    const start = match.index + match[0].length;
    const end = length ? start + Number(length[1]) : -1;
    const flate = /\/Filter\s*(\[\s*)?\/FlateDecode\s*\]?/.test(dictionary);
    const closed = end >= 0 && /^\s*endstream/.test(text.slice(end, end + 32));
    found.push(flate && closed ? bytes.subarray(start, end) : null);
  }
  return found;
}

/** The inflated bytes of a Flate stream, or null when they cannot be read whole. */
async function inflate(data: Uint8Array): Promise<Uint8Array | null> {
  try {
    const inflater = new DecompressionStream('deflate');
    const writer = inflater.writable.getWriter();
    // Awaited through the reads below; a write that fails fails them too.
    writer.write(data as Uint8Array<ArrayBuffer>).catch(() => undefined);
    writer.close().catch(() => undefined);
    const reader = inflater.readable.getReader();
    const parts: Uint8Array[] = [];
    let length = 0;
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      parts.push(read.value);
      length += read.value.length;
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  } catch {
    return null;
  }
}

function readable(pdf: OpenedPdf): PDFDocument {
  if (!pdf.document) throw new Error(`${pdf.name} is damaged: its pages cannot be copied`);
  return pdf.document;
}

async function copyPages(
  target: PDFDocument,
  source: PDFDocument,
  indices: number[],
  step: () => Promise<void>,
) {
  for (let i = 0; i < indices.length; i += PAGES_PER_STEP) {
    const pages = await target.copyPages(source, indices.slice(i, i + PAGES_PER_STEP));
    for (const page of pages) target.addPage(page);
    await step();
  }
}

/** All pages of `files`, in their order, in one document. */
export async function mergePdfs(files: OpenedPdf[], progress: Progress): Promise<Uint8Array> {
  const total = files.reduce((sum, f) => sum + f.pages, 0);
  const merged = await PDFDocument.create();
  let done = 0;
  for (const file of files) {
    const source = readable(file);
    await copyPages(merged, source, source.getPageIndices(), async () => {
      done = merged.getPageCount();
      progress(done, total);
      await nextTick();
    });
  }
  return merged.save({ objectsPerTick: OBJECTS_PER_TICK });
}

/** One document per range, in the order given. */
export async function splitPdf(
  file: OpenedPdf,
  ranges: PageRange[],
  progress: Progress,
): Promise<Uint8Array[]> {
  const source = readable(file);
  const parts: Uint8Array[] = [];
  for (const [n, range] of ranges.entries()) {
    const part = await PDFDocument.create();
    const indices = Array.from(
      { length: range.last - range.first + 1 },
      (_, i) => range.first - 1 + i,
    );
    await copyPages(part, source, indices, nextTick);
    parts.push(await part.save({ objectsPerTick: OBJECTS_PER_TICK }));
    progress(n + 1, ranges.length);
  }
  return parts;
}
