// Quick notes: a searchable list of plain-text notes and an editor for the selected one, with a
// Markdown preview. Every change is stored at once; there is no save button.
import { Component, PendingTasks, ViewEncapsulation, computed, inject, signal } from '@angular/core';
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
import { noteRelativeTime } from './relative-time';

// The list shows one line of each note; a long note is cut well before layout would see all of it.
const PREVIEW_CHARS = 200;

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

  protected readonly subtitle = computed(() => `${this.notes().length} notes`);
  protected readonly selected = computed(() => this.notes().find((n) => n.id === this.selectedId()));

  protected readonly rows = computed<NoteRow[]>(() => {
    const query = this.searchQuery().toLowerCase().trim();
    const now = Date.now();
    return this.notes()
      .filter((n) => !query || n.title.toLowerCase().includes(query) || n.content.toLowerCase().includes(query))
      .map((n) => ({
        id: n.id,
        title: n.title,
        preview: n.content ? n.content.slice(0, PREVIEW_CHARS) : 'Empty note',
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

  protected create(): void {
    const note = newNote(this.notes().length);
    this.store([note, ...this.notes()]);
    this.selectedId.set(note.id);
  }

  protected select(id: string): void {
    this.selectedId.set(id);
  }

  protected edit(field: 'title' | 'content', value: string): void {
    const id = this.selectedId();
    const updatedAt = new Date().toISOString();
    this.store(this.notes().map((n) => (n.id === id ? { ...n, [field]: value, updatedAt } : n)));
  }

  protected remove(id: string): void {
    const notes = this.notes().filter((n) => n.id !== id);
    this.store(notes);
    if (this.selectedId() === id) this.selectedId.set(notes[0]?.id ?? null);
  }

  protected togglePreview(): void {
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

  private store(notes: Note[]): void {
    this.notes.set(notes);
    this.saveFailed.set(!writeNotes(notes));
  }
}
