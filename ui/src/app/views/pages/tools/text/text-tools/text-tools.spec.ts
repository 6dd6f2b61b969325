import { TestBed } from '@angular/core/testing';
import { undo, undoDepth as stepsToUndo } from '@codemirror/commands';
import { EditorView } from '@codemirror/view';

import { visibleText } from '../../../../../../testing/kit-overlays';
import { UNDO_BUDGET } from './text-editor';
import { TextTools } from './text-tools';

async function openTextTools() {
  const fixture = TestBed.createComponent(TextTools);
  const page = fixture.nativeElement as HTMLElement;
  const settle = () => vi.advanceTimersByTimeAsync(0);
  // Lets `ms` pass, then draws the view at once: a count that ends asks for a redraw on the next
  // animation frame, which these fake clocks do not bring.
  const wait = async (ms: number) => {
    await vi.advanceTimersByTimeAsync(ms);
    await settle();
    fixture.detectChanges();
  };
  const field = (id: string) =>
    page.querySelector<HTMLTextAreaElement | HTMLInputElement>(`#${id}`)!;
  const click = async (id: string) => {
    const target = page.querySelector<HTMLElement>(`#${id}`);
    if (!target) throw new Error(`Nothing to click at #${id}`);
    target.click();
    await settle();
  };
  const type = async (id: string, value: string) => {
    field(id).value = value;
    field(id).dispatchEvent(new Event('input'));
    await settle();
  };
  const figures = () => visibleText(page.querySelector('#text-count-figures')!);
  const warning = () => page.querySelector('#text-replace-warning')?.textContent?.trim() ?? '';
  const found = () => page.querySelector('#text-replace-count')?.textContent?.trim() ?? '';
  await settle();
  return { fixture, page, settle, wait, field, click, type, figures, warning, found };
}

