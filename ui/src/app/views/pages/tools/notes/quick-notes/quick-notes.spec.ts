import { TestBed } from '@angular/core/testing';
import { EditorView } from '@codemirror/view';

import { NOTES_STORAGE_KEY, NOTE_TINTS, Note } from './note';
import { LARGE_NOTE_CHARS, QuickNotes } from './quick-notes';
import { noteRelativeTime } from './relative-time';

function note(id: string, fields: Partial<Note> = {}): Note {
  const time = new Date(Date.now() - 3 * 3600_000).toISOString();
  return {
    id,
    title: id,
    content: '',
    createdAt: time,
    updatedAt: time,
    color: NOTE_TINTS[0],
    ...fields,
  };
}

const stored = (): Note[] => JSON.parse(localStorage.getItem(NOTES_STORAGE_KEY) ?? 'null');

async function openNotes(notes?: Note[]) {
  if (notes) localStorage.setItem(NOTES_STORAGE_KEY, JSON.stringify(notes));
  const fixture = TestBed.createComponent(QuickNotes);
  await fixture.whenStable();
  const page = fixture.nativeElement as HTMLElement;
  const byId = <T extends HTMLElement = HTMLElement>(id: string) => page.querySelector<T>(`#${id}`);
  const click = async (id: string) => {
    byId(id)!.click();
    await fixture.whenStable();
  };
  /** The note's editor, found from its editable element as the user's keystrokes reach it. */
  const editor = () => EditorView.findFromDOM(byId('notes-content-input')!)!;
  const body = () => editor().state.doc.toString();
  const type = async (id: string, value: string) => {
    const input = byId<HTMLInputElement>(id)!;
    const view = EditorView.findFromDOM(input);
    if (view) {
      view.dispatch({
        changes: { from: 0, to: view.state.doc.length, insert: value },
        userEvent: 'input.type',
      });
    } else {
      input.value = value;
      input.dispatchEvent(new Event('input'));
    }
    await fixture.whenStable();
  };
  /** The list as the eye reads it: each entry's three rows. */
  const list = () =>
    Array.from(page.querySelectorAll('[id^="notes-item-"]')).map((item) =>
      Array.from(item.querySelectorAll('span')).map((s) => s.textContent!.trim()),
    );
  const selectedId = () =>
    page.querySelector('[aria-current="true"]')?.id.slice('notes-item-'.length);
  const subtitle = () => page.querySelector('app-tool-header p')!.textContent!.trim();
  return { fixture, page, byId, click, type, body, list, selectedId, subtitle };
}

