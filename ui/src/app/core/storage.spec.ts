import { loadJson, loadText, saveJson, saveText } from './storage';

describe('loadJson', () => {
  it.each([
    ['absent', null],
    ['empty text', ''],
    ['invalid JSON', '{"version": 1,'],
    ['a bare word', 'undefined'],
  ])('returns the fallback when the stored text is %s', (_case, stored) => {
    if (stored !== null) localStorage.setItem('k', stored);
    const fallback = { version: 1, tools: [] };
    expect(loadJson('k', fallback)).toBe(fallback);
  });

  it('returns the parsed value, falsy values included', () => {
    localStorage.setItem('a', '{"version":1,"tools":[{"id":"qr-code"}]}');
    localStorage.setItem('b', 'false');
    localStorage.setItem('c', '0');
    expect(loadJson('a', null)).toEqual({ version: 1, tools: [{ id: 'qr-code' }] });
    expect(loadJson('b', true)).toBe(false);
    expect(loadJson('c', 1)).toBe(0);
  });

  it('returns the fallback when storage cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(loadJson('k', 'fallback')).toBe('fallback');
    vi.restoreAllMocks();
  });
});

describe('saveJson', () => {
  it('stores JSON text that loadJson reads back', () => {
    expect(saveJson('colors', ['#ff0000', '#00ff00'])).toBe(true);
    expect(localStorage.getItem('colors')).toBe('["#ff0000","#00ff00"]');
    expect(loadJson('colors', [])).toEqual(['#ff0000', '#00ff00']);
  });

  it('ignores a full storage', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(saveJson('k', { big: true })).toBe(false);
    vi.restoreAllMocks();
  });
});

describe('saveText', () => {
  it('stores the text as it is and removes the key for null', () => {
    expect(saveText('lang', 'vi')).toBe(true);
    expect(loadText('lang')).toBe('vi');
    expect(saveText('lang', null)).toBe(true);
    expect(localStorage.getItem('lang')).toBeNull();
    expect(loadText('lang')).toBeNull();
  });

  it('answers false when storage refuses a removal', () => {
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(saveText('k', null)).toBe(false);
    vi.restoreAllMocks();
  });
});
