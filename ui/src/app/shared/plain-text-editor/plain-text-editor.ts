// The set-up shared by the editors of plain text (a note, the text tools' working text). The editor
// draws only the lines in sight, so a text of many megabytes stays editable; a plain text area lays
// out and re-measures the whole text on every keystroke.
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { Extension } from '@codemirror/state';
import { EditorView, ViewUpdate, keymap, placeholder } from '@codemirror/view';

import { pageNonce } from '../../core/page-nonce';

/** The page's own colours, so the editor follows the light and dark looks without a theme of its own. */
function look(padding: string): Extension {
  return EditorView.theme({
    '&': { height: '100%', color: 'var(--p-text-color)', backgroundColor: 'transparent' },
    '&.cm-focused': { outline: 'none' },
    '.cm-scroller': { fontFamily: 'inherit', lineHeight: 'inherit', overflow: 'auto' },
    '.cm-content': { padding, caretColor: 'var(--p-text-color)' },
    '.cm-line': { padding: '0' },
    '.cm-cursor, .cm-dropCursor': { borderLeftColor: 'var(--p-text-color)' },
    '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground, ::selection':
      { backgroundColor: 'var(--p-highlight-background)' },
    '.cm-placeholder': { color: 'var(--p-text-muted-color)' },
  });
}

export interface PlainTextEditing {
  /** Runs after every update that changed the text. */
  onChange: (update: ViewUpdate) => void;
  /** Runs when the editor loses the keyboard focus. */
  onBlur?: () => void;
  /** Space between the editor's edge and its text; a CSS length or pair of them. */
  padding?: string;
  /** The undo history; the usual one when not given. */
  undoHistory?: Extension;
}

/** Undo, the usual keys, wrapped lines and the page's colours, and the hooks the owner listens on. */
export function plainTextEditing({
  onChange,
  onBlur,
  padding = '0.75rem',
  undoHistory = history(),
}: PlainTextEditing): Extension {
  return [
    undoHistory,
    keymap.of([...defaultKeymap, ...historyKeymap]),
    EditorView.lineWrapping,
    // The editor adds its styles at run time; the page's content policy allows them only with its nonce.
    EditorView.cspNonce.of(pageNonce() ?? ''),
    look(padding),
    EditorView.updateListener.of((update) => {
      if (update.docChanged) onChange(update);
    }),
    EditorView.domEventHandlers({ blur: () => void onBlur?.() }),
  ];
}

export interface PlainTextLabels {
  /** The id of the editable element, where tests and assistive technology find the text. */
  id: string;
  /** Its accessible name. */
  label: string;
  /** Shown while the text is empty, and told to assistive technology. */
  placeholder: string;
}

/** The editable element's id, name and placeholder, as a text area has them. */
export function plainTextLabels({ id, label, placeholder: hint }: PlainTextLabels): Extension {
  return [
    placeholder(hint),
    EditorView.contentAttributes.of({
      id,
      'aria-label': label,
      'aria-placeholder': hint,
      spellcheck: 'false',
    }),
  ];
}
