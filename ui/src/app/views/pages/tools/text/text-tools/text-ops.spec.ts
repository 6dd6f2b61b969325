import { Text } from '@codemirror/state';

import { buildDoc } from './large-paste';
import { countDoc, readingTime } from './text-count';
import { runTextJob } from './text-job';
import {
  beautifyMarkup,
  buildPattern,
  countMatches,
  dedupLines,
  diffRows,
  formatText,
  loremText,
  minifyMarkup,
  sortLines,
} from './text-ops';
import { docOf } from './working-text';

describe('counting', () => {
  const figures = (text: string) => {
    const c = countDoc(docOf(text))!;
    return [c.words, c.chars, c.noSpace, c.lines, readingTime(c)];
  };

  it.each([
    ['', [0, 0, 0, 0, '0 sec']],
    ['   \n\t ', [0, 0, 0, 0, '0 sec']],
    ['one', [1, 3, 3, 1, '1 min']],
    ['  two words \n\nthird\u00a0fourth\n', [4, 27, 19, 4, '1 min']],
    ['a\u2028b\u3000c', [3, 5, 3, 1, '1 min']],
    [Array(201).fill('w').join(' '), [201, 401, 201, 1, '2 min']],
  ])('%j gives words, chars, no space, lines and read %j', (text, expected) => {
    expect(figures(text)).toEqual(expected);
  });

  // A text of many chunks of lines, with words, blank lines and white space of all kinds.
  const long = Array.from({ length: 3000 }, (_, i) => `w${i} \u00a0 x\t${i % 7 ? 'y z' : ''}`).join(
    '\n',
  );

  it('gives the same figures when a text is counted a budget at a time', () => {
    const doc = docOf(long);
    let counts;
    let calls = 0;
    while (!(counts = countDoc(doc, 2000))) calls++;
    expect(calls).toBeGreaterThan(10);
    expect(counts).toEqual(countDoc(docOf(long)));
  });

  it.each([
    ['a word typed inside a line', 20_000, 20_000, ' new'],
    ['lines joined', 30_000, 30_010, ''],
    ['a line broken in a word', 40_003, 40_003, '\n'],
    ['everything replaced', 0, long.length, 'one two'],
    ['blank lines pasted at the start', 0, 0, '\n\n  \n'],
  ])('counts the edited text as a fresh one after %s', (_, from, to, insert) => {
    const before = docOf(long);
    countDoc(before);
    const after = before.replace(from, to, docOf(insert));
    expect(countDoc(after)).toEqual(countDoc(docOf(long.slice(0, from) + insert + long.slice(to))));
  });
});

describe('line comparison', () => {
  const rows = (a: string, b: string) =>
    diffRows(a, b).map((r) => [r.line, r.left, r.right, r.status]);

  it.each([
    ['', '', []],
    ['a', '', [[1, 'a', '', 'changed']]],
    [
      'a\nb',
      'a',
      [
        [1, 'a', 'a', 'same'],
        [2, 'b', '', 'removed'],
      ],
    ],
    [
      'x',
      'x\n',
      [
        [1, 'x', 'x', 'same'],
        [2, '', '', 'added'],
      ],
    ],
    [
      'A\nb',
      'a\nb\nc',
      [
        [1, 'A', 'a', 'changed'],
        [2, 'b', 'b', 'same'],
        [3, '', 'c', 'added'],
      ],
    ],
  ])('%j against %j', (a, b, expected) => {
    expect(rows(a, b)).toEqual(expected);
  });

  it('stops at the row limit', () => {
    expect(diffRows('1\n2\n3', '1', 2).map((r) => r.status)).toEqual(['same', 'removed']);
  });
});

describe('lines', () => {
  it('keeps the first of each line, one empty line among them', () => {
    expect(dedupLines('b\na\nb\n\n\nB\n a')).toBe('b\na\n\nB\n a');
  });

  it.each([
    ['asc', 'apple\nBanana\nbanana\nÉclair\nzebra'],
    ['desc', 'zebra\nÉclair\nBanana\nbanana\napple'],
    ['reverse', 'apple\nbanana\nÉclair\nzebra\nBanana'],
  ] as const)('sorts %s', (order, expected) => {
    // "banana" and "Banana" differ only in case: the collation orders them, stably for the rest.
    const sorted = sortLines('Banana\nzebra\nÉclair\nbanana\napple', order);
    expect(sorted.toLowerCase()).toBe(expected.toLowerCase());
    if (order === 'reverse') expect(sorted).toBe(expected);
  });

  it('joins one to five placeholder paragraphs with a blank line', () => {
    expect(loremText(1)).toMatch(/^Lorem ipsum .* laboris\.$/);
    expect(loremText(5).split('\n\n')).toHaveLength(5);
    expect(loremText(2)).toContain('laboris.\n\nDuis aute');
  });
});

