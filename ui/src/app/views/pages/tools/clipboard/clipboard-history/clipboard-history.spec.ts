import { TestBed } from '@angular/core/testing';

import {
  CLIPBOARD_STORAGE_KEY,
  ClipItem,
  categorize,
  clipRelativeTime,
  shownItems,
  withRecorded,
} from './clip-item';
import { CLIPBOARD_POLL_MS, ClipboardHistory } from './clipboard-history';

let ids = 0;
const nextId = () => `id-${++ids}`;
const item = (id: string, text: string, timestamp: number, pinned = false): ClipItem => ({
  id,
  text,
  timestamp,
  pinned,
  category: categorize(text),
});
const stored = (): ClipItem[] => JSON.parse(localStorage.getItem(CLIPBOARD_STORAGE_KEY) ?? 'null');

describe('clipboard history rules', () => {
  it.each([
    ['HTTPS://Example.org', 'url'],
    ['  http://a.b  ', 'url'],
    ['ftp://a.b', 'text'],
    ['const f = (a) => a;', 'code'],
    ['function go() {}', 'code'],
    ['call(me)', 'text'],
    ['a => b', 'text'],
    ['function(){}', 'text'],
  ] as const)('%j is %s', (text, category) => {
    expect(categorize(text)).toBe(category);
  });

  it('refreshes the time of a text seen again in its place, and puts a new one first', () => {
    let list = withRecorded([], 'A', 1, nextId);
    list = withRecorded(list, 'B', 2, nextId);
    const a = list[1];
    list = withRecorded(list, 'A', 3, nextId);
    expect(list.map((i) => [i.text, i.timestamp])).toEqual([
      ['B', 2],
      ['A', 3],
    ]);
    expect(list[1].id).toBe(a.id);
    expect(shownItems(list, '', false).map((i) => i.text)).toEqual(['A', 'B']);
  });

  it('keeps 100 entries, dropping the earliest added even when it is pinned', () => {
    const full = Array.from({ length: 100 }, (_, i) => item(`k${i}`, `t${i}`, 1000 - i, i === 99));
    const list = withRecorded(full, 'new', 2000, nextId);
    expect(list).toHaveLength(100);
    expect(list[0].text).toBe('new');
    expect(list.some((i) => i.id === 'k99')).toBe(false);
  });

  it('shows pinned entries first, newest first in each group, after the filter and search', () => {
    const list = [
      item('a', 'Alpha', 1),
      item('b', 'beta', 5),
      item('c', 'ALPINE', 3, true),
      item('d', 'alps', 4, true),
    ];
    expect(shownItems(list, '', false).map((i) => i.id)).toEqual(['d', 'c', 'b', 'a']);
    expect(shownItems(list, ' ALP ', false).map((i) => i.id)).toEqual(['d', 'c', 'a']);
    expect(shownItems(list, 'alp', true).map((i) => i.id)).toEqual(['d', 'c']);
  });

  it.each([
    [59_999, 'just now'],
    [60_000, '1m ago'],
    [3_599_999, '59m ago'],
    [3_600_000, '1h ago'],
    [86_399_999, '23h ago'],
    [30 * 86_400_000, '30d ago'],
  ])('%i ms ago reads %j', (ms, text) => {
    expect(clipRelativeTime(1_000_000_000_000 - ms, 1_000_000_000_000)).toBe(text);
  });
});

/** A system clipboard the test fills; reads fail while `refuse` is set. */
function fakeClipboard() {
  const clipboard = {
    text: '',
    refuse: false,
    reads: 0,
    async readText() {
      clipboard.reads++;
      if (clipboard.refuse) throw new DOMException('Denied', 'NotAllowedError');
      return clipboard.text;
    },
    async writeText(text: string) {
      clipboard.text = text;
    },
  };
  Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
  return clipboard;
}

async function openHistory(items?: ClipItem[], pollMs = 5) {
  if (items) localStorage.setItem(CLIPBOARD_STORAGE_KEY, JSON.stringify(items));
  const clipboard = fakeClipboard();
  TestBed.configureTestingModule({ providers: [{ provide: CLIPBOARD_POLL_MS, useValue: pollMs }] });
  const fixture = TestBed.createComponent(ClipboardHistory);
  await fixture.whenStable();
  const page = fixture.nativeElement as HTMLElement;
  const click = async (id: string) => {
    page.querySelector<HTMLElement>(`#${id}`)!.click();
    await fixture.whenStable();
  };
  const texts = () => Array.from(page.querySelectorAll('.clip-text')).map((e) => e.textContent);
  const subtitle = () => page.querySelector('app-tool-header p')!.textContent!.trim();
  /** Waits until the polls have read the clipboard `n` more times and their results are drawn. */
  const polls = async (n: number) => {
    const target = clipboard.reads + n;
    await vi.waitFor(() => expect(clipboard.reads).toBeGreaterThanOrEqual(target), {
      timeout: 10_000,
    });
    await fixture.whenStable();
  };
  return { fixture, page, clipboard, click, texts, subtitle, polls };
}

