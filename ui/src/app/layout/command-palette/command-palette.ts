// The command palette (Ctrl+K, or the sidebar's button): type to find any profile, view, tool or
// action, arrows to choose, Enter to run it; on a profile Enter starts it and Shift+Enter opens its
// details. What was used recently comes first among equal matches.
import {
  ChangeDetectionStrategy,
  Component,
  ElementRef,
  computed,
  inject,
  signal,
  viewChild,
} from '@angular/core';
import { Router } from '@angular/router';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';

import { errorText } from '../../core/bridge';
import { BrowserService } from '../../core/browsers';
import { Notifications } from '../../core/notifications';
import { PaletteEntry, rankEntries, usedNow } from '../../core/palette';
import { PaletteRequests } from '../../core/palette-requests';
import { ProfileService } from '../../core/profiles';
import { loadJson, saveJson } from '../../core/storage';
import { ThemeService } from '../../core/theme';
import { ToolStoreService } from '../../core/tool-store';

export const PALETTE_RECENT_KEY = 'pellora-palette-recent';

interface Runnable extends PaletteEntry {
  run: () => void;
  /** Shift+Enter: a profile's details. */
  alternate?: () => void;
}

@Component({
  selector: 'app-command-palette',
  imports: [Dialog, InputText],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(window:keydown)': 'onWindowKey($event)' },
  template: `
    <p-dialog
      [visible]="requests.open()"
      (visibleChange)="requests.open.set($event)"
      (onShow)="onShow()"
      [modal]="true"
      [dismissableMask]="true"
      [draggable]="false"
      [resizable]="false"
      [showHeader]="false"
      [focusOnShow]="false"
      position="top"
      ariaLabel="Command palette"
      [style]="{ width: 'min(36rem, calc(100vw - 2rem))', marginTop: '10vh' }"
      [pt]="{ root: { id: 'command-palette' }, content: { class: 'pt-4' } }"
    >
      <input
        #input
        pInputText
        id="command-palette-input"
        class="mb-2 w-full"
        role="combobox"
        aria-expanded="true"
        aria-controls="command-palette-list"
        aria-autocomplete="list"
        aria-label="Find a profile, tool, view or action"
        placeholder="Find a profile, tool, view or action"
        autocomplete="off"
        spellcheck="false"
        [attr.aria-activedescendant]="
          results().length ? 'command-palette-option-' + active() : null
        "
        [value]="query()"
        (input)="onInput($event)"
        (keydown)="onKey($event)"
      />
      <ul
        id="command-palette-list"
        class="m-0 max-h-[360px] list-none overflow-y-auto p-0"
        role="listbox"
        aria-label="Results"
      >
        @for (entry of results(); track entry.id; let i = $index) {
          <li
            [id]="'command-palette-option-' + i"
            role="option"
            [attr.aria-selected]="i === active()"
            [attr.data-kind]="entry.kind"
            class="flex cursor-pointer items-center gap-3 rounded px-2 py-2"
            [class.bg-surface-100]="i === active()"
            [class.dark:bg-zinc-800]="i === active()"
            (mousemove)="active.set(i)"
            (click)="choose(entry, $event.shiftKey)"
          >
            <i [class]="entry.icon + ' text-muted-color'" aria-hidden="true"></i>
            <span class="min-w-0 flex-1 truncate">{{ entry.label }}</span>
            <span class="max-w-[45%] truncate text-xs text-muted-color">{{ entry.detail }}</span>
          </li>
        } @empty {
          <li class="px-2 py-3 text-sm text-muted-color" role="presentation">Nothing matches</li>
        }
      </ul>
      <p class="m-0 mt-2 text-xs text-muted-color" id="command-palette-keys">
        ↑ ↓ choose · Enter open or start · Shift+Enter a profile's details · Esc close
      </p>
    </p-dialog>
  `,
})
export class CommandPalette {
  protected readonly requests = inject(PaletteRequests);
  private readonly router = inject(Router);
  private readonly profiles = inject(ProfileService);
  private readonly browsers = inject(BrowserService);
  private readonly tools = inject(ToolStoreService);
  private readonly theme = inject(ThemeService);
  private readonly notifications = inject(Notifications);

  private readonly input = viewChild<ElementRef<HTMLInputElement>>('input');
  protected readonly query = signal('');
  protected readonly active = signal(0);
  private readonly recent = signal<string[]>(readRecent());

