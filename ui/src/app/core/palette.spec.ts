import { PaletteEntry, RECENT_LIMIT, rankEntries, usedNow } from './palette';

const entry = (id: string, label: string, keywords = '', detail = ''): PaletteEntry => ({
  id,
  kind: 'action',
  label,
  detail,
  icon: '',
  keywords,
});

const entries = [
  entry('view:/', 'Profiles'),
  entry('action:new-profile', 'New Profile', 'create add'),
  entry('action:refresh', 'Refresh', 'scan reload'),
  entry('profile:/w', 'Work', 'profile chromium', 'chromium · Pellora Profile'),
  entry('profile:/pw', 'Private Work', 'profile firefox'),
  entry('tool:port', 'Port Manager', 'tool ports'),
];
const labels = (list: PaletteEntry[]) => list.map((e) => e.label);

describe('Command palette ranking', () => {
  it.each([
    ['nothing typed: everything, in its own order', '', [], labels(entries)],
    [
      'nothing typed: the recently used first',
      '',
      ['tool:port', 'profile:/w'],
      ['Port Manager', 'Work', 'Profiles', 'New Profile', 'Refresh', 'Private Work'],
    ],
    ['the label starting with it before a word of it', 'wo', [], ['Work', 'Private Work']],
    ['recent use orders equal matches only', 'wo', ['profile:/pw'], ['Work', 'Private Work']],
    [
      'a word of the label, then the keywords',
      'pro',
      [],
      ['Profiles', 'New Profile', 'Work', 'Private Work'],
    ],
    ['the keywords and the second line', 'chromium', [], ['Work']],
    ['the letters in their order', 'nwp', [], ['New Profile']],
    ['any letter case', 'PORT', [], ['Port Manager']],
    ['nothing', 'zzz', [], []],
  ])('%s', (_case, query, recent, expected) => {
    expect(labels(rankEntries(entries, query, recent))).toEqual(expected);
  });

  it('keeps a bounded list of recent uses, the latest first and each once', () => {
    let recent: string[] = [];
    for (let i = 0; i < RECENT_LIMIT + 5; i++) recent = usedNow(recent, `e${i}`);
    recent = usedNow(recent, 'e10');
    expect(recent).toHaveLength(RECENT_LIMIT);
    expect(recent[0]).toBe('e10');
    expect(recent.filter((id) => id === 'e10')).toHaveLength(1);
  });
});
