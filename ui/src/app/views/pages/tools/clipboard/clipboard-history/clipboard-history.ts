// The clipboard history: while this view is open the clipboard's text is read every 30 seconds and
// kept (up to 100 entries), to be searched, pinned, copied back and deleted.
import {
  Component,
  DOCUMENT,
  DestroyRef,
  InjectionToken,
  PendingTasks,
  computed,
  inject,
  signal,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective } from 'primeng/button';
import { IconField } from 'primeng/iconfield';
import { InputIcon } from 'primeng/inputicon';
import { InputText } from 'primeng/inputtext';
import { Tooltip } from 'primeng/tooltip';

import { copyText, readClipboardText } from '../../../../../core/clipboard';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import {
  ClipItem,
  clipRelativeTime,
  readHistory,
  shownItems,
  withRecorded,
  writeHistory,
} from './clip-item';

/** How often the clipboard is read while the view is open. */
export const CLIPBOARD_POLL_MS = new InjectionToken<number>('CLIPBOARD_POLL_MS', {
  providedIn: 'root',
  factory: () => 30_000,
});

const SHOWN_CHARS = 200;
const CATEGORY_ICONS = { url: 'pi pi-link', code: 'pi pi-code', text: 'pi pi-align-left' } as const;

interface ClipRow {
  item: ClipItem;
  shown: string;
  icon: string;
  when: string;
}

@Component({
  selector: 'app-clipboard-history',
  imports: [FormsModule, ButtonDirective, IconField, InputIcon, InputText, Tooltip, ToolHeader],
  templateUrl: './clipboard-history.html',
  host: { class: 'flex h-full min-h-0 flex-col' },
})
export class ClipboardHistory {
  private readonly document = inject(DOCUMENT);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly items = signal<ClipItem[]>(readHistory());
  protected readonly searchQuery = signal('');
  protected readonly pinnedOnly = signal(false);
  /** The text the last poll saw or the last copy-back wrote; empty on every opening. */
  private lastSeen = '';
  private polling = false;

  protected readonly subtitle = computed(() => {
    const items = this.items();
    const pinned = items.filter((i) => i.pinned).length;
    return pinned > 0 ? `${items.length} items \u00b7 ${pinned} pinned` : `${items.length} items`;
  });

  protected readonly rows = computed<ClipRow[]>(() => {
    const now = Date.now();
    return shownItems(this.items(), this.searchQuery(), this.pinnedOnly()).map((item) => ({
      item,
      shown: item.text.length > SHOWN_CHARS ? `${item.text.slice(0, SHOWN_CHARS)}...` : item.text,
      icon: CATEGORY_ICONS[item.category],
      when: clipRelativeTime(item.timestamp, now),
    }));
  });

  constructor() {
    const timer = setInterval(() => this.poll(), inject(CLIPBOARD_POLL_MS));
    // Coming back to the window after copying elsewhere reads the clipboard at once, rather than at the
    // next tick of the timer.
    const window = this.document.defaultView!;
    const onFocus = () => this.poll();
    window.addEventListener('focus', onFocus);
    inject(DestroyRef).onDestroy(() => {
      clearInterval(timer);
      window.removeEventListener('focus', onFocus);
    });
  }

  protected addManually(): void {
    const answer = window.prompt('Enter text to save:');
    const text = answer?.trim();
    if (text) this.record(text);
  }

  protected copyBack(item: ClipItem): void {
    this.pendingTasks.run(async () => {
      if (await copyText(item.text)) this.lastSeen = item.text;
    });
  }

  protected togglePin(id: string): void {
    this.store(this.items().map((i) => (i.id === id ? { ...i, pinned: !i.pinned } : i)));
  }

  protected remove(id: string): void {
    this.store(this.items().filter((i) => i.id !== id));
  }

  protected clear(): void {
    this.store(this.items().filter((i) => i.pinned));
  }

  private poll(): void {
    // Nobody is looking (the window is minimised), or the last read has not answered yet.
    if (this.document.hidden || this.polling) return;
    this.polling = true;
    this.pendingTasks.run(async () => {
      try {
        const text = await readClipboardText();
        if (text && text !== this.lastSeen && text.trim() !== '') {
          this.lastSeen = text;
          this.record(text);
        }
      } finally {
        this.polling = false;
      }
    });
  }

  private record(text: string): void {
    this.store(withRecorded(this.items(), text, Date.now(), () => crypto.randomUUID()));
  }

  private store(items: ClipItem[]): void {
    this.items.set(items);
    writeHistory(items);
  }
}
