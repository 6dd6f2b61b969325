// The question a clicked web link asks when no rule opens it in a profile by itself: which profile opens
// it. Links come from the shell (Pellora started on a link, or a later start handing its link over); each
// gets the picker in turn, shown in full and editable. Type to filter, arrows to move, Enter or the number
// keys 1–9 to open, Escape to leave the link unopened. "Always open <host> here" adds a rule.
import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  PendingTasks,
  computed,
  inject,
  signal,
  viewChild,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { Checkbox } from 'primeng/checkbox';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';

import { Bridge, errorText } from '../../core/bridge';
import { browserLogo } from '../../core/browser-icons';
import { LinkRoute, LinkRulesService, ruleHostOf } from '../../core/link-rules';
import { Notifications } from '../../core/notifications';
import { LinkTarget, OpenLinkService } from '../../core/open-link';
import { BrowserLogoView } from '../../shared/browser-logo/browser-logo';

/** A link the shell handed over, with why the picker asks although a rule took it. */
export interface PickerLink {
  url: string;
  note: string | null;
}

@Component({
  selector: 'app-link-picker',
  imports: [FormsModule, Dialog, InputText, Textarea, Checkbox, BrowserLogoView],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './link-picker.html',
})
export class LinkPicker {
  private readonly bridge = inject(Bridge);
  private readonly openLink = inject(OpenLinkService);
  private readonly notifications = inject(Notifications);
  private readonly linkRules = inject(LinkRulesService);
  private readonly pendingTasks = inject(PendingTasks);

  private readonly filterInput = viewChild<ElementRef<HTMLInputElement>>('filter');

  /** Links waiting for a profile; the first is the one asked about. */
  protected readonly links = signal<PickerLink[]>([]);
  protected readonly link = computed<PickerLink | null>(() => this.links()[0] ?? null);
  /** The link as it will open: cleaned as the rules see it, and changed by the user if they like. */
  protected readonly linkText = signal('');
  /** Which rule took the link, when one did but could not be followed. */
  private readonly route = signal<LinkRoute | null>(null);
  protected readonly note = computed(() => this.link()?.note ?? this.route()?.note ?? null);
  protected readonly alwaysHere = signal(false);
  protected readonly privateWindow = signal(false);
  protected readonly host = computed(() => ruleHostOf(this.linkText()));

  protected readonly targets = signal<LinkTarget[]>([]);
  protected readonly loading = signal(false);
  protected readonly opening = signal(false);
  protected readonly query = signal('');
  protected readonly active = signal(0);
  protected readonly shown = computed(() => {
    const needle = this.query().trim().toLowerCase();
    const all = this.targets();
    if (needle === '') return all;
    return all.filter((t) =>
      `${t.name}\u0000${t.browser}\u0000${t.source}`.toLowerCase().includes(needle),
    );
  });
  protected readonly logo = browserLogo;

  constructor() {
    this.takeLinks();
    // A later `pellora <link>` hands its links to this window; the shell says when.
    const stop = this.bridge.on('links', () => this.takeLinks());
    inject(DestroyRef).onDestroy(stop);
  }

  /** Asks the shell for the links it holds and queues them. */
  protected takeLinks(): void {
    if (!this.bridge.available) return;
    this.pendingTasks.run(async () => {
      let taken: unknown;
      try {
        taken = await this.bridge.invoke('shell.take_links');
      } catch {
        return;
      }
      const fresh = Array.isArray(taken) ? taken.map(pickerLink).filter((l) => l !== null) : [];
      if (fresh.length === 0) return;
      const wasIdle = this.links().length === 0;
      this.links.update((list) => [...list, ...fresh]);
      if (wasIdle) {
        this.startLink();
        await this.loadTargets();
      }
    });
  }

  protected onShow(): void {
    this.filterInput()?.nativeElement.focus();
  }

  protected onFilter(event: Event): void {
    this.query.set((event.target as HTMLInputElement).value);
    this.active.set(0);
  }

