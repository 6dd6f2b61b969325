// The text tools' operations on plain strings: the positional line comparison,
// placeholder text, duplicate removal, sorting, markup and JSON formatting, and find-and-replace.
// Lengths are UTF-16 code units throughout, as the text areas count them.

/** The placeholder paragraphs, in the order they are handed out. */
export const LOREM_PARAGRAPHS: readonly string[] = [
  'Lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.',
  'Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident.',
  'Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, totam rem aperiam, eaque ipsa quae ab illo inventore veritatis.',
  'Nemo enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit, sed quia consequuntur magni dolores eos qui ratione voluptatem sequi nesciunt.',
  'Neque porro quisquam est, qui dolorem ipsum quia dolor sit amet, consectetur, adipisci velit, sed quia non numquam eius modi tempora incidunt ut labore et dolore magnam aliquam quaerat voluptatem.',
];

/** The first `count` placeholder paragraphs (1 to 5), separated by a blank line. */
export function loremText(count: number): string {
  return LOREM_PARAGRAPHS.slice(0, Math.max(0, Math.min(count, LOREM_PARAGRAPHS.length))).join(
    '\n\n',
  );
}

export type DiffStatus = 'same' | 'changed' | 'added' | 'removed';

export interface DiffRow {
  line: number;
  left: string;
  right: string;
  status: DiffStatus;
}

/** A text split into lines already, which can hand them out one by one (the editors' documents are). */
export interface LinedText {
  readonly length: number;
  readonly lines: number;
  iterLines(): Iterator<string>;
}

/** The number of lines of `text`: one more than its line feeds. */
export function lineCount(text: string | LinedText): number {
  if (typeof text !== 'string') return text.lines;
  let lines = 1;
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) lines++;
  return lines;
}

/**
 * The first `limit` rows of the line-by-line comparison of `original` with `modified`, line i of
 * one against line i of the other. Empty when both texts are. Walks the texts only as far as the rows
 * it returns, so a huge text costs no more than its first lines.
 */
export function diffRows(
  original: string | LinedText,
  modified: string | LinedText,
  limit = Infinity,
): DiffRow[] {
  if (original.length === 0 && modified.length === 0) return [];
  const rows: DiffRow[] = [];
  const left = lineReader(original);
  const right = lineReader(modified);
  while (rows.length < limit) {
    const l = left();
    const r = right();
    if (l === undefined && r === undefined) break;
    const status: DiffStatus =
      l === undefined ? 'added' : r === undefined ? 'removed' : l === r ? 'same' : 'changed';
    rows.push({ line: rows.length + 1, left: l ?? '', right: r ?? '', status });
  }
  return rows;
}

/** A reader that hands out the lines of `text` one by one, then undefined. */
function lineReader(text: string | LinedText): () => string | undefined {
  if (typeof text !== 'string') {
    const lines = text.iterLines();
    return () => {
      const next = lines.next();
      return next.done ? undefined : next.value;
    };
  }
  let at = 0;
  return () => {
    if (at > text.length) return undefined;
    const end = text.indexOf('\n', at);
    const stop = end === -1 ? text.length : end;
    const line = text.slice(at, stop);
    at = stop + 1;
    return line;
  };
}

/** The lines of `text` with every repeated line after its first occurrence left out. */
export function dedupLines(text: string): string {
  return [...new Set(text.split('\n'))].join('\n');
}

export type SortOrder = 'asc' | 'desc' | 'reverse';

/** The lines of `text` in the user's collation order, its reverse, or simply reversed. */
export function sortLines(text: string, order: SortOrder): string {
  const lines = text.split('\n');
  if (order === 'reverse') return lines.reverse().join('\n');
  const compare = new Intl.Collator().compare;
  return lines.sort(order === 'asc' ? compare : (a, b) => compare(b, a)).join('\n');
}

export type FormatMode = 'json' | 'xml' | 'html';
export type FormatResult = { text: string } | { error: string };

/** JSON written back with two-space indentation (`pretty`) or with no white space at all. */
export function formatJson(text: string, pretty: boolean): FormatResult {
  try {
    return { text: JSON.stringify(JSON.parse(text), null, pretty ? 2 : undefined) };
  } catch (error) {
    return { error: `Invalid JSON: ${error instanceof Error ? error.message : String(error)}` };
  }
}

/**
 * Markup with one tag per line, indented two spaces per level. Works on whole lines only: a line
 * that opens a tag (and is no closing tag, comment or declaration starting with "<!", nor
 * self-closing) raises the level, even when it closes the element on the same line.
 */
export function beautifyMarkup(text: string): string {
  let depth = 0;
  let out = '';
  for (const raw of text.replace(/>\s*</g, '>\n<').split('\n')) {
    const line = raw.trim();
    if (!line) continue;
    if (line.startsWith('</')) depth = Math.max(0, depth - 1);
    out += '  '.repeat(depth) + line + '\n';
    if (
      line.startsWith('<') &&
      !line.startsWith('</') &&
      !line.startsWith('<!') &&
      !line.endsWith('/>')
    )
      depth++;
  }
  return out.trim();
}

/** Markup without the white space between tags, and with every line break and the indentation after it removed. */
export function minifyMarkup(text: string): string {
  return text.replace(/>\s+</g, '><').replace(/\n\s*/g, '').trim();
}

/** Formats `text` as `mode` says; an empty or blank text is left as it is. */
export function formatText(text: string, mode: FormatMode, pretty: boolean): FormatResult {
  if (text.trim() === '') return { text };
  if (mode === 'json') return formatJson(text, pretty);
  return { text: pretty ? beautifyMarkup(text) : minifyMarkup(text) };
}

/** `text` with every regular-expression special character escaped, so it matches itself. */
export function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

export interface SearchOptions {
  search: string;
  regex: boolean;
  caseSensitive: boolean;
}

/** The pattern the search options describe, or an error text when it is not a valid expression. */
export function buildPattern(
  options: SearchOptions,
  global: boolean,
): { pattern: RegExp } | { error: string } {
  const source = options.regex ? options.search : escapeRegExp(options.search);
  const flags = (global ? 'g' : '') + (options.caseSensitive ? '' : 'i');
  try {
    return { pattern: new RegExp(source, flags) };
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
}

/** The number of matches of a global `pattern` in `text`; an empty match counts and moves on by one. */
export function countMatches(pattern: RegExp, text: string): number {
  pattern.lastIndex = 0;
  let count = 0;
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    count++;
    if (match[0] === '') pattern.lastIndex++;
  }
  return count;
}
