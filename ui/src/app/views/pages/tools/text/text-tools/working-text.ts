// The working text as the editors hold it: a tree of lines that edits share, which knows its length and
// its number of lines without reading them.
import { Text } from '@codemirror/state';

export { Text };

/** `text` as a document, split at line breaks as the editor splits pasted text. */
export function docOf(text: string): Text {
  // Splitting at a plain line feed is several times faster than at a pattern, and most texts have no other.
  return Text.of(text.includes('\r') ? text.split(/\r\n?|\n/) : text.split('\n'));
}
