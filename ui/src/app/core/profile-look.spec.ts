import {
  EMPTY_LOOK,
  ProfileLook,
  arrangeRows,
  lookFromMetadata,
  parseTags,
  safeColor,
} from './profile-look';

interface Row {
  path: string;
  searchText: string;
}

const row = (path: string, name = path): Row => ({ path, searchText: name.toLowerCase() });
const look = (fields: Partial<ProfileLook>): ProfileLook => ({ ...EMPTY_LOOK, ...fields });

// a, b, c, d, e in the order the lists gave them.
const rows = [
  row('a', 'Alpha'),
  row('b', 'Bravo'),
  row('c', 'Charlie'),
  row('d', 'Delta'),
  row('e', 'Echo'),
];
const looks: Record<string, ProfileLook> = {
  a: look({ group: 'Work', tags: ['Client-X'] }),
  b: look({ isPinned: true, group: 'Home' }),
  c: look({ isHidden: true, group: 'Work', notes: 'Old login for the Bank' }),
  d: look({ isPinned: true, isHidden: true, group: 'Work' }),
  e: EMPTY_LOOK,
};
const lookOf = (r: Row) => looks[r.path];

describe('arrangeRows', () => {
  it.each([
    ['everything but hidden, pinned first', '', null, false, ['b', 'a', 'e']],
    ['hidden ones too, a hidden pin still on top', '', null, true, ['b', 'd', 'a', 'c', 'e']],
    ['one group', '', 'Work', false, ['a']],
    ['one group with hidden ones', '', 'Work', true, ['d', 'a', 'c']],
    ['a group no one uses', '', 'Play', true, []],
    ['search by name, any case, trimmed', '  BRAVO ', null, false, ['b']],
    ['search by tag', 'client-x', null, false, ['a']],
    ['search by notes finds a hidden row only when hidden ones show', 'bank', null, false, []],
    ['search by notes with hidden ones', 'bank', null, true, ['c']],
    ['search within a group', 'a', 'Home', false, ['b']],
  ])('%s', (_case, query, group, showHidden, expected) => {
    const shown = arrangeRows(rows, lookOf, { query, group, showHidden }).map((r) => r.path);
    expect(shown).toEqual(expected);
  });

  it('never matches across two tags or a tag and the notes', () => {
    const joined = [row('x')];
    const only = () => look({ tags: ['ab', 'cd'], notes: 'ef' });
    expect(arrangeRows(joined, only, { query: 'bc', group: null, showHidden: false })).toEqual([]);
    expect(arrangeRows(joined, only, { query: 'de', group: null, showHidden: false })).toEqual([]);
  });
});

describe('the look in the metadata record', () => {
  it('reads members of the wrong type as unset', () => {
    expect(lookFromMetadata({ emoji: 3, tags: ['a', 2], isHidden: 'yes' })).toEqual(
      look({ tags: ['a'] }),
    );
    expect(lookFromMetadata(null)).toEqual(EMPTY_LOOK);
  });

  it.each([
    ['a, b ,, c', ['a', 'b', 'c']],
    ['Work, work, WORK', ['Work']],
    [' , ', []],
  ])('reads the tags %j', (typed, tags) => {
    expect(parseTags(typed)).toEqual(tags);
  });

  it.each([
    ['#ef4444', '#ef4444'],
    ['#ABC', '#ABC'],
    ['red', ''],
    ['#ef4444; background: url(x)', ''],
    ['', ''],
  ])('draws the colour %j as %j', (value, drawn) => {
    expect(safeColor(value)).toBe(drawn);
  });
});
