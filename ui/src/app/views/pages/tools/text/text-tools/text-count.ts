// The figures of the Count tab. The working text is a tree of chunks of whole lines that edits share:
// the figures of each chunk are kept once worked out, so after a keystroke only the chunk that
// changed is read again. A fresh text is read a budget of code units at a time, each small enough
// to leave the window free to paint between them.
import { Text } from '@codemirror/state';

export interface TextCounts {
  words: number;
  chars: number;
  noSpace: number;
  lines: number;
  /** Minutes of reading at 200 words a minute. */
  minutes: number;
}

export const NO_COUNTS: TextCounts = { words: 0, chars: 0, noSpace: 0, lines: 0, minutes: 0 };

const WORDS_PER_MINUTE = 200;

// The characters the language's `\s` matches: Unicode white space and the line terminators.
function isWhite(c: number): boolean {
  if (c <= 0x20) return c === 0x20 || (c >= 0x09 && c <= 0x0d);
  if (c < 0xa0) return false;
  return (
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000 ||
    c === 0xfeff
  );
}

/** What a piece of whole lines adds to the figures; a line break ends every word, so pieces add up. */
interface Tally {
  words: number;
  noSpace: number;
}

function tallyString(text: string): Tally {
  let words = 0;
  let noSpace = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    if (isWhite(text.charCodeAt(i))) {
      inWord = false;
    } else {
      noSpace++;
      if (!inWord) words++;
      inWord = true;
    }
  }
  return { words, noSpace };
}

// Chunks are never changed, only replaced, so what is known of one stays true while it lives.
const tallies = new WeakMap<Text, Tally>();

/** The tally of `piece`, reading at most about `budget.units` code units of chunks not read before. */
function tallyOf(piece: Text, budget: { units: number }): Tally | undefined {
  const known = tallies.get(piece);
  if (known) return known;
  let tally: Tally;
  if (piece.children) {
    tally = { words: 0, noSpace: 0 };
    let whole = true;
    for (const child of piece.children) {
      const part = tallyOf(child, budget);
      // Only a spent budget leaves a part unknown: the rest waits for the next call.
      if (!part) {
        whole = false;
        break;
      }
      tally.words += part.words;
      tally.noSpace += part.noSpace;
    }
    if (!whole) return undefined;
  } else {
    if (budget.units <= 0) return undefined;
    budget.units -= piece.length;
    tally = tallyString(piece.sliceString(0));
  }
  tallies.set(piece, tally);
  return tally;
}

/**
 * The Count tab's figures for `doc`, or undefined when more than `budget` code units would have to be
 * read first; asking again goes on from there. A text of white space only counts as nothing at all.
 */
export function countDoc(doc: Text, budget = Infinity): TextCounts | undefined {
  const tally = tallyOf(doc, { units: budget });
  if (!tally) return undefined;
  if (tally.noSpace === 0) return NO_COUNTS;
  return {
    words: tally.words,
    chars: doc.length,
    noSpace: tally.noSpace,
    lines: doc.lines,
    minutes: Math.ceil(tally.words / WORDS_PER_MINUTE),
  };
}

/** The "Read" figure: "0 sec" for nothing to read, else whole minutes. */
export function readingTime(counts: TextCounts): string {
  return counts.words === 0 ? '0 sec' : `${counts.minutes} min`;
}