describe('ClipboardHistory', () => {
  it('records what the polls read, never blank text, and not what it copied back itself', async () => {
    const { clipboard, polls, texts, click, fixture } = await openHistory();
    clipboard.text = 'A';
    await polls(2);
    clipboard.text = ' \n\t ';
    await polls(2);
    clipboard.text = 'B';
    await polls(2);
    expect(texts()).toEqual(['B', 'A']);

    clipboard.refuse = true;
    await polls(2);
    clipboard.refuse = false;
    const a = stored().find((i) => i.text === 'A')!;
    await click(`clip-copy-${a.id}`);
    expect(clipboard.text).toBe('A');
    await polls(2);
    expect(stored().find((i) => i.text === 'A')!.timestamp).toBe(a.timestamp);
    fixture.destroy();
    const reads = clipboard.reads;
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(clipboard.reads).toBe(reads);
  });

  it('reads the clipboard as soon as the window takes the focus again, and not after it closed', async () => {
    const { clipboard, fixture, texts } = await openHistory(undefined, 3_600_000);
    clipboard.text = 'copied in another program';
    window.dispatchEvent(new Event('focus'));
    await vi.waitFor(() => expect(clipboard.reads).toBe(1));
    await fixture.whenStable();
    expect(texts()).toEqual(['copied in another program']);
    fixture.destroy();
    window.dispatchEvent(new Event('focus'));
    expect(clipboard.reads).toBe(1);
  });

  it('skips the poll while the window is hidden', async () => {
    const hidden = vi.spyOn(document, 'hidden', 'get').mockReturnValue(true);
    try {
      const { clipboard, fixture } = await openHistory();
      await new Promise((resolve) => setTimeout(resolve, 50));
      expect(clipboard.reads).toBe(0);
      fixture.destroy();
    } finally {
      hidden.mockRestore();
    }
  });

  it('pins, filters, deletes and clears all but the pinned entries', async () => {
    const now = Date.now();
    const { click, texts, subtitle } = await openHistory([
      item('a', 'one', now - 1000),
      item('b', 'two', now - 2000),
      item('c', 'three', now - 3000),
    ]);
    expect(subtitle()).toBe('3 items');
    await click('clip-pin-c');
    await click('clip-pin-b');
    expect(subtitle()).toBe('3 items \u00b7 2 pinned');
    expect(texts()).toEqual(['two', 'three', 'one']);
    await click('clip-btn-pin-filter');
    expect(texts()).toEqual(['two', 'three']);
    await click('clip-btn-pin-filter');

    await click('clip-btn-clear');
    expect(texts()).toEqual(['two', 'three']);
    expect(subtitle()).toBe('2 items \u00b7 2 pinned');
    await click('clip-delete-b');
    expect(stored().map((i) => i.id)).toEqual(['c']);
  });

  it('adds a text from the prompt, trimmed, and ignores a blank or cancelled answer', async () => {
    const answers = ['  note to self  ', '   ', null];
    const prompt = vi.spyOn(window, 'prompt').mockImplementation(() => answers.shift()!);
    try {
      const { click, texts } = await openHistory();
      for (let i = 0; i < 3; i++) await click('clip-btn-add');
      expect(prompt).toHaveBeenCalledWith('Enter text to save:');
      expect(texts()).toEqual(['note to self']);
    } finally {
      prompt.mockRestore();
    }
  });

  it('cuts a long text to 200 characters and "..."', async () => {
    const { texts, page } = await openHistory([item('a', 'x'.repeat(250), Date.now())]);
    expect(texts()).toEqual(['x'.repeat(200) + '...']);
    expect(page.querySelector('#clip-item-a')!.textContent).toContain('just now');
  });

  it.each(['{"text":"a"}', 'broken', '[{"id":1,"text":"a"}, 5]'])(
    'reads the stored value %s as an empty history and replaces it on the next save',
    async (value) => {
      localStorage.setItem(CLIPBOARD_STORAGE_KEY, value);
      const { page, clipboard, polls } = await openHistory();
      expect(page.textContent).toContain('No clipboard items');
      clipboard.text = 'fresh';
      await polls(2);
      expect(stored().map((i) => i.text)).toEqual(['fresh']);
    },
  );
});
