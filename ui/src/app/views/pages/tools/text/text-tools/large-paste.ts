// A paste of megabytes, read into lines a slice at a time so the window paints between slices, and put
// into the editor in one transaction once whole. Splitting 50 MB into lines at once holds the window
// for about a quarter of a second.
import { Text } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

import { nextTask } from './next-task';

/** Pastes shorter than this (in code units) go the editor's own way, at once. */
export const LARGE_PASTE = 1_000_000;
// Code units read into lines per slice: a few milliseconds' work.
const SLICE = 500_000;

/**
 * `text` as a document, built `slice` code units of lines at a time; `done` gets it, unless `stop` says
 * so before a slice.
 */
export function buildDoc(
  text: string,
  done: (doc: Text) => void,
  stop: () => boolean,
  slice = SLICE,
): void {
  const split = text.includes('\r') ? /\r\n?|\n/ : '\n';
  let doc: Text | undefined;
  let at = 0;
  const step = () => {
    if (stop()) return;
    // Each slice ends before a line break (both characters of a CR LF), so its lines are whole.
    let end = at + slice >= text.length ? -1 : text.indexOf('\n', at + slice);
    if (end === -1) end = text.length;
    const breakAt = end > at && text.charCodeAt(end - 1) === 13 ? end - 1 : end;
    const lines = text.slice(at, breakAt).split(split);
    // Appending joins the last line with the next piece's first: an empty first line is the break.
    if (doc) lines.unshift('');
    doc = doc ? doc.append(Text.of(lines)) : Text.of(lines);
    at = end + 1;
    if (end < text.length) nextTask(step);
    else done(doc);
  };
  step();
}

/** Takes a large paste over from the editor; smaller ones are left to it. */
export const largePaste = EditorView.domEventHandlers({
  paste(event, view) {
    const text = event.clipboardData?.getData('text/plain');
    if (!text || text.length < LARGE_PASTE || view.state.readOnly) return false;
    event.preventDefault();
    const original = view.state.doc;
    buildDoc(
      text,
      (doc) =>
        view.dispatch(view.state.replaceSelection(doc), {
          userEvent: 'input.paste',
          scrollIntoView: true,
        }),
      // A closed editor, or a text changed while the paste was read, drops it, as a newer edit wins.
      () => !view.dom.isConnected || view.state.doc !== original,
    );
    return true;
  },
});
