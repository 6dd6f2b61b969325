// Quick notes: a searchable list of plain-text notes and an editor for the selected one, with a
// Markdown preview. Every change is stored without a save button: at once while the note is small; for
// a large note, once typing pauses (writing megabytes on every keystroke would stall the typing), and
// always before the view leaves the note.
import {
  Component,
  DestroyRef,
  ElementRef,
  PendingTasks,
  ViewEncapsulation,
  afterRenderEffect,
  computed,
  inject,
  signal,
  untracked,
  viewChild,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { DomSanitizer, SafeHtml } from '@angular/platform-browser';
import { ButtonDirective } from 'primeng/button';
import { IconField } from 'primeng/iconfield';
import { InputIcon } from 'primeng/inputicon';
import { InputText } from 'primeng/inputtext';
import { Tooltip } from 'primeng/tooltip';

import { logDevError } from '../../../../../core/dev-log';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { loadMarkdown } from './markdown';
import { Note, newNote, readNotes, writeNotes } from './note';
import { NoteEditor, createNoteEditor } from './note-editor';
import { noteRelativeTime } from './relative-time';
import { plainSnippet } from './snippet';

// The list shows one line of each note; a long note is cut well before layout would see all of it.
const PREVIEW_CHARS = 200;

// Up to this many characters a note is stored on every keystroke; above it, writes are held back until
// typing pauses for SAVE_DELAY_MS (or the note is left, the editor loses focus or the page goes away).
export const LARGE_NOTE_CHARS = 256 * 1024;
export const SAVE_DELAY_MS = 300;

interface NoteRow {
  id: string;
  title: string;
  preview: string;
  when: string;
}

@Component({
  selector: 'app-quick-notes',
  imports: [FormsModule, ButtonDirective, IconField, InputIcon, InputText, Tooltip, ToolHeader],
  templateUrl: './quick-notes.html',
  styleUrl: './quick-notes.css',
  // The preview's HTML is not made by the template, so its styles cannot be scoped to it; they are
  // all under the class notes-markdown instead.
  encapsulation: ViewEncapsulation.None,
  host: { class: 'flex h-full min-h-0 flex-col' },
})
export class QuickNotes {
  private readonly sanitizer = inject(DomSanitizer);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly notes = signal<Note[]>(readNotes());
  protected readonly selectedId = signal<string | null>(this.notes()[0]?.id ?? null);
  protected readonly searchQuery = signal('');
  /** Set when storage refused the last write (for example when it is full), until one succeeds. */
  protected readonly saveFailed = signal(false);
  protected readonly preview = signal(false);
  private readonly renderMarkdown = signal<((text: string) => string) | null>(null);

  private readonly editorHost = viewChild<ElementRef<HTMLElement>>('editorHost');
  private editor: { view: NoteEditor; host: HTMLElement; noteId: string | null } | null = null;
  /** The editor holds text of the selected note that is not yet in `notes`. */
  private contentPending = false;
  private saveTimer: ReturnType<typeof setTimeout> | undefined;

  protected readonly subtitle = computed(() => `${this.notes().length} notes`);
  protected readonly selected = computed(() =>
    this.notes().find((n) => n.id === this.selectedId()),
  );

  protected readonly rows = computed<NoteRow[]>(() => {
    const query = this.searchQuery().toLowerCase().trim();
    const now = Date.now();
    return this.notes()
      .filter(
        (n) =>
          !query ||
          n.title.toLowerCase().includes(query) ||
          n.content.toLowerCase().includes(query),
      )
      .map((n) => ({
        id: n.id,
        title: n.title,
        preview: n.content ? plainSnippet(n.content, PREVIEW_CHARS) : 'Empty note',
        when: noteRelativeTime(n.updatedAt, now),
      }));
  });

  protected readonly updated = computed(() => {
    const note = this.selected();
    return note ? noteRelativeTime(note.updatedAt) : '';
  });

  protected readonly previewHtml = computed<SafeHtml | null>(() => {
    const render = this.renderMarkdown();
    const note = this.selected();
    if (!this.preview() || !render || !note) return null;
    // Sanitised by the renderer; Angular's own sanitiser would strip what it already allowed.
    return this.sanitizer.bypassSecurityTrustHtml(render(note.content));
  });

  constructor() {
    // The editor follows its place in the template (gone while the preview shows) and the selection.
    afterRenderEffect(() => {
      const host = this.editorHost()?.nativeElement;
      const id = this.selectedId();
      untracked(() => this.placeEditor(host, id));
    });
    const leave = () => this.flush();
    window.addEventListener('pagehide', leave);
    window.addEventListener('beforeunload', leave);
    inject(DestroyRef).onDestroy(() => {
      window.removeEventListener('pagehide', leave);
      window.removeEventListener('beforeunload', leave);
      this.placeEditor(undefined, null);
    });
  }

  protected create(): void {
    this.flush();
    const note = newNote(this.notes().length);
    this.store([note, ...this.notes()]);
    this.selectedId.set(note.id);
  }

  protected select(id: string): void {
    this.flush();
    this.selectedId.set(id);
  }

  /** Stores `changes` to the selected note, with any text the editor still holds back. */
  protected edit(changes: Partial<Pick<Note, 'title' | 'content'>>): void {
    if (this.contentPending && this.editor)
      changes = { content: this.editor.view.text(), ...changes };
    this.contentPending = false;
    clearTimeout(this.saveTimer);
    const id = this.selectedId();
    const updatedAt = new Date().toISOString();
    this.store(this.notes().map((n) => (n.id === id ? { ...n, ...changes, updatedAt } : n)));
  }

  protected remove(id: string): void {
    this.flush();
    const notes = this.notes().filter((n) => n.id !== id);
    this.store(notes);
    if (this.selectedId() === id) this.selectedId.set(notes[0]?.id ?? null);
  }

  protected togglePreview(): void {
    this.flush();
    const on = !this.preview();
    this.preview.set(on);
    if (!on || this.renderMarkdown()) return;
    this.pendingTasks.run(async () => {
      try {
        const render = await loadMarkdown();
        this.renderMarkdown.set(render);
      } catch (e) {
        logDevError('QuickNotes.preview', e);
        this.preview.set(false);
      }
    });
  }

  /** Writes the text the editor holds back, if any. */
  private flush(): void {
    if (this.contentPending) this.edit({});
  }

  private contentChanged(): void {
    this.contentPending = true;
    clearTimeout(this.saveTimer);
    if (this.editor!.view.length() <= LARGE_NOTE_CHARS) this.flush();
    else this.saveTimer = setTimeout(() => this.flush(), SAVE_DELAY_MS);
  }

  private placeEditor(host: HTMLElement | undefined, noteId: string | null): void {
    if (this.editor && this.editor.host !== host) {
      this.flush();
      this.editor.view.destroy();
      this.editor = null;
    }
    if (!host) return;
    this.editor ??= {
      view: createNoteEditor(
        host,
        () => this.contentChanged(),
        () => this.flush(),
      ),
      host,
      noteId: null,
    };
    if (this.editor.noteId !== noteId) {
      this.editor.view.load(this.selected()?.content ?? '');
      this.editor.noteId = noteId;
    }
  }

  private store(notes: Note[]): void {
    this.notes.set(notes);
    this.saveFailed.set(!writeNotes(notes));
  }
}
