// The question a clicked web link asks when Pellora opens links: which profile opens it. Links come from
// the shell (Pellora started on a link, or a later start handing its link over); each gets the picker in
// turn. Type to filter, arrows to move, Enter to open, Escape to leave the link unopened.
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
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';

import { Bridge, errorText } from '../../core/bridge';
import { browserLogo } from '../../core/browser-icons';
import { Notifications } from '../../core/notifications';
import { LinkTarget, OpenLinkService } from '../../core/open-link';
import { BrowserLogoView } from '../../shared/browser-logo/browser-logo';

@Component({
  selector: 'app-link-picker',
  imports: [Dialog, InputText, BrowserLogoView],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './link-picker.html',
})
export class LinkPicker {
  private readonly bridge = inject(Bridge);
  private readonly openLink = inject(OpenLinkService);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  private readonly filterInput = viewChild<ElementRef<HTMLInputElement>>('filter');

  /** Links waiting for a profile; the first is the one asked about. */
  protected readonly links = signal<string[]>([]);
  protected readonly link = computed<string | null>(() => this.links()[0] ?? null);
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
      const fresh = Array.isArray(taken) ? taken.filter((l) => typeof l === 'string') : [];
      if (fresh.length === 0) return;
      const wasIdle = this.links().length === 0;
      this.links.update((list) => [...list, ...fresh]);
      if (wasIdle) await this.loadTargets();
    });
  }

  protected onShow(): void {
    this.filterInput()?.nativeElement.focus();
  }

  protected onFilter(event: Event): void {
    this.query.set((event.target as HTMLInputElement).value);
    this.active.set(0);
  }

  protected onKey(event: KeyboardEvent): void {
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
    }
  }

  protected choose(target: LinkTarget): void {
    const link = this.link();
    if (!link || this.opening()) return;
    this.opening.set(true);
    this.pendingTasks.run(async () => {
      try {
        const warning = await this.openLink.open(target, link);
        if (warning)
          this.notifications.warn('Link Opened', `Opened in ${target.name}. ${warning}`, 6000);
        else this.notifications.success('Link Opened', `Opened in ${target.name}`, 2000);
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

  private next(): void {
    this.links.update((list) => list.slice(1));
    this.query.set('');
    this.active.set(0);
    if (this.links().length > 0) this.filterInput()?.nativeElement.focus();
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
