// The text tools' operations on plain strings: case conversion, the positional line comparison,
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

const WORD_CHARACTER = /[\p{L}\p{N}_]/u;

// What a character is to Title Case: white space as patterns know it, a word character (a letter,
// digit or underscore of any script), or neither. Code units are looked up once and remembered.
const BLANK = 1;
const WORD = 2;
const OTHER = 3;
// The two halves of a character beyond the first 65,536, told apart from the characters themselves.
const HIGH_HALF = 4;
const LOW_HALF = 5;

const unitKinds = new Uint8Array(0x10000);
const pairKinds = new Map<number, number>();
const upperOf = new Map<number, string>();

function kindOfCharacter(character: string): number {
  if (/^\s$/u.test(character)) return BLANK;
  return WORD_CHARACTER.test(character) ? WORD : OTHER;
}

function kindOfUnit(unit: number): number {
  let kind = unitKinds[unit];
  if (kind === 0) {
    if (unit >= 0xd800 && unit <= 0xdbff) kind = HIGH_HALF;
    else if (unit >= 0xdc00 && unit <= 0xdfff) kind = LOW_HALF;
    else kind = kindOfCharacter(String.fromCharCode(unit));
    unitKinds[unit] = kind;
  }
  return kind;
}

function kindOfPair(point: number): number {
  let kind = pairKinds.get(point);
  if (kind === undefined) {
    kind = kindOfCharacter(String.fromCodePoint(point));
    pairKinds.set(point, kind);
  }
  return kind;
}

function upperCase(point: number): string {
  let upper = upperOf.get(point);
  if (upper === undefined) {
    upper = String.fromCodePoint(point).toUpperCase();
    upperOf.set(point, upper);
  }
  return upper;
}

/**
 * Each run of non-blank characters from its first word character (a letter, digit or underscore of
 * any script) on, capitalised: that character upper case, the rest of the run lower case.
 */
export function toTitleCase(text: string): string {
  // One pass over the code units into a buffer: megabytes take tens of milliseconds, where cutting the
  // text into words and joining them again takes half a second.
  const lower = text.toLowerCase();
  // Lower-casing lengthens only a dotted capital I; such a text goes word by word.
  if (lower.length !== text.length) return titleCaseByRuns(text);
  const length = text.length;
  let out = new Uint16Array(length + 16);
  let written = 0;
  // True from a blank up to the first word character after it.
  let beforeWord = true;
  let loneHalf = false;
  for (let at = 0; at < length; ) {
    const unit = text.charCodeAt(at);
    let kind = unitKinds[unit] || kindOfUnit(unit);
    let width = 1;
    let point = unit;
    if (kind === HIGH_HALF) {
      const next = at + 1 < length ? text.charCodeAt(at + 1) : 0;
      if (next >= 0xdc00 && next <= 0xdfff) {
        point = (unit - 0xd800) * 0x400 + (next - 0xdc00) + 0x10000;
        kind = kindOfPair(point);
        width = 2;
      } else {
        kind = OTHER;
        loneHalf = true;
      }
    } else if (kind === LOW_HALF) {
      kind = OTHER;
      loneHalf = true;
    }
    if (kind === WORD && beforeWord) {
      beforeWord = false;
      if (unit < 0x80) {
        out[written++] = unit >= 97 && unit <= 122 ? unit - 32 : unit;
      } else {
        // A few characters grow when raised ("ß" becomes "SS").
        const upper = upperCase(point);
        if (written + upper.length + (length - at) > out.length) {
          const larger = new Uint16Array(out.length * 2 + upper.length);
          larger.set(out.subarray(0, written));
          out = larger;
        }
        for (let i = 0; i < upper.length; i++) out[written++] = upper.charCodeAt(i);
      }
    } else {
      // Blanks and what comes before a run's first word character stay as they are.
      if (kind === BLANK) beforeWord = true;
      const source = beforeWord ? text : lower;
      out[written++] = source.charCodeAt(at);
      if (width === 2) out[written++] = source.charCodeAt(at + 1);
    }
    at += width;
  }
  return unitsToString(out.subarray(0, written), loneHalf);
}

/** The code units as a string; a half of a pair standing alone is kept as it is. */
function unitsToString(units: Uint16Array, loneHalves: boolean): string {
  // The decoder would put a replacement character where a half stands alone; a byte order mark at the
  // start is text like any other.
  if (!loneHalves) return new TextDecoder('utf-16le', { ignoreBOM: true }).decode(units);
  let text = '';
  for (let at = 0; at < units.length; at += 8192)
    text += String.fromCharCode(...units.subarray(at, at + 8192));
  return text;
}

/** Title Case a run of non-blank characters at a time. */
function titleCaseByRuns(text: string): string {
  // Blank runs sit at the odd places.
  const parts = text.split(/(\s+)/);
  for (let i = 0; i < parts.length; i += 2) {
    const run = parts[i];
    const first = WORD_CHARACTER.exec(run);
    if (!first) continue;
    const end = first.index + first[0].length;
    parts[i] = run.slice(0, first.index) + first[0].toUpperCase() + run.slice(end).toLowerCase();
  }
  return parts.join('');
}

/**
 * All lower case, with the first word character of the text and the first after each ".", "!" or "?"
 * (white space between allowed) raised. A line break alone starts no sentence.
 */
export function toSentenceCase(text: string): string {
  return text
    .toLowerCase()
    .replace(
      /(^\s*|[.!?]\s*)([\p{L}\p{N}_])/gu,
      (_, lead: string, first: string) => lead + first.toUpperCase(),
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
