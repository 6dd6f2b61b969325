import { TestBed } from '@angular/core/testing';
import { Router, provideRouter } from '@angular/router';
import { MessageService } from 'primeng/api';

import { FakeBridge, provideFakeBridge } from '../../../../testing/fake-bridge';
import { recordToasts } from '../../../../testing/toasts';
import { allTools } from '../../../core/tool-catalog';
import { STATS_CONNECTION, StatsBackend, StatsDocument, ToolStats } from '../../../core/tool-stats';
import { INSTALLED_TOOLS_STORAGE_KEY, ToolStoreService } from '../../../core/tool-store';
import { Store } from './store';

/** A statistics service the test answers: reads and increments wait until it says so. */
class FakeStats implements StatsBackend {
  readonly increments: [string, number][] = [];
  documents: StatsDocument[] = [];
  private pending: { resolve: () => void; reject: (e: Error) => void }[] = [];
  holdIncrements = false;
  failIncrements = false;

  readAll(): Promise<StatsDocument[]> {
    return Promise.resolve(this.documents);
  }
  increment(toolId: string, amount: 1 | -1): Promise<void> {
    this.increments.push([toolId, amount]);
    if (this.failIncrements) return Promise.reject(new Error('Failed to fetch'));
    if (!this.holdIncrements) return Promise.resolve();
    return new Promise((resolve, reject) => this.pending.push({ resolve, reject }));
  }
  answer(outcome: 'ok' | 'fail'): void {
    const call = this.pending.shift()!;
    if (outcome === 'ok') call.resolve();
    else call.reject(new Error('Failed to fetch'));
  }
}

async function openStore(
  options: { stats?: FakeStats; connection?: () => Promise<StatsBackend> } = {},
) {
  const backend = options.stats ?? new FakeStats();
  TestBed.configureTestingModule({
    providers: [
      // Every tool's route, without its view.
      provideRouter(allTools().map((tool) => ({ path: tool.routePath.slice(1), children: [] }))),
      provideFakeBridge(new FakeBridge()),
      MessageService,
      { provide: STATS_CONNECTION, useValue: options.connection ?? (async () => backend) },
    ],
  });
  const toasts = recordToasts();
  const fixture = TestBed.createComponent(Store);
  const page = fixture.nativeElement as HTMLElement;
  // Lets the answers given so far run through, then draws.
  const settle = async () => {
    await new Promise((resolve) => setTimeout(resolve));
    await fixture.whenStable();
  };
  await TestBed.inject(ToolStats).loaded;
  await settle();
  const byId = (id: string) => page.querySelector<HTMLElement>(`#${id}`);
  // The words of an element as the eye reads them: its text pieces joined by single spaces.
  const text = (selector: string) => {
    const element = page.querySelector(selector);
    if (!element) return undefined;
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const pieces: string[] = [];
    while (walker.nextNode()) pieces.push(walker.currentNode.textContent ?? '');
    return pieces.join(' ').replace(/\s+/g, ' ').trim();
  };
  return {
    fixture,
    page,
    backend,
    toasts,
    settle,
    byId,
    text,
    tools: TestBed.inject(ToolStoreService),
    router: TestBed.inject(Router),
    cards: () =>
      Array.from(page.querySelectorAll('[id^="store-card-"]')).map((c) =>
        c.id.replace('store-card-', ''),
      ),
    async click(id: string) {
      const element = byId(id);
      if (!element) throw new Error(`no element #${id}`);
      element.click();
      await settle();
    },
    async search(query: string) {
      const input = byId('store-search') as HTMLInputElement;
      input.value = query;
      input.dispatchEvent(new Event('input'));
      await settle();
    },
  };
}

const installTools = (...ids: [string, string?][]) =>
  localStorage.setItem(
    INSTALLED_TOOLS_STORAGE_KEY,
    JSON.stringify({
      version: 1,
      tools: ids.map(([id, version = '1.0.0'], i) => ({
        id,
        order: i + 1,
        installedAt: '2026-03-10T08:15:30.123Z',
        source: 'store',
        version,
      })),
    }),
  );