describe('formatting', () => {
  it.each([
    [
      'json',
      true,
      '{"a":[1,{"b":null}],"c":"x"}',
      '{\n  "a": [\n    1,\n    {\n      "b": null\n    }\n  ],\n  "c": "x"\n}',
    ],
    ['json', false, '{ "a" : [ 1 , 2 ] ,\n "b": " s p " }', '{"a":[1,2],"b":" s p "}'],
    ['xml', true, '<r><a/><b>x</b></r>', '<r>\n  <a/>\n  <b>x</b>\n  </r>'],
    [
      'xml',
      true,
      '<?xml version="1.0"?>\n<!-- c --><r>\n <a>t</a>\n</r>',
      '<?xml version="1.0"?>\n  <!-- c -->\n  <r>\n    <a>t</a>\n    </r>',
    ],
    ['html', true, '</p></div><br>', '</p>\n</div>\n<br>'],
    [
      'html',
      false,
      '<ul>\n  <li>a b</li>\n  <li>c\n     d</li>\n</ul>  ',
      '<ul><li>a b</li><li>cd</li></ul>',
    ],
    ['json', true, '   \n', '   \n'],
  ] as const)('%s, beautify %s: %j', (mode, pretty, text, expected) => {
    expect(formatText(text, mode, pretty)).toEqual({ text: expected });
  });

  it("names the reader's complaint about invalid JSON and returns no text", () => {
    const result = formatText('{"a": 1,}', 'json', true);
    expect(result).toEqual({ error: expect.stringMatching(/^Invalid JSON: \S/) });
  });

  it('minifies what it beautified back to one line', () => {
    const markup = '<r><a x="1"/><b>x</b></r>';
    expect(minifyMarkup(beautifyMarkup(markup))).toBe(markup);
  });
});

describe('find and replace', () => {
  const count = (search: string, text: string, regex = false, caseSensitive = false) => {
    const built = buildPattern({ search, regex, caseSensitive }, true);
    return 'pattern' in built ? countMatches(built.pattern, text) : built.error;
  };

  it.each([
    ['a.b', 'a.b axb A.B', false, false, 2],
    ['a.b', 'a.b axb A.B', false, true, 1],
    ['a.b', 'a.b axb', true, false, 2],
    ['(x)[y]{1}|$^\\', 'p(x)[y]{1}|$^\\q', false, false, 1],
    ['', 'abc', true, false, 4],
    ['x*', 'axxb', true, false, 4],
  ])(
    '%j in %j (regex %s, case %s) matches %i times',
    (search, text, regex, caseSensitive, expected) => {
      expect(count(search, text, regex, caseSensitive)).toBe(expected);
    },
  );

  it('reports a pattern that cannot be built', () => {
    expect(count('a(', 'a(', true)).toEqual(expect.any(String));
    expect(count('a(', 'a(', false)).toBe(1);
  });

  const replace = (search: string, regex: boolean, replacement: string, text: string, all = true) =>
    runTextJob({
      kind: 'replace',
      options: { search, regex, caseSensitive: false },
      text,
      replacement,
      all,
    });

  it.each([
    ['(\\d+)', true, '[$1]', 'a1b22', true, 'a[1]b[22]'],
    ['(?<n>\\d)', true, '<$<n>$$>', 'a1', true, 'a<1$>'],
    ['b', false, "[$`|$&|$']", 'abc', true, 'a[a|b|c]c'],
    ['B', false, '$1', 'abcb', false, 'a$1cb'],
    ['.', false, '!', 'a.b.c', true, 'a!b!c'],
  ])(
    '%j (regex %s) with %j turns %j into %j',
    (search, regex, replacement, text, all, expected) => {
      expect(replace(search, regex, replacement, text, all)).toEqual({
        kind: 'text',
        text: expected,
      });
    },
  );

  it('changes nothing for an invalid expression', () => {
    expect(replace('[', true, 'x', 'a[b')).toEqual({ kind: 'invalid', error: expect.any(String) });
  });
});

describe('a large paste read a slice at a time', () => {
  it.each([
    ['lines', 'ab\ncd\nef\ngh\n'],
    ['carriage returns and line feeds across slices', 'ab\r\ncd\r\n\r\nef\rgh\r\n'],
    ['one long line', 'abcdefghijklmnop'],
    ['breaks only', '\n\n\n\n\n'],
  ])('gives the document a paste at once would, for %s', async (_, text) => {
    const doc = await new Promise<Text>((resolve) => buildDoc(text, resolve, () => false, 3));
    expect(doc.toString()).toBe(text.replace(/\r\n?/g, '\n'));
    expect(doc.lines).toBe(docOf(text).lines);
  });

  it('stops when told to between slices', async () => {
    let slices = 0;
    const done = vi.fn();
    buildDoc('a\n'.repeat(20), done, () => ++slices > 2, 4);
    await vi.waitFor(() => expect(slices).toBe(3));
    expect(done).not.toHaveBeenCalled();
  });
});
