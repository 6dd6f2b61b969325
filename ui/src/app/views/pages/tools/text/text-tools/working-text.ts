// The working text as the editors hold it: a tree of lines that edits share, which knows its length and
// its number of lines without reading them.
import { Text } from '@codemirror/state';

export { Text };

/** `text` as a document, split at line breaks as the editor splits pasted text. */
export function docOf(text: string): Text {
  return Text.of(text.split(/\r\n?|\n/));
}