  private readonly entries = computed<Runnable[]>(() => {
    const dark = this.theme.isDark();
    const actions: Runnable[] = [
      this.action('new-profile', 'New Profile', 'pi pi-plus', 'create add library', () =>
        this.askProfiles({ kind: 'create' }),
      ),
      this.action('refresh', 'Refresh', 'pi pi-refresh', 'scan reload profiles F5', () =>
        this.askProfiles({ kind: 'refresh' }),
      ),
      this.action('add-source', 'Add Source', 'pi pi-folder-plus', 'manage sources folder', () =>
        this.askProfiles({ kind: 'sources' }),
      ),
      this.action(
        'switch-theme',
        dark ? 'Switch to light theme' : 'Switch to dark theme',
        dark ? 'pi pi-sun' : 'pi pi-moon',
        'theme dark light appearance',
        () => this.theme.setTheme(dark ? 'light' : 'dark'),
      ),
    ];
    const views: Runnable[] = [
      this.view('/', 'Profiles', 'pi pi-th-large'),
      this.view('/store', 'Store', 'pi pi-shop'),
      this.view('/settings', 'Settings', 'pi pi-cog'),
    ];
    const tools: Runnable[] = this.tools.installedStoreTools().map((tool) => ({
      id: `tool:${tool.id}`,
      kind: 'tool',
      label: tool.name,
      detail: tool.description,
      icon: tool.icon,
      keywords: `tool ${tool.tags.join(' ')}`,
      run: () => void this.router.navigateByUrl(tool.routePath),
    }));
    const profiles: Runnable[] = [
      ...this.profiles
        .profiles()
        .map((p) => this.profile(p.path, p.name, p.browser, 'Pellora Profile')),
      ...this.browsers
        .sourceProfiles()
        .map((p) => this.profile(p.path, p.name, p.browser, p.source)),
    ];
    return [...views, ...actions, ...profiles, ...tools];
  });

  protected readonly results = computed(
    () => rankEntries(this.entries(), this.query(), this.recent()) as Runnable[],
  );

  /** Ctrl+K opens the palette from anywhere in the window. */
  protected onWindowKey(event: KeyboardEvent): void {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== 'k')
      return;
    event.preventDefault();
    this.requests.open.set(true);
  }

  protected onShow(): void {
    this.query.set('');
    this.active.set(0);
    this.recent.set(readRecent());
    this.focusInput(10);
  }

  /**
   * Puts the focus in the search field and keeps at it for a few frames while the palette is open: on a
   * busy machine the dialog can say it is shown before its field is on the page, or take the focus for
   * its own first element a frame later.
   */
  private focusInput(frames: number): void {
    if (!this.requests.open()) return;
    const field = this.input()?.nativeElement;
    if (field?.isConnected && field.ownerDocument.activeElement !== field) field.focus();
    if (frames > 0) requestAnimationFrame(() => this.focusInput(frames - 1));
  }

  protected onInput(event: Event): void {
    this.query.set((event.target as HTMLInputElement).value);
    this.active.set(0);
  }

  protected onKey(event: KeyboardEvent): void {
    const count = this.results().length;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (count === 0) return;
      const step = event.key === 'ArrowDown' ? 1 : -1;
      this.active.set((this.active() + step + count) % count);
      this.scrollActive();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const entry = this.results()[this.active()];
      if (entry) this.choose(entry, event.shiftKey);
    }
  }

  protected choose(entry: Runnable, alternate: boolean): void {
    const next = usedNow(this.recent(), entry.id);
    this.recent.set(next);
    saveJson(PALETTE_RECENT_KEY, next);
    this.requests.open.set(false);
    (alternate && entry.alternate ? entry.alternate : entry.run)();
  }

  private scrollActive(): void {
    const item = document.getElementById(`command-palette-option-${this.active()}`);
    item?.scrollIntoView?.({ block: 'nearest' });
  }

  private askProfiles(request: Parameters<PaletteRequests['ask']>[0]): void {
    this.requests.ask(request);
    if (this.router.url.split(/[?#]/, 1)[0] !== '/') void this.router.navigateByUrl('/');
  }

  private action(
    id: string,
    label: string,
    icon: string,
    keywords: string,
    run: () => void,
  ): Runnable {
    return { id: `action:${id}`, kind: 'action', label, detail: 'Action', icon, keywords, run };
  }

  private view(url: string, label: string, icon: string): Runnable {
    return {
      id: `view:${url}`,
      kind: 'view',
      label,
      detail: 'View',
      icon,
      keywords: 'view go',
      run: () => void this.router.navigateByUrl(url),
    };
  }

  private profile(path: string, name: string, browser: string, source: string): Runnable {
    return {
      id: `profile:${path}`,
      kind: 'profile',
      label: name,
      detail: `${browser} · ${source}`,
      icon: 'pi pi-user',
      keywords: `profile ${browser} ${path}`,
      run: () => void this.start(path, name, browser),
      alternate: () => this.askProfiles({ kind: 'details', path }),
    };
  }

  private async start(path: string, name: string, browser: string): Promise<void> {
    try {
      const warning = await this.browsers.launchSourceProfile(path, browser);
      if (warning) this.notifications.warn('Launched', `${name} launched. ${warning}`, 6000);
      else this.notifications.success('Launched', `${name} launched successfully`, 2000);
    } catch (e) {
      this.notifications.error('Launch Failed', errorText(e), 4000);
    }
  }
}

function readRecent(): string[] {
  const stored = loadJson<unknown>(PALETTE_RECENT_KEY, []);
  return Array.isArray(stored) ? stored.filter((id): id is string => typeof id === 'string') : [];
}
