// The Profiles view under test, with the root component's confirm dialog beside it and the bridge
// replaced, and the few gestures the tests make on it. Start with profile records from `managed()` and
// `detected()`:
//
//   const bridge = profileBridge({ managed: [managed('Work')], detected: [detected('Default')] });
//   const page = await openHome(bridge);
//   await page.search('work');
//   expect(page.rowNames()).toEqual(['Work']);
import { Component } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { ConfirmationService, MessageService } from 'primeng/api';
import { ConfirmDialog } from 'primeng/confirmdialog';

import { DetectedProfile, InstalledBrowser } from '../app/core/browsers';
import { Profile } from '../app/core/profiles';
import { Home } from '../app/views/pages/home/home';
import { FakeBridge, FakeReply, provideFakeBridge } from './fake-bridge';
import { ToastLog, recordToasts } from './toasts';

@Component({
  imports: [Home, ConfirmDialog],
  template: `
    <p-confirmdialog key="confirmDialog" />
    @if (shown) {
      <app-home />
    }
  `,
})
class HomeHost {
  shown = true;
}

/** A profile of Pellora's own library, in the default profile folder. */
export function managed(name: string, browser = 'chrome'): Profile {
  const id = name.toLowerCase().replace(/\W+/g, '-');
  return {
    id,
    name,
    browser,
    path: `/home/ann/.local/share/pellora/profiles/${id}`,
    created_at: '2025-01-01T00:00:00+00:00',
    last_launched: null,
  };
}

/** A discovered profile; by default one of Chrome's own, in its standard location. */
export function detected(name: string, fields: Partial<DetectedProfile> = {}): DetectedProfile {
  return {
    browser: 'chrome',
    name,
    path: `/home/ann/.config/google-chrome/${name}`,
    description: `Chrome profile at /home/ann/.config/google-chrome/${name}`,
    source: 'Chrome (Default)',
    ...fields,
  };
}

export const installed: Record<string, InstalledBrowser> = {
  chrome: {
    id: 'chrome',
    name: 'Google Chrome',
    icon: 'pi pi-google',
    binary_path: '/usr/bin/google-chrome',
  },
  firefox: { id: 'firefox', name: 'Firefox', icon: 'pi pi-globe', binary_path: '/usr/bin/firefox' },
  brave: { id: 'brave', name: 'Brave', icon: 'pi pi-globe', binary_path: '/usr/bin/brave-browser' },
  chromium: {
    id: 'chromium',
    name: 'Chromium',
    icon: 'pi pi-globe',
    binary_path: '/usr/bin/chromium',
  },
};

/** A bridge whose list commands answer with these lists (or errors). */
export function profileBridge(
  lists: {
    managed?: Profile[] | FakeReply;
    detected?: DetectedProfile[] | FakeReply;
    sources?: string[] | FakeReply;
    /** The answer of `list_profile_settings`: the records of the profiles that have one. */
    settings?: { path: string; metadata: Record<string, unknown> }[] | FakeReply;
  } = {},
): FakeBridge {
  const bridge = new FakeBridge();
  const asReply = (value: unknown[] | FakeReply | undefined): FakeReply =>
    Array.isArray(value) || value === undefined ? { result: value ?? [] } : value;
  bridge.reply('list_profiles', asReply(lists.managed));
  bridge.reply('list_all_source_profiles', asReply(lists.detected));
  bridge.reply('list_sources', asReply(lists.sources));
  bridge.reply('list_profile_settings', asReply(lists.settings));
  bridge.reply('deletion_refusals', { result: [] });
  bridge.reply('take_sources_notice', { result: null });
  return bridge;
}

