// The editor of a note's text: the shared plain-text editor, with its own undo history per note.
import { EditorState, Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

import {
  plainTextEditing,
  plainTextLabels,
} from '../../../../../shared/plain-text-editor/plain-text-editor';

/** What the editor is set up with besides its text: the same for every note. */
function setup(onChange: () => void, onBlur: () => void): Extension {
  return [
    plainTextEditing({ onChange: () => onChange(), onBlur }),
    plainTextLabels({ id: 'notes-content-input', label: 'Note', placeholder: 'Start writing...' }),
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
export function createNoteEditor(
  parent: HTMLElement,
  onChange: () => void,
  onBlur: () => void,
): NoteEditor {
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
