import {
  PassphraseOptions,
  PasswordOptions,
  RandomSource,
  WORDS,
  generatePassphrase,
  generatePassword,
  passphraseEntropy,
  passwordCharset,
  passwordEntropy,
  strengthOf,
} from './password-gen-ops';

// Hands out the given values in turn, as the secure source would hand out random ones.
const sequence =
  (...values: number[]): RandomSource =>
  (array) => {
    array.set(values.slice(0, array.length));
    return array;
  };

const ALL: PasswordOptions = { length: 16, upper: true, lower: true, numbers: true, symbols: true };
const PHRASE: PassphraseOptions = { words: 4, separator: '-', capitalize: true, number: true };

describe('random passwords', () => {
  // 0, 26, 52 and 62 are where lowercase, uppercase, numbers and symbols start in the full set.
  it.each([
    [{}, 88, 'aA0!'],
    [{ lower: false }, 62, 'A0{A'],
    [{ upper: false, lower: false, numbers: false, symbols: false }, 26, 'aaak'],
    [{ upper: false, lower: false, symbols: false }, 10, '0622'],
  ])('with %j draws from %i characters: %s', (change, size, expected) => {
    const options = { ...ALL, ...change, length: 4 };
    expect(passwordCharset(options)).toHaveLength(size);
    expect(generatePassword(options, sequence(0, 26, 52, 62))).toBe(expected);
  });

  it('draws the full length from the secure source', () => {
    const password = generatePassword({ ...ALL, length: 64 });
    expect(password).toHaveLength(64);
    expect([...password].every((c) => passwordCharset(ALL).includes(c))).toBe(true);
  });
});

describe('passphrases', () => {
  it('is capitalised words from the list joined by the separator, then the number', () => {
    expect(generatePassphrase(PHRASE, sequence(0, 81, 79, 25, 199))).toBe(
      'Apple-Brave-Elm-Zephyr-99',
    );
    expect(generatePassphrase({ ...PHRASE, words: 3, separator: ' ' }, sequence(1, 2, 3, 7))).toBe(
      'Brave Cloud Dream 7',
    );
    expect(
      generatePassphrase({ ...PHRASE, capitalize: false, number: false }, sequence(5, 5, 5, 5)),
    ).toBe('flame-flame-flame-flame');
  });

  it('has the default shape when drawn for real', () => {
    expect(generatePassphrase(PHRASE)).toMatch(/^([A-Z][a-z]+-){4}(\d|[1-9]\d)$/);
    expect(new Set(WORDS).size).toBe(80);
  });
});

describe('strength', () => {
  const label = (bits: number) => strengthOf('x', bits).label;

  it.each([
    // With all four sets each character is worth 6.46 bits: the bands fall at lengths 8, 12, 16, 24.
    [{ ...ALL, length: 4 }, 'Weak'],
    [{ ...ALL, length: 7 }, 'Weak'],
    [{ ...ALL, length: 8 }, 'Fair'],
    [{ ...ALL, length: 12 }, 'Good'],
    [{ ...ALL, length: 15 }, 'Good'],
    [{ ...ALL, length: 16 }, 'Strong'],
    [{ ...ALL, length: 23 }, 'Strong'],
    [{ ...ALL, length: 24 }, 'Very Strong'],
    [{ ...ALL, length: 16, upper: false, numbers: false, symbols: false }, 'Good'],
    [{ ...ALL, length: 10, upper: false, lower: false, symbols: false }, 'Weak'],
  ])('a password of %j is %s', (options, expected) => {
    expect(label(passwordEntropy(options))).toBe(expected);
  });

  it.each([
    [PHRASE, 31.9, 'Weak'],
    [{ ...PHRASE, number: false }, 25.3, 'Weak'],
    [{ ...PHRASE, words: 8 }, 57.2, 'Fair'],
  ])('a passphrase of %j has %f bits: %s', (options, bits, expected) => {
    expect(passphraseEntropy(options)).toBeCloseTo(bits, 1);
    expect(label(passphraseEntropy(options))).toBe(expected);
  });

  it('is "None" with an empty bar for no result, and fills the bar by band', () => {
    expect(strengthOf('', 100)).toEqual({ label: 'None', color: 'bg-surface-300', percent: 0 });
    expect([0, 50, 75, 100, 150].map((bits) => strengthOf('x', bits).percent)).toEqual([
      20, 40, 60, 80, 100,
    ]);
    expect([0, 50, 75, 100, 150].map((bits) => strengthOf('x', bits).color)).toEqual([
      'bg-red-500',
      'bg-orange-500',
      'bg-yellow-500',
      'bg-green-500',
      'bg-emerald-500',
    ]);
  });
});
