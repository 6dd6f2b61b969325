import { plainSnippet } from './snippet';

describe('plainSnippet', () => {
  it.each([
    ['a heading', '# Plan\nfor the week', 'Plan for the week'],
    [
      'emphasis',
      'a **bold** and *slanted* and __strong__ _word_ ~~gone~~',
      'a bold and slanted and strong word gone',
    ],
    ['lists and tasks', '- one\n* two\n1. three\n- [x] done', 'one two three done'],
    ['a quote', '> said so\n>> twice', 'said so twice'],
    [
      'links and images',
      'see [the docs](https://x.org) ![chart](a.png) <https://y.org>',
      'see the docs chart https://y.org',
    ],
    ['code', 'run `npm start`\n```sh\nnpm ci\n```', 'run npm start npm ci'],
    ['rules and underlined headings', 'Title\n=====\ntext\n---\nmore', 'Title text more'],
    ['words with underscores and stars', 'snake_case_name and 2*3*4', 'snake_case_name and 2*3*4'],
  ])('reads %s as plain text', (_case, markdown, plain) => {
    expect(plainSnippet(markdown, 200)).toBe(plain);
  });

  it('cuts the text at the length given', () => {
    expect(plainSnippet('# ' + 'word '.repeat(100), 20)).toBe('word word word word ');
  });
});