describe('Store', () => {
  it('searches the whole catalogue whatever the tab, and a tab clears the search', async () => {
    installTools(['qr-code']);
    const store = await openStore();
    expect(store.text('.store-summary')).toBe('10 tools · 1 installed');

    await store.click('store-cat-media');
    expect(store.cards()).toEqual(['image-tools']);
    expect(store.byId('store-cat-media')?.getAttribute('aria-selected')).toBe('true');
    expect(store.byId('store-cat-media')?.classList).toContain('store-tab-selected');
    expect(store.byId('store-cat-all')?.classList).not.toContain('store-tab-selected');

    await store.search('pdf');
    expect(store.cards()).toEqual(['pdf-tools']);
    expect(store.text('.store-summary')).toBe('1 tools · 1 installed');

    await store.search('nothing like it');
    expect(store.cards()).toEqual([]);
    expect(store.text('.store-empty')).toBe('No tools match your search');

    await store.click('store-cat-productivity');
    expect((store.byId('store-search') as HTMLInputElement).value).toBe('');
    expect(store.cards()).toEqual(['text-tools', 'clipboard-history', 'quick-notes']);
    expect(store.text('.store-summary')).toBe('3 tools · 1 installed');
    expect(
      Array.from(store.page.querySelectorAll('[role="tab"]')).map((t) => t.textContent?.trim()),
    ).toEqual(['All', 'Productivity', 'Generators', 'Media', 'Documents', 'Utilities', 'Files']);
  });

  it('shows each card with its tint, badge, author, rating and install count', async () => {
    const stats = new FakeStats();
    stats.documents = [
      { objectId: 'text-tools', installCount: 1234, ratingAvg: 4.56, ratingCount: 9 },
      { objectId: 'qr-code', installCount: 999 }, // fields left out read as 0
      { objectId: 'pdf-tools', installCount: 'many', ratingAvg: null },
    ];
    const store = await openStore({ stats });

    expect(store.text('#store-card-text-tools')).toMatch(
      /^Text Tools Featured Pellora Team Word count, case convert, diff, sort lines 4\.6 · 1\.2K Install$/,
    );
    expect(store.text('#store-card-qr-code .store-installs')).toBe('999');
    expect(store.text('#store-card-qr-code')).toContain('0.0 · 999');
    expect(store.text('#store-card-pdf-tools')).toContain('0.0 · 0');
    expect(store.text('#store-card-quick-notes')).toContain('0.0 · 0'); // no object at all
    expect(store.text('#store-card-image-tools')).not.toContain('Featured');
    const tile = store.byId('store-card-text-tools')!.querySelector('.store-tile')!;
    expect([...tile.classList]).toEqual(
      expect.arrayContaining([
        'bg-blue-500/20',
        'text-blue-600',
        'dark:bg-blue-400/15',
        'dark:text-blue-400',
      ]),
    );
  });

  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1.0K'],
    [1234, '1.2K'],
    [1500, '1.5K'],
    [2_000_000, '2.0M'],
  ])('formatCount(%d) gives %s', async (n, shown) => {
    const store = await openStore();
    expect(TestBed.inject(ToolStats).formatCount(n)).toBe(shown);
    store.fixture.destroy();
  });

  it('opens an installed tool on a card click, does nothing for one not installed, and buttons stay their own', async () => {
    installTools(['port-manager'], ['pdf-tools', '0.9.0']);
    const store = await openStore();
    const url = () => store.router.url;

    await store.click('store-card-qr-code');
    expect(url()).toBe('/');

    // An older installed version shows as installed.
    expect(store.byId('store-open-pdf-tools')).not.toBeNull();
    expect(store.byId('store-install-pdf-tools')).toBeNull();

    await store.click('store-install-qr-code');
    expect(url()).toBe('/');
    expect(store.byId('store-open-qr-code')).not.toBeNull();

    await store.click('store-uninstall-pdf-tools');
    expect(url()).toBe('/');

    await store.click('store-card-port-manager');
    expect(url()).toBe('/tools/port');
    await store.router.navigateByUrl('/');
    await store.click('store-open-qr-code');
    expect(url()).toBe('/tools/qr');
  });

  it('installs into the sidebar at once and toasts once the count is sent, whether it was taken or not', async () => {
    const stats = new FakeStats();
    stats.documents = [{ objectId: 'port-manager', installCount: 41 }];
    stats.holdIncrements = true;
    const store = await openStore({ stats });
    const installed = () => store.tools.installedStoreTools().map((t) => t.id);

    await store.click('store-install-port-manager');
    expect(installed()).toEqual(['port-manager']);
    expect(store.text('.store-summary')).toBe('10 tools · 1 installed');
    expect(store.toasts.all).toEqual([]);

    stats.answer('ok');
    await store.settle();
    expect(store.toasts.last()).toEqual({
      severity: 'success',
      summary: 'Installed',
      detail: 'Port Manager has been installed',
      life: 3000,
    });
    expect(store.text('#store-card-port-manager .store-installs')).toBe('42');

    await store.click('store-uninstall-port-manager');
    expect(installed()).toEqual([]);
    expect(store.toasts.all).toHaveLength(1);
    stats.answer('fail');
    await store.settle();
    expect(store.toasts.last()).toEqual({
      severity: 'info',
      summary: 'Uninstalled',
      detail: 'Port Manager has been removed',
      life: 3000,
    });
    expect(store.text('#store-card-port-manager .store-installs')).toBe('42'); // not taken: unchanged
    expect(stats.increments).toEqual([
      ['port-manager', 1],
      ['port-manager', -1],
    ]);
  });

  it('counts one install for a double click and never shows a count below zero', async () => {
    const stats = new FakeStats();
    stats.holdIncrements = true;
    installTools(['qr-code']);
    const store = await openStore({ stats });

    const install = store.byId('store-install-text-tools')!;
    install.click();
    install.click();
    await store.settle();
    stats.answer('ok');
    await store.settle();
    expect(stats.increments).toEqual([['text-tools', 1]]);

    await store.click('store-uninstall-qr-code');
    stats.answer('ok');
    await store.settle();
    expect(store.text('#store-card-qr-code .store-installs')).toBe('0');
  });

  it('works with zeros and no error toast when there is no service, trying to connect once', async () => {
    const connection = vi.fn(() => Promise.reject(new Error('No usage-statistics service')));
    const store = await openStore({ connection });

    await store.click('store-install-text-tools');
    await store.click('store-uninstall-text-tools');
    await store.click('store-install-qr-code');

    expect(store.text('#store-card-qr-code')).toContain('0.0 · 0');
    expect(store.toasts.all.map((t) => [t.severity, t.summary])).toEqual([
      ['success', 'Installed'],
      ['info', 'Uninstalled'],
      ['success', 'Installed'],
    ]);
    expect(connection).toHaveBeenCalledTimes(1);
  });
});

describe('ToolStats without a configured service', () => {
  it('asks the shell for the settings once and loads no client', async () => {
    const bridge = new FakeBridge();
    bridge.reply('shell.stats_config', { result: { serverUrl: '', appId: '' } });
    TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge)] });
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const stats = TestBed.inject(ToolStats);
    await stats.loaded;
    await stats.recordInstall('qr-code');

    expect(stats.getStats('qr-code').installCount).toBe(0);
    expect(bridge.calls).toEqual([{ command: 'shell.stats_config' }]);
    expect(fetchSpy).not.toHaveBeenCalled();
  });
});
