// The page geometry, text layout and file naming of the PDFs the tools write, and the reading of page
// ranges; plain functions, so each rule is tested without writing a document.

export const PAGE_WIDTH = 595;
export const PAGE_HEIGHT = 842;
export const FONT_SIZE = 12;
export const LINE_HEIGHT = 14;
export const MARGIN = 72;
/** Courier's advance is 600/1000 em: floor(451 / 7.2). */
export const CHARS_PER_LINE = Math.floor((PAGE_WIDTH - 2 * MARGIN) / (FONT_SIZE * 0.6));
export const LINES_PER_PAGE = Math.floor((PAGE_HEIGHT - 2 * MARGIN) / LINE_HEIGHT);

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Where an image of w x h goes on an A4 page: scaled to touch two sides, centred, no margin. */
export function imagePlacement(w: number, h: number): Rect {
  const s = Math.min(PAGE_WIDTH / w, PAGE_HEIGHT / h);
  const width = w * s;
  const height = h * s;
  return { x: (PAGE_WIDTH - width) / 2, y: (PAGE_HEIGHT - height) / 2, width, height };
}

/** Breaks text into lines of at most `n` characters, at the last space that fits, else hard at n. */
export function wrapText(text: string, n = CHARS_PER_LINE): string[] {
  const lines: string[] = [];
  for (const line of text.split('\n')) {
    if (line.length <= n) {
      lines.push(line);
      continue;
    }
    let rest = line;
    while (rest.length > n) {
      const space = rest.lastIndexOf(' ', n);
      const cut = space > 0 ? space : n;
      lines.push(rest.slice(0, cut));
      rest = rest.slice(cut).trimStart();
    }
    if (rest) lines.push(rest);
  }
  return lines;
}

/** The lines in groups of one page each. */
export function paginate<T>(lines: T[], perPage = LINES_PER_PAGE): T[][] {
  const pages: T[][] = [];
  for (let i = 0; i < lines.length; i += perPage) pages.push(lines.slice(i, i + perPage));
  return pages;
}

/** The baseline of line k of a page. */
export function baselineOf(k: number): number {
  return PAGE_HEIGHT - MARGIN - LINE_HEIGHT * k;
}

/** "  My   notes " gives "My_notes.pdf"; a blank title gives "Document.pdf". */
export function pdfFileName(title: string): string {
  return `${(title.trim() || 'Document').replace(/\s+/g, '_')}.pdf`;
}

/** A file's name without its ".pdf", for naming what is made from it. */
export function baseName(fileName: string): string {
  return fileName.replace(/\.pdf$/i, '') || 'document';
}

/**
 * Counts page objects by their "/Type /Page" entries, for files the PDF reader cannot parse. Page
 * objects inside compressed object streams are not seen.
 */
export function countPagesByPattern(bytes: Uint8Array): number {
  const text = new TextDecoder('windows-1252').decode(bytes);
  return text.match(/\/Type[\t\n\v\f\r \u00a0]*\/Page[^s]/g)?.length ?? 0;
}

/** Page numbers, 1-based, of one part of a split. */
export type PageRange = { first: number; last: number };

/**
 * Reads "1-3,5" into the parts of a split of a document of `pageCount` pages; blank means every page
 * alone. Returns the reason as text when a part is not a range of that document.
 */
export function parseRanges(text: string, pageCount: number): PageRange[] | string {
  if (!text.trim()) {
    return Array.from({ length: pageCount }, (_, i) => ({ first: i + 1, last: i + 1 }));
  }
  const ranges: PageRange[] = [];
  for (const raw of text.split(',')) {
    const part = raw.trim();
    const match = /^(\d+)(?:\s*-\s*(\d+))?$/.exec(part);
    if (!match) return `"${part}" is not a page or a range such as 1-3`;
    const first = Number(match[1]);
    const last = match[2] === undefined ? first : Number(match[2]);
    if (first < 1) return `Pages are counted from 1; "${part}" starts at ${first}`;
    if (last < first) return `"${part}" ends before it starts`;
    if (last > pageCount)
      return `"${part}" goes past the last page; the document has ${pageCount} ${pageCount === 1 ? 'page' : 'pages'}`;
    ranges.push({ first, last });
  }
  return ranges;
}

/** "report-1-3.pdf", "report-5.pdf". */
export function partFileName(base: string, range: PageRange): string {
  return `${base}-${range.first === range.last ? range.first : `${range.first}-${range.last}`}.pdf`;
}
