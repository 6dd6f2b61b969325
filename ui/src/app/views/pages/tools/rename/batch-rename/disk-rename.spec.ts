import { changedPart, nameProblem, renameProblems } from './disk-rename';

describe('real file names', () => {
  it.each([
    ['', 'The name is empty'],
    ['.', 'The name cannot be . or ..'],
    ['..', 'The name cannot be . or ..'],
    ['a/b', 'The name contains /'],
    ['a\0b', 'The name contains a NUL character'],
    ['x'.repeat(255), ''],
    ['x'.repeat(256), 'The name is 256 bytes long; at most 255 fit'],
    ['😀'.repeat(64), 'The name is 256 bytes long; at most 255 fit'],
    ['..hidden', ''],
  ])('%j: %s', (name, problem) => {
    expect(nameProblem(name, 255)).toBe(problem);
  });

  it('flags two files to one name and names other entries hold, but not a swap or a chain', () => {
    const problems = renameProblems(
      [
        { oldName: 'a', newName: 'b' },
        { oldName: 'b', newName: 'a' },
        { oldName: 'c', newName: 'd' },
        { oldName: 'd', newName: 'e' },
        { oldName: 'f', newName: 'x' },
        { oldName: 'g', newName: 'x' },
        { oldName: 'h', newName: 'kept' },
        { oldName: 'kept', newName: 'kept' },
        { oldName: 'i', newName: 'outside' },
      ],
      ['outside'],
      255,
    );
    expect(problems).toEqual([
      '',
      '',
      '',
      '',
      'Another file would be named x too',
      'Another file would be named x too',
      'kept exists already',
      '',
      'outside exists already',
    ]);
  });

  it.each([
    ['IMG_1.jpg', 'Photo_1.jpg', ['', 'IMG', '_1.jpg']],
    ['Photo_1.jpg', 'IMG_1.jpg', ['', 'Photo', '_1.jpg']],
    ['a.txt', 'a.txt', ['a.txt', '', '']],
    ['aaa', 'aa', ['aa', 'a', '']],
    ['x😀y', 'x😁y', ['x', '😀', 'y']],
  ])('the change of %s against %s', (name, other, parts) => {
    const { before, changed, after } = changedPart(name, other);
    expect([before, changed, after]).toEqual(parts);
  });
});
