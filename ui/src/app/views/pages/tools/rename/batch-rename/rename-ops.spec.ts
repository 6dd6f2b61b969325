import {
  RenameOptions,
  SAMPLE_NAMES,
  parseNames,
  parsePadding,
  parseStart,
  preview,
  renameOne,
  splitName,
} from './rename-ops';

const DEFAULTS: RenameOptions = {
  mode: 'find-replace',
  find: '',
  replacement: '',
  prefix: '',
  suffix: '',
  start: 1,
  padding: 2,
  template: '{name}_{num}',
  caseStyle: 'lower',
};

const renamed = (change: Partial<RenameOptions>, names: readonly string[] = SAMPLE_NAMES) =>
  preview(names, { ...DEFAULTS, ...change }).map((e) => e.newName);

describe('names', () => {
  it('takes one trimmed name a line, without blank lines, duplicates kept', () => {
    expect(parseNames('  a.txt \n\n\t\r\nb.txt\r\na.txt\n   ')).toEqual([
      'a.txt',
      'b.txt',
      'a.txt',
    ]);
  });

  it.each([
    ['archive.tar.gz', 'archive.tar', '.gz'],
    ['.bashrc', '', '.bashrc'],
    ['name.', 'name', '.'],
    ['README', 'README', ''],
  ])('%j has base %j and extension %j', (name, base, ext) => {
    expect(splitName(name)).toEqual({ base, ext });
  });

  it.each([
    ['7', 7, 6],
    ['0', 0, 2],
    ['', 1, 2],
    ['x3', 1, 2],
    ['12abc', 12, 6],
    ['-2', -2, 1],
  ])('the fields %j give start %i and padding %i', (field, start, padding) => {
    expect([parseStart(field), parsePadding(field)]).toEqual([start, padding]);
  });
});

describe('modes', () => {
  it('numbers the sample from the template', () => {
    expect(renamed({ mode: 'numbering' })).toEqual([
      'IMG_2024_vacation_01_01.jpg',
      'IMG_2024_vacation_02_02.jpg',
      'photo_summer_beach_03.png',
      'document final v2_04.pdf',
      'Screenshot 2024-03-15_05.png',
      'my-resume-2024_06.docx',
    ]);
    expect(
      renamed({ mode: 'numbering', start: 0, template: '{num}-{name}-{num}' }, ['a.b', 'c']),
    ).toEqual(['00-a-{num}.b', '01-c-{num}']);
  });

  it('puts the base name into the template as it is written', () => {
    const names = ['$&_{num}.txt', "$'x$$.md"];
    expect(renamed({ mode: 'numbering', padding: 3 }, names)).toEqual([
      '$&_{num}_001.txt',
      "$'x$$_002.md",
    ]);
  });

  it('finds literally and ignoring case, in the whole name, with the substitutions in the replacement', () => {
    expect(renamed({ find: 'img', replacement: 'Photo' }).slice(0, 2)).toEqual([
      'Photo_2024_vacation_01.jpg',
      'Photo_2024_vacation_02.jpg',
    ]);
    expect(renamed({ find: '.JPG', replacement: '.jpeg' }, ['a.jpg', 'ajpg'])).toEqual([
      'a.jpeg',
      'ajpg',
    ]);
    expect(renamed({ find: '_', replacement: '[$&$$]' }, ['a_b'])).toEqual(['a[_$]b']);
    expect(renamed({ find: '', replacement: 'x' }, ['a'])).toEqual(['a']);
  });

  it('adds prefix and suffix around the base name', () => {
    expect(
      renamed({ mode: 'prefix-suffix', prefix: 'x-', suffix: '-y' }, [
        '.bashrc',
        'a.tar.gz',
        'name.',
      ]),
    ).toEqual(['x--y.bashrc', 'x-a.tar-y.gz', 'x-name-y.']);
  });

  it.each([
    ['title', 'document final v2.pdf', 'Document Final V2.pdf'],
    ['title', 'my-resume-2024.docx', 'My-Resume-2024.docx'],
    ['title', 'photo_summer_beach.png', 'Photo_summer_beach.png'],
    ['title', 'élan vital.txt', 'Élan Vital.txt'],
    ['camel', 'my-resume-2024.docx', 'myResume2024.docx'],
    ['camel', 'IMG_2024_vacation_01.jpg', 'iMG2024Vacation01.jpg'],
    ['camel', 'Screenshot 2024-03-15.png', 'screenshot20240315.png'],
    ['camel', 'trailing__.x', 'trailing__.x'],
    ['upper', 'straße.TXT', 'STRASSE.TXT'],
    ['lower', 'İSTANBUL.JPG', 'i̇stanbul.JPG'],
  ] as const)('%s case turns %j into %j', (caseStyle, name, expected) => {
    expect(renameOne(name, 0, { ...DEFAULTS, mode: 'case', caseStyle })).toBe(expected);
  });
});