describe('TextTools', () => {
  let clipboard: string[];
  beforeEach(() => {
    vi.useFakeTimers({
      toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'],
    });
    clipboard = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: async (text: string) => void clipboard.push(text) },
    });
  });
  afterEach(() => vi.useRealTimers());

  it('works on one text across tabs and counts what is typed', async () => {
    const { click, type, field, figures } = await openTextTools();
    expect(figures()).toBe('0 Words 0 Chars 0 No Space 0 Lines 0 sec Read');

    await type('text-count-input', 'hello world.  this is it\nsecond');
    expect(figures()).toBe('6 Words 31 Chars 25 No Space 2 Lines 1 min Read');

    await click('text-tab-case');
    expect(field('text-case-input').value).toBe('hello world.  this is it\nsecond');
    await click('text-case-sentence');
    expect(field('text-case-input').value).toBe('Hello world.  This is it\nsecond');
    await click('text-case-copy');
    expect(clipboard).toEqual(['Hello world.  This is it\nsecond']);

    await click('text-tab-diff');
    expect(field('text-diff-input1').value).toBe('Hello world.  This is it\nsecond');
    await type('text-diff-input2', 'Hello world.  This is it');
    const rows = Array.from(document.querySelectorAll('#text-diff-grid [data-status]'));
    expect(rows.map((r) => [visibleText(r), r.getAttribute('data-status')])).toEqual([
      ['1 Hello world. This is it Hello world. This is it', 'same'],
      ['2 second', 'removed'],
    ]);

    await click('text-tab-sort');
    await click('text-sort-reverse');
    await click('text-tab-count');
    expect(field('text-count-input').value).toBe('second\nHello world.  This is it');
  });

  it('counts a long text a slice at a time, and drops a count the next keystroke overtook', async () => {
    const { type, figures, fixture } = await openTextTools();
    const shown = async (expected: string) =>
      vi.waitFor(() => {
        fixture.detectChanges();
        expect(figures()).toBe(expected);
      });

    // Long lines: the test's page lays out every line it is given.
    await type('text-count-input', `${'ab cd '.repeat(100)}\n`.repeat(1000));
    await shown('200000 Words 601000 Chars 400000 No Space 1001 Lines 1000 min Read');

    await type('text-count-input', `${'ef '.repeat(300)}\n`.repeat(1000));
    await type('text-count-input', 'one word');
    await shown('2 Words 8 Chars 7 No Space 1 Lines 1 min Read');
    // Let any slice of the overtaken count that is still queued run.
    for (let i = 0; i < 5; i++) {
      await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(null);
      });
    }
    await shown('2 Words 8 Chars 7 No Space 1 Lines 1 min Read');
  });

  it('converts in one step that undo takes back, and keeps an edit made while a sort runs', async () => {
    const { click, type, field, settle, page } = await openTextTools();
    await click('text-tab-case');
    await type('text-case-input', 'one Two\nthree');
    await click('text-case-upper');
    expect(field('text-case-input').value).toBe('ONE TWO\nTHREE');
    undo(EditorView.findFromDOM(field('text-case-input'))!);
    await settle();
    expect(field('text-case-input').value).toBe('one Two\nthree');

    await click('text-tab-sort');
    field('text-sort-input').value = 'b\na';
    // The sort is handed over with the text as it was at the click; the edit after it wins.
    page.querySelector<HTMLElement>('#text-sort-asc')!.click();
    field('text-sort-input').value = 'typed meanwhile';
    await settle();
    expect(field('text-sort-input').value).toBe('typed meanwhile');
    await type('text-sort-input', 'b\na');
    await click('text-sort-asc');
    expect(field('text-sort-input').value).toBe('a\nb');
  });

  it('keeps fewer steps to undo on a long text, and can still undo the last', async () => {
    // A budget of 1 Mi code units instead of 64: a text of 200,000 then counts as one of megabytes.
    TestBed.configureTestingModule({
      providers: [{ provide: UNDO_BUDGET, useValue: 1024 * 1024 }],
    });
    const { click, type, field, settle } = await openTextTools();
    await click('text-tab-case');
    const steps = () => stepsToUndo(EditorView.findFromDOM(field('text-case-input'))!.state);
    const convert = async (times: number) => {
      for (let i = 0; i < times; i++) {
        await click('text-case-upper');
        await click('text-case-lower');
      }
    };
    await type('text-case-input', 'short text');
    await convert(30);
    expect(steps()).toBe(61);

    const large = 'Some Words Here\n'.repeat(12_500);
    await type('text-case-input', large);
    await convert(30);
    expect(steps()).toBeLessThanOrEqual(22);
    undo(EditorView.findFromDOM(field('text-case-input'))!);
    await settle();
    expect(field('text-case-input').value).toBe(large.toUpperCase());
  });

  it('clears the texts and the format error, keeping the tab, mode and toggles', async () => {
    const { click, type, field, page } = await openTextTools();
    await click('text-tab-replace');
    await click('text-replace-toggle-regex');
    await type('text-replace-search', 'x');
    await type('text-replace-with', 'y');
    await type('text-replace-input', 'text');
    await click('text-tab-format');
    await click('text-format-mode-xml');

    await click('text-btn-clear');

    expect(field('text-format-input').value).toBe('');
    expect(field('text-format-input').getAttribute('aria-placeholder')).toBe(
      'Paste your XML here...',
    );
    await click('text-tab-replace');
    expect([field('text-replace-search').value, field('text-replace-with').value]).toEqual([
      '',
      '',
    ]);
    expect(page.querySelector('#text-replace-toggle-regex')!.getAttribute('aria-pressed')).toBe(
      'true',
    );
  });

  it("shows the reader's complaint for invalid JSON without touching the text, until the next try or tab", async () => {
    const { click, type, field, page } = await openTextTools();
    const error = () => page.querySelector('#text-format-error')?.textContent?.trim();
    await click('text-tab-format');
    await type('text-format-input', '{"a": [1,}');

    await click('text-format-beautify');
    expect(error()).toMatch(/^Invalid JSON: \S/);
    expect(field('text-format-input').value).toBe('{"a": [1,}');

    await click('text-tab-count');
    await click('text-tab-format');
    expect(error()).toBeUndefined();

    await type('text-format-input', '{"a": [1]}');
    await click('text-format-minify');
    await click('text-format-beautify');
    expect(error()).toBeUndefined();
    expect(field('text-format-input').value).toBe('{\n  "a": [\n    1\n  ]\n}');
  });

  describe('find and replace', () => {
    it('counts 300 ms after the last change, and starts over on every change', async () => {
      const { click, type, wait, settle, found } = await openTextTools();
      await click('text-tab-replace');
      await type('text-replace-input', 'a.b axb A.B');
      await type('text-replace-search', 'a.b');
      await wait(299);
      expect(found()).toBe('');
      await type('text-replace-search', 'a.');
      await wait(299);
      expect(found()).toBe('');
      await wait(1);
      expect(found()).toBe('2 found');

      await click('text-replace-toggle-case');
      await wait(300);
      expect(found()).toBe('1 found');

      await click('text-replace-toggle-regex');
      await wait(300);
      expect(found()).toBe('2 found');
      await click('text-replace-toggle-case');
      await wait(300);
      expect(found()).toBe('3 found');

      await type('text-replace-input', '');
      expect(found()).toBe('');
      await settle();
    });

    it('replaces the first match or all of them with the substitutions', async () => {
      const { click, type, field } = await openTextTools();
      await click('text-tab-replace');
      await click('text-replace-toggle-regex');
      await type('text-replace-input', 'a1b22c333');
      await type('text-replace-search', '(\\d+)');
      await type('text-replace-with', '[$1]');

      await click('text-replace-next');
      expect(field('text-replace-input').value).toBe('a[1]b22c333');
      await click('text-replace-all');
      expect(field('text-replace-input').value).toBe('a[[1]]b[22]c[333]');
    });

    it('warns of an invalid pattern and changes nothing', async () => {
      const { click, type, wait, field, warning, found } = await openTextTools();
      await click('text-tab-replace');
      await click('text-replace-toggle-regex');
      await type('text-replace-input', 'a(b');
      await type('text-replace-search', 'a(');
      await wait(300);
      expect([warning(), found()]).toEqual(['Invalid regex pattern', '']);

      await click('text-replace-all');
      expect(field('text-replace-input').value).toBe('a(b');

      await click('text-replace-toggle-regex');
      await wait(300);
      expect([warning(), found()]).toEqual(['', '1 found']);
    });

    it('warns of a count that took more than 200 ms', async () => {
      const { click, type, wait, warning, found } = await openTextTools();
      await click('text-tab-replace');
      await type('text-replace-input', 'aaa');
      await type('text-replace-search', 'a');
      // Each reading of the clock inside the count moves it on: the count appears to take 201 ms.
      const now = performance.now();
      let reads = 0;
      vi.spyOn(performance, 'now').mockImplementation(() => now + 201 * reads++);
      await wait(300);
      expect([warning(), found()]).toEqual(['Pattern is slow — consider simplifying', '3 found']);
    });
  });

  it('copies the chosen number of placeholder paragraphs', async () => {
    const { click, page } = await openTextTools();
    await click('text-tab-lorem');
    expect(page.querySelector('#text-lorem-output')!.textContent!.split('\n\n')).toHaveLength(3);
    await click('text-lorem-1');
    await click('text-lorem-copy');
    expect(clipboard).toEqual([expect.stringMatching(/^Lorem ipsum [^\n]* laboris\.$/)]);
  });
});