describe('QuickNotes', () => {
  it('creates notes newest first with the tints in turn, and stores every keystroke', async () => {
    const { click, type, list, subtitle, byId, selectedId } = await openNotes();
    expect(byId('notes-btn-create-empty')).not.toBeNull();
    expect(list()).toEqual([]);

    await click('notes-btn-create-empty');
    await click('notes-btn-new');
    expect(subtitle()).toBe('2 notes');
    const [newer, older] = stored();
    expect([newer.color, older.color]).toEqual([NOTE_TINTS[1], NOTE_TINTS[0]]);
    expect(newer.id).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    expect(newer.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(selectedId()).toBe(newer.id);

    await click(`notes-item-${older.id}`);
    await type('notes-content-input', 'Buy milk');
    await type('notes-title-input', '');
    expect(stored().map((n) => [n.id, n.title, n.content])).toEqual([
      [newer.id, 'Untitled Note', ''],
      [older.id, '', 'Buy milk'],
    ]);
    expect(stored()[1].updatedAt >= older.updatedAt).toBe(true);
    expect(list()).toEqual([
      ['Untitled Note', 'Empty note', 'Just now'],
      ['', 'Buy milk', 'Just now'],
    ]);
  });

  it('deleting the selected note selects the one then first; deleting the last shows the empty editor', async () => {
    const { click, selectedId, subtitle, byId } = await openNotes([
      note('a'),
      note('b'),
      note('c'),
    ]);
    expect(selectedId()).toBe('a');
    await click('notes-item-b');
    await click('notes-btn-delete');
    expect(selectedId()).toBe('a');
    expect(stored().map((n) => n.id)).toEqual(['a', 'c']);
    await click('notes-btn-delete');
    await click('notes-btn-delete');
    expect(subtitle()).toBe('0 notes');
    expect(byId('notes-btn-create-empty')).not.toBeNull();
    expect(stored()).toEqual([]);
  });

  it('searches titles and contents without case and keeps the selection', async () => {
    const { type, list, selectedId, page } = await openNotes([
      note('a', { title: 'Shopping' }),
      note('b', { title: 'Work', content: 'Team meeting at 10' }),
    ]);
    await type('notes-search', '  MEET ');
    expect(list().map((r) => r[0])).toEqual(['Work']);
    expect(page.querySelector<HTMLInputElement>('#notes-title-input')!.value).toBe('Shopping');
    await type('notes-search', 'nothing like it');
    expect(list()).toEqual([]);
    expect(page.textContent).toContain('No notes yet');
    expect(selectedId()).toBeUndefined();
  });

  it.each([['{"id":"x"}'], ['not json'], ['[1, "two", null, {"title":"no id"}]']])(
    'reads the stored value %s as an empty notebook and replaces it on the next save',
    async (value) => {
      localStorage.setItem(NOTES_STORAGE_KEY, value);
      const { click, subtitle } = await openNotes();
      expect(subtitle()).toBe('0 notes');
      await click('notes-btn-create-empty');
      expect(stored()).toHaveLength(1);
    },
  );

  it('says when storage refuses a change, until a write succeeds again', async () => {
    const { type, byId } = await openNotes([note('a')]);
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      await type('notes-content-input', 'too much');
      expect(byId('notes-save-failed')!.textContent).toContain('Not saved: storage is full');
    } finally {
      setItem.mockRestore();
    }
    await type('notes-content-input', 'less');
    expect(byId('notes-save-failed')).toBeNull();
    expect(stored()[0].content).toBe('less');
  });

  it('lists a 10 MB note by its first 200 characters, keeps it editable and says it is not kept', async () => {
    // More than local storage holds (5 million UTF-16 units here and in the window).
    const big = 'x'.repeat(10 * 1024 * 1024);
    const { type, list, byId, body } = await openNotes([note('a')]);
    await type('notes-content-input', big);
    // A note this large is written once typing pauses.
    await vi.waitFor(() => expect(byId('notes-save-failed')).not.toBeNull());
    expect(list()[0][1]).toHaveLength(200);
    await type('notes-content-input', `${big}!`);
    expect(body()).toHaveLength(big.length + 1);
    expect(stored()[0].content).toBe('');
  });

  it.each<[string, (notes: Awaited<ReturnType<typeof openNotes>>) => unknown]>([
    ['another note is chosen', ({ click }) => click('notes-item-b')],
    ['the preview is shown', ({ click }) => click('notes-btn-preview')],
    [
      'the editor loses the focus',
      ({ byId }) => byId('notes-content-input')!.dispatchEvent(new FocusEvent('blur')),
    ],
    ['the page goes away', () => window.dispatchEvent(new Event('pagehide'))],
    ['the view is left', ({ fixture }) => fixture.destroy()],
  ])(
    'holds back the writes of a large note while typing, and writes them when %s',
    async (_, leave) => {
      const large = 'y'.repeat(LARGE_NOTE_CHARS + 1);
      const notes = await openNotes([note('a'), note('b', { content: 'second' })]);
      await notes.type('notes-content-input', large);
      expect(stored()[0].content).toBe('');
      await leave(notes);
      await notes.fixture.whenStable();
      expect(stored().map((n) => n.content)).toEqual([large, 'second']);
    },
  );

  it('shows each note in the editor as it is chosen, and a change made after the switch goes to that note', async () => {
    const large = 'z'.repeat(LARGE_NOTE_CHARS + 1);
    const { click, type, body } = await openNotes([
      note('a', { content: 'first' }),
      note('b', { content: 'second' }),
    ]);
    expect(body()).toBe('first');
    await type('notes-content-input', large);
    await click('notes-item-b');
    expect(body()).toBe('second');
    await type('notes-content-input', 'changed');
    await click('notes-item-a');
    expect(body()).toBe(large);
    expect(stored().map((n) => n.content)).toEqual([large, 'changed']);
  });

  it('previews the note as sanitised Markdown with links that leave the window', async () => {
    const { click, byId, fixture, list } = await openNotes([
      note('a', {
        content:
          '# Plan\n\n- **one** [site](https://example.org)\n\n<img src=x onerror="alert(1)"><script>alert(2)</script>',
      }),
    ]);
    // The list reads it as plain text, without the marks.
    expect(list()[0][1]).toMatch(/^Plan one site /);
    await click('notes-btn-preview');
    await fixture.whenStable();
    const preview = byId('notes-preview')!;
    expect(preview.querySelector('h1')!.textContent).toBe('Plan');
    expect(preview.querySelector('li strong')!.textContent).toBe('one');
    const link = preview.querySelector('a')!;
    expect([link.getAttribute('href'), link.target, link.rel]).toEqual([
      'https://example.org',
      '_blank',
      'noopener noreferrer',
    ]);
    expect(preview.querySelector('script')).toBeNull();
    expect(preview.querySelector('img')!.hasAttribute('onerror')).toBe(false);
    expect(byId('notes-content-input')).toBeNull();

    await click('notes-btn-preview');
    expect(byId('notes-content-input')).not.toBeNull();
  });
});

describe('note relative time', () => {
  const now = Date.parse('2026-03-10T12:00:00.000Z');
  const ago = (ms: number) => new Date(now - ms).toISOString();
  it.each([
    ['in the future', ago(-60_000), 'Just now'],
    ['59 seconds', ago(59_000), 'Just now'],
    ['90 seconds', ago(90_000), '1m ago'],
    ['59 minutes', ago(59 * 60_000), '59m ago'],
    ['25 hours', ago(25 * 3600_000), '1d ago'],
    ['6 days 23 hours', ago((7 * 24 - 1) * 3600_000), '6d ago'],
    ['8 days', ago(8 * 24 * 3600_000), new Date(now - 8 * 24 * 3600_000).toLocaleDateString()],
    ['no time at all', 'garbage', 'garbage'],
  ])('%s', (_, iso, text) => {
    expect(noteRelativeTime(iso, now)).toBe(text);
  });
});
