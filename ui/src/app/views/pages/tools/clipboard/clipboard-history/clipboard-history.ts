// The clipboard history: every copy made while Pellora runs (the shell tells of each; while this view
// is open the clipboard is also read every 30 seconds and when the window takes the focus), kept up to
// 100 entries, to be searched, pinned, copied back and deleted. Copies marked secret are left out.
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
import { ToggleSwitch } from 'primeng/toggleswitch';
import { Tooltip } from 'primeng/tooltip';

import { copyText } from '../../../../../core/clipboard';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ClipItem, clipRelativeTime, shownItems } from './clip-item';
import { ClipboardRecorder } from './clipboard-recorder';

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
  imports: [
    FormsModule,
    ButtonDirective,
    IconField,
    InputIcon,
    InputText,
    ToggleSwitch,
    Tooltip,
    ToolHeader,
  ],
  templateUrl: './clipboard-history.html',
  host: { class: 'flex h-full min-h-0 flex-col' },
})
export class ClipboardHistory {
  private readonly document = inject(DOCUMENT);
  private readonly pendingTasks = inject(PendingTasks);
  protected readonly recorder = inject(ClipboardRecorder);

  protected readonly items = this.recorder.items;
  protected readonly searchQuery = signal('');
  protected readonly pinnedOnly = signal(false);
  protected readonly pausedUntil = computed(() =>
    new Date(this.recorder.settings().pausedUntil).toLocaleTimeString([], {
      hour: '2-digit',
      minute: '2-digit',
    }),
  );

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
    this.recorder.opened();
    const timer = setInterval(() => this.poll(), inject(CLIPBOARD_POLL_MS));
    // Coming back to the window after copying elsewhere reads the clipboard at once, rather than at the
    // next tick of the timer.
    const window = this.document.defaultView!;
    const onFocus = () => this.poll();
    window.addEventListener('focus', onFocus);
    inject(DestroyRef).onDestroy(() => {
      clearInterval(timer);
      window.removeEventListener('focus', onFocus);
      this.recorder.closed();
    });
  }

  protected addManually(): void {
    const answer = window.prompt('Enter text to save:');
    const text = answer?.trim();
    if (text) this.recorder.record(text);
  }

  protected copyBack(item: ClipItem): void {
    // Marked first: the shell may tell of the new copy before the write has answered.
    this.recorder.copiedBack(item.text);
    this.pendingTasks.run(async () => void (await copyText(item.text)));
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

  protected pauseOrResume(): void {
    if (this.recorder.isPaused()) this.recorder.resume();
    else this.recorder.pause();
  }

  private poll(): void {
    // Nobody is looking (the window is minimised).
    if (this.document.hidden) return;
    this.pendingTasks.run(() => this.recorder.poll());
  }

  private store(items: ClipItem[]): void {
    this.recorder.store(items);
  }
}
