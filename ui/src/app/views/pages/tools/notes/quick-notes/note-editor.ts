// The editor of a note's text. It draws only the lines in sight, so a note of many megabytes stays
// editable; a plain text area lays out and re-measures the whole text on every keystroke.
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { EditorState, Extension } from '@codemirror/state';
import { EditorView, keymap, placeholder } from '@codemirror/view';

import { pageNonce } from '../../../../../core/page-nonce';

// The page's own colours, so the editor follows the light and dark looks without a theme of its own.
const look = EditorView.theme({
  '&': { height: '100%', color: 'var(--p-text-color)', backgroundColor: 'transparent' },
  '&.cm-focused': { outline: 'none' },
  '.cm-scroller': { fontFamily: 'inherit', lineHeight: 'inherit', overflow: 'auto' },
  '.cm-content': { padding: '0.75rem', caretColor: 'var(--p-text-color)' },
  '.cm-line': { padding: '0' },
  '.cm-cursor, .cm-dropCursor': { borderLeftColor: 'var(--p-text-color)' },
  '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground, ::selection':
    { backgroundColor: 'var(--p-highlight-background)' },
  '.cm-placeholder': { color: 'var(--p-text-muted-color)' },
});

/** What the editor is set up with besides its text: the same for every note. */
function setup(onChange: () => void, onBlur: () => void): Extension {
  return [
    history(),
    keymap.of([...defaultKeymap, ...historyKeymap]),
    EditorView.lineWrapping,
    placeholder('Start writing...'),
    // The editable element takes the id and label the text area had, so tests and assistive
    // technology find the note's text where they always did.
    EditorView.contentAttributes.of({ id: 'notes-content-input', 'aria-label': 'Note', spellcheck: 'false' }),
    // The editor adds its styles at run time; the page's content policy allows them only with its nonce.
    EditorView.cspNonce.of(pageNonce() ?? ''),
    look,
    EditorView.updateListener.of((update) => {
      if (update.docChanged) onChange();
    }),
    EditorView.domEventHandlers({ blur: () => void onBlur() }),
  ];
}

export interface NoteEditor {
  /** Shows `text` with its own undo history (a note's undo never reaches into another note). */
  load(text: string): void;
  text(): string;
  length(): number;
  focus(): void;
  destroy(): void;
}

/**
 * An editor in `parent`. `onChange` runs after every change of the text (not after `load`), `onBlur`
 * when it loses the keyboard focus.
 */
export function createNoteEditor(parent: HTMLElement, onChange: () => void, onBlur: () => void): NoteEditor {
  const extensions = setup(onChange, onBlur);
  const view = new EditorView({ parent, state: EditorState.create({ extensions }) });
  return {
    load: (text) => view.setState(EditorState.create({ doc: text, extensions })),
    text: () => view.state.doc.toString(),
    length: () => view.state.doc.length,
    focus: () => view.focus(),
    destroy: () => view.destroy(),
  };
}