export interface HomePage {
  fixture: ComponentFixture<HomeHost>;
  bridge: FakeBridge;
  toasts: ToastLog;
  /** Waits until the view and every call it made have settled. */
  settle(): Promise<void>;
  text(selector: string): string | undefined;
  byId<T extends HTMLElement = HTMLElement>(id: string): T | null;
  rowNames(): string[];
  rowIds(): string[];
  search(query: string): Promise<void>;
  /** Clicks and waits; with `settled: false` only draws once (for a call the test holds back). */
  click(target: string | HTMLElement, options?: { settled?: boolean }): Promise<void>;
  doubleClick(target: string | HTMLElement): Promise<void>;
  /** Clicks the entry of the open popup menu with this label. */
  chooseMenuEntry(label: string, options?: { settled?: boolean }): Promise<void>;
  /** The open confirmation's header and message, or null when none is open. */
  confirmation(): { header: string; message: string } | null;
  answerConfirmation(label: 'Delete' | 'Cancel'): Promise<void>;
  /** Checks the row's check box. */
  select(rowIndex: number): Promise<void>;
  /** Leaves the view and comes back to it, as navigating away and back does. */
  revisit(): Promise<void>;
  buttonByLabel(label: string, within?: ParentNode): HTMLButtonElement | undefined;
}

/**
 * Opens the view and waits until it has settled. With `settled: false` it only draws it once, for a
 * test that holds a call back to look at the view meanwhile.
 */
export async function openHome(
  bridge: FakeBridge,
  { settled = true }: { settled?: boolean } = {},
): Promise<HomePage> {
  TestBed.configureTestingModule({
    providers: [provideFakeBridge(bridge), MessageService, ConfirmationService],
  });
  const toasts = recordToasts();
  const fixture = TestBed.createComponent(HomeHost);
  const root = fixture.nativeElement as HTMLElement;
  const settle = () => fixture.whenStable();
  const after = async (settled: boolean) => {
    if (settled) await settle();
    else fixture.detectChanges();
  };
  const element = (target: string | HTMLElement) => {
    const found = typeof target === 'string' ? document.getElementById(target) : target;
    if (!found) throw new Error(`no element ${target}`);
    return found;
  };
  const rows = () =>
    Array.from(root.querySelectorAll<HTMLTableRowElement>('tr[id^="home-profile-row-"]'));
  const page: HomePage = {
    fixture,
    bridge,
    toasts,
    settle,
    text: (selector) => root.querySelector(selector)?.textContent?.replace(/\s+/g, ' ').trim(),
    byId: <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null,
    rowNames: () => rows().map((r) => r.querySelector('.profile-name')?.textContent?.trim() ?? ''),
    rowIds: () => rows().map((r) => r.id),
    async search(query) {
      const input = element('home-search') as HTMLInputElement;
      input.value = query;
      input.dispatchEvent(new Event('input'));
      await settle();
    },
    async click(target, { settled = true } = {}) {
      element(target).click();
      await after(settled);
    },
    async doubleClick(target) {
      const el = element(target);
      el.click();
      el.click();
      el.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
      await settle();
    },
    async chooseMenuEntry(label, { settled = true } = {}) {
      const entry = Array.from(document.querySelectorAll<HTMLElement>('[role="menuitem"]')).find(
        (item) => item.textContent?.trim() === label,
      );
      if (!entry) throw new Error(`no menu entry ${label}`);
      entry.querySelector<HTMLElement>('.p-menu-item-content')!.click();
      await after(settled);
    },
    confirmation() {
      const dialog = document.querySelector<HTMLElement>('.p-confirmdialog[role="alertdialog"]');
      if (!dialog) return null;
      return {
        header: dialog.querySelector('.p-dialog-title')?.textContent?.trim() ?? '',
        message: dialog.querySelector('.p-confirmdialog-message')?.textContent?.trim() ?? '',
      };
    },
    async answerConfirmation(label) {
      const dialog = document.querySelector<HTMLElement>('.p-confirmdialog[role="alertdialog"]');
      if (!dialog) throw new Error('no confirmation is open');
      page.buttonByLabel(label, dialog)!.click();
      await settle();
    },
    async select(rowIndex) {
      const row = element(`home-profile-row-${rowIndex}`);
      row.querySelector<HTMLInputElement>('td:first-child input[type="checkbox"]')!.click();
      await settle();
    },
    async revisit() {
      fixture.componentInstance.shown = false;
      fixture.changeDetectorRef.markForCheck();
      await settle();
      fixture.componentInstance.shown = true;
      fixture.changeDetectorRef.markForCheck();
      await settle();
    },
    buttonByLabel: (label, within: ParentNode = document) =>
      Array.from(within.querySelectorAll<HTMLButtonElement>('button')).find(
        (b) => b.textContent?.trim() === label,
      ),
  };
  if (settled) await settle();
  else fixture.detectChanges();
  return page;
}