  protected onFilterKey(event: KeyboardEvent): void {
    const count = this.shown().length;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (count === 0) return;
      const step = event.key === 'ArrowDown' ? 1 : -1;
      this.active.set((this.active() + step + count) % count);
      document
        .getElementById(`link-picker-item-${this.active()}`)
        ?.scrollIntoView({ block: 'nearest' });
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const target = this.shown()[this.active()];
      if (target) this.choose(target);
    } else if (this.query() === '') {
      // An empty filter has nothing to type a digit into yet: the digit chooses.
      this.chooseByNumber(event);
    }
  }

  /** 1–9 outside the text fields choose the n-th profile of the list. */
  protected onDialogKey(event: KeyboardEvent): void {
    const field = event.target as HTMLElement;
    if (field.tagName === 'INPUT' || field.tagName === 'TEXTAREA') return;
    this.chooseByNumber(event);
  }

  protected choose(target: LinkTarget): void {
    const link = this.link();
    const url = this.linkText().trim();
    if (!link || this.opening()) return;
    const always = this.alwaysHere() ? this.host() : null;
    const inPrivate = this.privateWindow();
    this.opening.set(true);
    this.pendingTasks.run(async () => {
      try {
        const warning = await this.openLink.open(target, url, { private: inPrivate });
        const remembered = always ? await this.remember(always, target, inPrivate) : null;
        const detail = [`Opened in ${target.name}`, remembered, warning].filter(Boolean).join('. ');
        this.notifications.show(
          warning ? 'warn' : 'success',
          'Link Opened',
          detail,
          warning || remembered ? 6000 : 2000,
        );
        this.next();
      } catch (e) {
        this.notifications.error('Open Failed', errorText(e), 4000);
      } finally {
        this.opening.set(false);
      }
    });
  }

  /** Closing the picker leaves this link unopened and asks about the next one. */
  protected onVisibleChange(visible: boolean): void {
    if (!visible) this.next();
  }

  private chooseByNumber(event: KeyboardEvent): void {
    if (event.altKey || event.ctrlKey || event.metaKey || !/^[1-9]$/.test(event.key)) return;
    const target = this.shown()[Number(event.key) - 1];
    if (!target) return;
    event.preventDefault();
    this.choose(target);
  }

  /**
   * Adds the rule "Always open <host> here", or, when a rule took the link but its profile is gone,
   * points that rule at this profile. Answers what to tell, or the reason the rule was not saved.
   */
  private async remember(host: string, target: LinkTarget, inPrivate: boolean): Promise<string> {
    const profile = { path: target.path, browser: target.browser, name: target.name };
    const stale = this.route()?.note ? this.route()?.rule : null;
    try {
      if (stale) {
        const { id, ...rule } = stale;
        await this.linkRules.update(id, { ...rule, profile, private: inPrivate });
        return `The rule for ${host} opens ${target.name} from now on`;
      }
      await this.linkRules.add({
        enabled: true,
        host,
        subdomains: true,
        path: '',
        pattern: '',
        profile,
        private: inPrivate,
      });
      return `Links to ${host} open there from now on`;
    } catch (e) {
      return `The rule was not saved: ${errorText(e)}`;
    }
  }

  private next(): void {
    this.links.update((list) => list.slice(1));
    this.query.set('');
    this.active.set(0);
    this.startLink();
    if (this.links().length > 0) this.filterInput()?.nativeElement.focus();
  }

  /** The asked-about link as the rules see it, and which rule took it. */
  private startLink(): void {
    const link = this.link();
    this.route.set(null);
    this.alwaysHere.set(false);
    this.privateWindow.set(false);
    this.linkText.set(link?.url ?? '');
    if (!link) return;
    this.pendingTasks.run(async () => {
      try {
        const route = await this.linkRules.check(link.url);
        // Only while the link is still the one asked about and the user has not changed it.
        if (this.link() !== link) return;
        this.route.set(route);
        if (this.linkText() === link.url) this.linkText.set(route.url);
      } catch {
        // A link the core refuses shows as it came; opening it says why.
      }
    });
  }

  private async loadTargets(): Promise<void> {
    this.loading.set(true);
    try {
      this.targets.set(await this.openLink.targets());
    } finally {
      this.loading.set(false);
    }
  }
}

/** A link as the shell hands it over: {url, note}, or a bare text from an older shell. */
function pickerLink(value: unknown): PickerLink | null {
  if (typeof value === 'string') return { url: value, note: null };
  if (typeof value !== 'object' || value === null) return null;
  const { url, note } = value as { url?: unknown; note?: unknown };
  if (typeof url !== 'string') return null;
  return { url, note: typeof note === 'string' && note !== '' ? note : null };
}
