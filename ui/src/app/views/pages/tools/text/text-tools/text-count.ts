// The figures of the Count tab, worked out in one pass over the text's code units. A long text is
// counted in slices, each small enough to leave the window free to paint between them.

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

/** A count that can stop after any slice and go on later from where it stopped. */
export class CountRun {
  private at = 0;
  private words = 0;
  private noSpace = 0;
  private lineFeeds = 0;
  private inWord = false;

  constructor(readonly text: string) {}

  get done(): boolean {
    return this.at >= this.text.length;
  }

  /** Counts up to `units` more code units. */
  step(units: number): void {
    const text = this.text;
    const end = Math.min(text.length, this.at + units);
    let { words, noSpace, lineFeeds, inWord } = this;
    for (let i = this.at; i < end; i++) {
      const c = text.charCodeAt(i);
      if (isWhite(c)) {
        if (c === 0x0a) lineFeeds++;
        inWord = false;
      } else {
        noSpace++;
        if (!inWord) words++;
        inWord = true;
      }
    }
    Object.assign(this, { at: end, words, noSpace, lineFeeds, inWord });
  }

  /** The figures, once `done`. A text of white space only counts as nothing at all. */
  result(): TextCounts {
    if (this.noSpace === 0) return NO_COUNTS;
    return {
      words: this.words,
      chars: this.text.length,
      noSpace: this.noSpace,
      lines: this.lineFeeds + 1,
      minutes: Math.ceil(this.words / WORDS_PER_MINUTE),
    };
  }
}

/** The Count tab's figures for `text`, in one go. */
export function countText(text: string): TextCounts {
  const run = new CountRun(text);
  run.step(text.length);
  return run.result();
}

/** The "Read" figure: "0 sec" for nothing to read, else whole minutes. */
export function readingTime(counts: TextCounts): string {
  return counts.words === 0 ? '0 sec' : `${counts.minutes} min`;
}
