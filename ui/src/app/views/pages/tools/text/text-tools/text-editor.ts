// The editor of the text tools' working text. It lays out only the lines in sight, so typing at the
// end of megabytes or replacing them all at once costs about what a short text does.
import {
  Component,
  DestroyRef,
  InjectionToken,
  ElementRef,
  effect,
  inject,
  input,
  model,
  untracked,
} from '@angular/core';
import { history, insertNewline, isolateHistory } from '@codemirror/commands';
import { Annotation, Compartment, EditorState, Prec } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';

import {
  plainTextEditing,
  plainTextLabels,
} from '../../../../../shared/plain-text-editor/plain-text-editor';
import { largePaste } from './large-paste';
import { Text, docOf } from './working-text';

// Marks the transactions that show a text set from outside, so they are not reported back as edits.
const fromOutside = Annotation.define<boolean>();

/**
 * Roughly how many code units of earlier texts undo may hold. Undo keeps every earlier text whole, and a
 * case conversion or a format replaces all of it: at 100 steps and more, a long run of them on a 5 MB
 * text would hold about a gigabyte.
 */
export const UNDO_BUDGET = new InjectionToken<number>('UNDO_BUDGET', {
  providedIn: 'root',
  factory: () => 64 * 1024 * 1024,
});
// The history keeps the steps it was asked for and up to this many more before it lets the oldest go.
const UNDO_SLACK = 21;

/**
 * How many steps undo keeps at the least for a text of `length` code units within `budget`: 100, fewer
 * over ~550,000 with the default budget.
 */
export function undoDepth(length: number, budget: number): number {
  return Math.min(100, Math.max(1, Math.floor(budget / Math.max(length, 1)) - UNDO_SLACK));
}

/** The editable element, readable and writable through `value` as a text area is. */
type Editable = HTMLElement & { value: string };

@Component({
  selector: 'app-text-editor',
  template: '',
  // Drawn as the kit's text areas are, from the form-field colours the page always has (a text
  // area's own are there only once one has been shown).
  styles: `
    :host {
      display: block;
      min-height: 0;
      overflow: hidden;
      border: 1px solid var(--p-form-field-border-color);
      border-radius: var(--p-form-field-border-radius);
      background: var(--p-form-field-background);
      color: var(--p-form-field-color);
      box-shadow: var(--p-form-field-shadow);
      transition: border-color var(--p-form-field-transition-duration);
    }
    :host(:hover) {
      border-color: var(--p-form-field-hover-border-color);
    }
    :host(:focus-within) {
      border-color: var(--p-form-field-focus-border-color);
    }
  `,
})
export class TextEditor {
  /** The text shown, and every edit made in the editor. */
  readonly doc = model.required<Text>();
  /** The id of the editable element. */
  readonly editorId = input.required<string>();
  readonly placeholder = input('');
  /** The accessible name. */
  readonly label = input('Text');

  private readonly host = inject<ElementRef<HTMLElement>>(ElementRef).nativeElement;
  private readonly undoBudget = inject(UNDO_BUDGET);
  private readonly labels = new Compartment();
  private readonly undoHistory = new Compartment();
  private view: EditorView | undefined;
  // The text the editor shows, as far as the binding knows: what it was given or reported last.
  private shown: Text | undefined;

  constructor() {
    effect(() => {
      const doc = this.doc();
      untracked(() => this.show(doc));
    });
    effect(() => {
      const labels = plainTextLabels({
        id: this.editorId(),
        label: this.label(),
        placeholder: this.placeholder(),
      });
      untracked(() => this.view?.dispatch({ effects: this.labels.reconfigure(labels) }));
    });
    inject(DestroyRef).onDestroy(() => this.view?.destroy());
  }

  private show(doc: Text): void {
    if (doc === this.shown) return;
    this.shown = doc;
    if (!this.view) {
      this.view = this.create(doc);
      return;
    }
    // One transaction, so one undo step brings the earlier text back; the caret stays where it was,
    // as far as the new text reaches.
    const state = this.view.state;
    this.view.dispatch({
      changes: { from: 0, to: state.doc.length, insert: doc },
      selection: { anchor: Math.min(state.selection.main.head, doc.length) },
      annotations: [fromOutside.of(true), isolateHistory.of('full')],
    });
  }

  private create(doc: Text): EditorView {
    const labels = plainTextLabels({
      id: this.editorId(),
      label: this.label(),
      placeholder: this.placeholder(),
    });
    const editing = plainTextEditing({
      padding: 'var(--p-form-field-padding-y) var(--p-form-field-padding-x)',
      undoHistory: this.undoHistory.of(
        history({ minDepth: undoDepth(doc.length, this.undoBudget) }),
      ),
      onChange: (update) => {
        if (update.transactions.every((tr) => tr.annotation(fromOutside))) return;
        this.shown = update.state.doc;
        this.doc.set(this.shown);
      },
    });
    const view = new EditorView({
      parent: this.host,
      state: EditorState.create({
        doc,
        // Enter breaks the line and nothing more, as in a text area: no indentation copied, no
        // white space taken away, so the figures count what was typed.
        extensions: [
          Prec.high(keymap.of([{ key: 'Enter', run: insertNewline }])),
          largePaste,
          editing,
          // The depth follows the text's length; the steps kept so far stay.
          EditorState.transactionExtender.of((tr) => {
            const depth = undoDepth(tr.newDoc.length, this.undoBudget);
            if (!tr.docChanged || depth === undoDepth(tr.startState.doc.length, this.undoBudget))
              return null;
            return { effects: this.undoHistory.reconfigure(history({ minDepth: depth })) };
          }),
          this.labels.of(labels),
        ],
      }),
    });
    // Scripts (the window tests among them) read and set the text as they would a text area's.
    Object.defineProperty(view.contentDOM as Editable, 'value', {
      configurable: true,
      get: () => view.state.doc.toString(),
      set: (text: string) =>
        view.dispatch({
          changes: { from: 0, to: view.state.doc.length, insert: docOf(String(text)) },
          userEvent: 'input',
        }),
    });
    return view;
  }
}
