import { TestBed } from '@angular/core/testing';

import { ColorPicker } from './color-picker';
import { SAVED_COLORS_STORAGE_KEY } from './saved-colors';

/** A system clipboard the test reads; it refuses writes while `refuse` is set. */
function fakeClipboard() {
  const clipboard = {
    text: '',
    refuse: false,
    async writeText(text: string) {
      if (clipboard.refuse) throw new DOMException('Denied', 'NotAllowedError');
      clipboard.text = text;
    },
  };
  Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
  return clipboard;
}

async function openPicker() {
  const fixture = TestBed.createComponent(ColorPicker);
  await fixture.whenStable();
  const page = fixture.nativeElement as HTMLElement;
  const input = (id: string) => page.querySelector<HTMLInputElement>(`#${id}`)!;
  const type = async (id: string, value: string) => {
    input(id).value = value;
    input(id).dispatchEvent(new Event('input'));
    await fixture.whenStable();
  };
  // Key by key, as a person types: each character lands after what the field shows by then.
  const keyIn = async (id: string, keys: string) => {
    for (const key of keys) await type(id, input(id).value + key);
  };
  const leave = async (id: string) => {
    input(id).dispatchEvent(new Event('blur'));
    await fixture.whenStable();
  };
  const commitHex = async (value: string) => {
    input('color-hex-input').value = value;
    input('color-hex-input').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    await fixture.whenStable();
  };
  const click = async (id: string) => {
    page.querySelector<HTMLElement>(`#${id}`)!.click();
    await fixture.whenStable();
  };
  const fields = () =>
    [
      'color-hex-input',
      'color-rgb-r',
      'color-rgb-g',
      'color-rgb-b',
      'color-hsl-h',
      'color-hsl-s',
      'color-hsl-l',
    ].map((id) => input(id).value);
  const savedSwatches = () =>
    Array.from(page.querySelectorAll('[id^="color-saved-"]')).map((e) => e.id.slice(12));
  return { fixture, page, type, keyIn, leave, commitHex, click, fields, savedSwatches };
}

describe('ColorPicker', () => {
  it('keeps HEX, RGB and HSL in step as each is edited', async () => {
    const { type, leave, commitHex, fields } = await openPicker();
    expect(fields()).toEqual(['#6366f1', '99', '102', '241', '239', '84', '67']);

    await type('color-hsl-h', '239');
    expect(fields()).toEqual(['#6467f2', '100', '103', '242', '239', '84', '67']);

    await commitHex('ABCDEF');
    expect(fields()).toEqual(['#abcdef', '171', '205', '239', '210', '68', '80']);
    await commitHex('abc');
    expect(fields()).toEqual(['#abcdef', '171', '205', '239', '210', '68', '80']);

    await type('color-rgb-r', '300');
    await type('color-rgb-g', '');
    expect(fields()).toEqual(['#ff00ef', '255', '', '239', '304', '100', '50']);
    await leave('color-rgb-g');
    expect(fields()).toEqual(['#ff00ef', '255', '0', '239', '304', '100', '50']);
  });

  it.each([
    ['color-rgb-g', '255'],
    ['color-hsl-s', '50'],
  ])('a cleared %s takes the digits typed next as they are, not behind a 0', async (id, digits) => {
    const typedAtOnce = await openPicker();
    await typedAtOnce.type(id, digits);

    const { type, keyIn, leave, fields, page } = await openPicker();
    const field = page.querySelector<HTMLInputElement>(`#${id}`)!;
    await type(id, '');
    expect(field.value).toBe('');
    await keyIn(id, digits);
    expect(field.value).toBe(digits);
    await leave(id);
    expect(fields()).toEqual(typedAtOnce.fields());
  });

  it('copies each notation and says "Copied!" for a moment; a refused copy says nothing', async () => {
    const clipboard = fakeClipboard();
    const { click, page } = await openPicker();
    const link = (id: string) => page.querySelector(`#color-btn-copy-${id}`)!.textContent!.trim();

    await click('color-btn-copy-rgb');
    expect(clipboard.text).toBe('rgb(99, 102, 241)');
    expect([link('hex'), link('rgb'), link('hsl')]).toEqual(['Copy', 'Copied!', 'Copy']);
    await click('color-btn-copy-hsl');
    expect(clipboard.text).toBe('hsl(239, 84%, 67%)');
    expect([link('rgb'), link('hsl')]).toEqual(['Copy', 'Copied!']);
    await vi.waitFor(() => expect(link('hsl')).toBe('Copy'), { timeout: 10_000 });

    clipboard.refuse = true;
    await click('color-btn-copy-hex');
    expect(link('hex')).toBe('Copy');
  });

  it('saves colours newest first, once each, at most 20, and removes one without selecting it', async () => {
    const stored = Array.from({ length: 20 }, (_, i) => `#0000${i.toString(16).padStart(2, '0')}`);
    localStorage.setItem(SAVED_COLORS_STORAGE_KEY, JSON.stringify(stored));
    const { click, fields, savedSwatches, commitHex } = await openPicker();
    expect(savedSwatches()).toHaveLength(20);

    await click('color-btn-save');
    await click('color-btn-save');
    const saved = JSON.parse(localStorage.getItem(SAVED_COLORS_STORAGE_KEY)!);
    expect(saved).toEqual(['#6366f1', ...stored.slice(0, 19)]);
    expect(savedSwatches()[0]).toBe('6366f1');

    await click('color-saved-000005');
    expect(fields()[0]).toBe('#000005');
    await commitHex('#123456');
    await click('color-remove-000005');
    expect(savedSwatches()).not.toContain('000005');
    expect(fields()[0]).toBe('#123456');
    expect(JSON.parse(localStorage.getItem(SAVED_COLORS_STORAGE_KEY)!)).toHaveLength(19);
  });

  it.each(['{"a":1}', 'not json', '"#6366f1"', '[1, null, "#zzzzzz"]'])(
    'reads the stored value %s as no saved colours, and the next save replaces it',
    async (stored) => {
      localStorage.setItem(SAVED_COLORS_STORAGE_KEY, stored);
      const { click, savedSwatches } = await openPicker();
      expect(savedSwatches()).toEqual([]);
      await click('color-btn-save');
      expect(JSON.parse(localStorage.getItem(SAVED_COLORS_STORAGE_KEY)!)).toEqual(['#6366f1']);
    },
  );
});
