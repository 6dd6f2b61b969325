import {
  CHARS_PER_LINE,
  LINES_PER_PAGE,
  baselineOf,
  countPagesByPattern,
  imagePlacement,
  paginate,
  parseRanges,
  partFileName,
  pdfFileName,
  wrapText,
} from './pdf-layout';

describe('PDF layout', () => {
  it('scales an image to touch two sides of the page and centres it', () => {
    expect(imagePlacement(100, 50)).toEqual({ x: 0, y: 272.25, width: 595, height: 297.5 });
    expect(imagePlacement(842, 1684)).toEqual({ x: 87, y: 0, width: 421, height: 842 });
  });

  it('sets 62 characters a line and 49 lines a page, the first baseline at 770 and the 49th at 98', () => {
    expect([CHARS_PER_LINE, LINES_PER_PAGE]).toEqual([62, 49]);
    expect([baselineOf(0), baselineOf(48)]).toEqual([770, 98]);
  });

  it.each([
    ['200 characters without spaces', 'x'.repeat(200), [62, 62, 62, 14]],
    ['63 characters whose only space is at 62', 'a'.repeat(62) + ' b', [62, 1]],
    ['a space at position 0 only', ' ' + 'c'.repeat(70), [62, 9]],
    ['empty source lines', 'one\n\ntwo', [3, 0, 3]],
    ['white space after a cut', 'w'.repeat(60) + '    ' + 'z'.repeat(10), [62, 10]],
  ])('wraps %s', (_, text, lengths) => {
    expect(wrapText(text).map((line) => line.length)).toEqual(lengths);
  });

  it('puts 50 lines on two pages of 49 and 1', () => {
    const pages = paginate(Array.from({ length: 50 }, (_, i) => `line ${i}`));
    expect(pages.map((p) => p.length)).toEqual([49, 1]);
    expect(pages[1]).toEqual(['line 49']);
  });

  it.each([
    ['', 'Document.pdf'],
    ['   ', 'Document.pdf'],
    ['  My   notes ', 'My_notes.pdf'],
    ['Q3\treport\nfinal', 'Q3_report_final.pdf'],
  ])('names the file of the title %j %j', (title, name) => {
    expect(pdfFileName(title)).toBe(name);
  });

  it('counts page objects, not page-tree nodes', () => {
    const text =
      '%PDF-1.4\n1 0 obj <</Type /Pages /Kids [2 0 R 3 0 R]>>\n2 0 obj <</Type /Page>>\n3 0 obj <</Type\n/Page /Parent 1 0 R>>';
    expect(countPagesByPattern(new TextEncoder().encode(text))).toBe(2);
    expect(countPagesByPattern(new TextEncoder().encode('%PDF-1.7 /Type /Pages'))).toBe(0);
  });

  it.each([
    [
      '',
      3,
      [
        [1, 1],
        [2, 2],
        [3, 3],
      ],
    ],
    [
      '1-3,5',
      5,
      [
        [1, 3],
        [5, 5],
      ],
    ],
    [
      ' 2 - 4 , 1 ',
      5,
      [
        [2, 4],
        [1, 1],
      ],
    ],
  ])('reads the ranges %j of %i pages', (text, pages, expected) => {
    expect(parseRanges(text, pages)).toEqual(expected.map(([first, last]) => ({ first, last })));
  });

  it.each([
    ['0', 5, 'Pages are counted from 1; "0" starts at 0'],
    ['9-3', 10, '"9-3" ends before it starts'],
    ['7', 5, '"7" goes past the last page; the document has 5 pages'],
    ['1-3,,4', 5, '"" is not a page or a range such as 1-3'],
    ['1-x', 5, '"1-x" is not a page or a range such as 1-3'],
  ])('refuses the ranges %j of %i pages with the reason', (text, pages, reason) => {
    expect(parseRanges(text, pages)).toBe(reason);
  });

  it('names the parts of a split after their pages', () => {
    expect(partFileName('report', { first: 1, last: 3 })).toBe('report-1-3.pdf');
    expect(partFileName('report', { first: 5, last: 5 })).toBe('report-5.pdf');
  });
});
