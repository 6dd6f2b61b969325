// Title Case and Sentence case of texts up to many megabytes. Title Case lowers the whole text, then
// raises each word's first character in place in its UTF-8 bytes: one pass over the bytes takes tens
// of milliseconds for megabytes, where cutting the text into words takes half a second. What cannot be
// raised in place goes word by word.

const WORD_CHARACTER = /[\p{L}\p{N}_]/u;
// In a pattern that reads characters, a half of a pair of code units matches only when it stands alone
// (and would come out of the encoder as a replacement character).
const LONE_HALF = /\p{Cs}/u;

// What a character is here: white space as patterns know it, a word character (a letter, digit or
// underscore of any script), or neither. Looked up once per character and remembered.
const BLANK = 1;
const WORD = 2;
const OTHER = 3;

const kindsBelow65536 = new Uint8Array(0x10000);
const kindsAbove = new Map<number, number>();
// Each character's upper case as UTF-8, once asked for.
const upperBytes = new Map<number, Uint8Array>();
const utf8 = new TextEncoder();

function kindOf(point: number): number {
  let kind = point < 0x10000 ? kindsBelow65536[point] : (kindsAbove.get(point) ?? 0);
  if (kind === 0) {
    const character = String.fromCodePoint(point);
    kind = /^\s$/u.test(character) ? BLANK : WORD_CHARACTER.test(character) ? WORD : OTHER;
    if (point < 0x10000) kindsBelow65536[point] = kind;
    else kindsAbove.set(point, kind);
  }
  return kind;
}

function upperCaseBytes(point: number): Uint8Array {
  let bytes = upperBytes.get(point);
  if (bytes === undefined) {
    bytes = utf8.encode(String.fromCodePoint(point).toUpperCase());
    upperBytes.set(point, bytes);
  }
  return bytes;
}

/** The number of bytes of the UTF-8 character of more than one byte that starts with `lead`. */
function widthOf(lead: number): number {
  return lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
}

/** The character of `width` bytes (two to four) at `at`. */
function pointAt(bytes: Uint8Array, at: number, width: number): number {
  const lead = bytes[at];
  if (width === 2) return ((lead & 0x1f) << 6) | (bytes[at + 1] & 0x3f);
  if (width === 3)
    return ((lead & 0x0f) << 12) | ((bytes[at + 1] & 0x3f) << 6) | (bytes[at + 2] & 0x3f);
  return (
    ((lead & 0x07) << 18) |
    ((bytes[at + 1] & 0x3f) << 12) |
    ((bytes[at + 2] & 0x3f) << 6) |
    (bytes[at + 3] & 0x3f)
  );
}

/** Puts `point` raised over the `width` bytes at `at`; false when its upper case has another length. */
function raiseAt(bytes: Uint8Array, at: number, width: number, point: number): boolean {
  const upper = upperCaseBytes(point);
  if (upper.length !== width) return false;
  for (let i = 0; i < width; i++) bytes[at + i] = upper[i];
  return true;
}

function decode(bytes: Uint8Array): string {
  // A byte order mark at the start is text like any other.
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
}

/**
 * Each run of non-blank characters from its first word character (a letter, digit or underscore of
 * any script) on, capitalised: that character upper case, the rest of the run lower case. What comes
 * before a run's first word character stays as it was. The text is lowered as a whole, so a sigma
 * that ends a word takes its final form.
 */
export function toTitleCase(text: string): string {
  const lower = text.toLowerCase();
  // A dotted capital I grows when lowered, so the lowered text's characters no longer line up.
  if (lower.length !== text.length || LONE_HALF.test(lower)) return titleCaseByRuns(text);
  const bytes = utf8.encode(lower);
  let beforeWord = true;
  // `at` walks the bytes, `unit` the same character's place in the text.
  for (let at = 0, unit = 0; at < bytes.length;) {
    const lead = bytes[at];
    if (lead < 0x80) {
      // Most characters of most texts; no other character lowers to one of these but the Kelvin sign
      // ("K"), a word character.
      const kind = kindsBelow65536[lead] || kindOf(lead);
      if (kind === BLANK) {
        beforeWord = true;
      } else if (beforeWord && kind === WORD) {
        beforeWord = false;
        const original = text.charCodeAt(unit);
        if (original >= 0x80) return titleCaseByRuns(text);
        if (original >= 97 && original <= 122) bytes[at] = original - 32;
        else bytes[at] = original;
      }
      at++;
      unit++;
      continue;
    }
    const width = widthOf(lead);
    const point = pointAt(bytes, at, width);
    const kind = kindsBelow65536[point] || kindOf(point);
    if (kind === BLANK) {
      beforeWord = true;
    } else if (beforeWord) {
      // The character as it was before lowering: raised if it starts the word, kept if it comes before.
      const original = text.codePointAt(unit)!;
      if (kind === WORD) {
        beforeWord = false;
        if (!raiseAt(bytes, at, width, original)) return titleCaseByRuns(text);
      } else if (original !== point) {
        return titleCaseByRuns(text);
      }
    }
    at += width;
    unit += width === 4 ? 2 : 1;
  }
  return decode(bytes);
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
  // One pattern over the lowered text: sentences are few beside words, and a walk over the bytes is no
  // faster here.
  return text
    .toLowerCase()
    .replace(
      /(^\s*|[.!?]\s*)([\p{L}\p{N}_])/gu,
      (_, lead: string, first: string) => lead + first.toUpperCase(),
    );
}
