// Random passwords and passphrases from a secure random source, and how strong a result is, judged by
// the number of guesses an attacker who knows how it was made would need (its entropy in bits).

export const LOWERCASE = 'abcdefghijklmnopqrstuvwxyz';
export const UPPERCASE = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
export const NUMBERS = '0123456789';
export const SYMBOLS = '!@#$%^&*()_+-=[]{}|;:,.<>?';

export const WORDS: readonly string[] = [
  'apple', 'brave', 'cloud', 'dream', 'eagle', 'flame', 'grape', 'happy', 'ivory', 'jolly',
  'kite', 'lucky', 'maple', 'noble', 'ocean', 'piano', 'quiet', 'river', 'solar', 'tiger',
  'ultra', 'vivid', 'water', 'xenon', 'yacht', 'zephyr', 'amber', 'blaze', 'coral', 'delta',
  'ember', 'frost', 'glide', 'haven', 'image', 'jewel', 'karma', 'lemon', 'mango', 'nexus',
  'orbit', 'pulse', 'quest', 'ridge', 'shine', 'trail', 'unity', 'valor', 'willow', 'zenith',
  'arrow', 'breeze', 'cider', 'dusk', 'echo', 'fern', 'grain', 'haze', 'ink', 'jade',
  'knot', 'luna', 'mist', 'neon', 'opal', 'peak', 'quill', 'rain', 'sage', 'thorn',
  'urban', 'vine', 'wave', 'yarn', 'zinc', 'aura', 'birch', 'crane', 'dawn', 'elm',
]; // prettier-ignore

/** The numbers appended to a passphrase: 0 to 99. */
const PASSPHRASE_NUMBERS = 100;

/** Fills the array with random unsigned 32-bit values. */
export type RandomSource = (values: Uint32Array) => Uint32Array;

export const secureRandom: RandomSource = (values) => crypto.getRandomValues(values);

export interface PasswordOptions {
  length: number;
  upper: boolean;
  lower: boolean;
  numbers: boolean;
  symbols: boolean;
}

export interface PassphraseOptions {
  words: number;
  separator: string;
  capitalize: boolean;
  number: boolean;
}

/** The characters a password is drawn from: the chosen sets, lowercase first; lowercase alone when none is. */
export function passwordCharset(options: PasswordOptions): string {
  const charset =
    (options.lower ? LOWERCASE : '') +
    (options.upper ? UPPERCASE : '') +
    (options.numbers ? NUMBERS : '') +
    (options.symbols ? SYMBOLS : '');
  return charset || LOWERCASE;
}

export function generatePassword(
  options: PasswordOptions,
  random: RandomSource = secureRandom,
): string {
  const charset = passwordCharset(options);
  return Array.from(
    random(new Uint32Array(options.length)),
    (v) => charset[v % charset.length],
  ).join('');
}

export function generatePassphrase(
  options: PassphraseOptions,
  random: RandomSource = secureRandom,
): string {
  const values = random(new Uint32Array(options.words + 1));
  const words = Array.from(values.subarray(0, options.words), (v) => {
    const word = WORDS[v % WORDS.length];
    return options.capitalize ? word[0].toUpperCase() + word.slice(1) : word;
  });
  if (options.number) words.push(String(values[options.words] % PASSPHRASE_NUMBERS));
  return words.join(options.separator);
}

/** Bits of entropy of a password of these options: length × log2(set size). */
export function passwordEntropy(options: PasswordOptions): number {
  return options.length * Math.log2(passwordCharset(options).length);
}

/** Bits of entropy of a passphrase: words × log2(list size), and log2(100) for the number. */
export function passphraseEntropy(options: PassphraseOptions): number {
  return (
    options.words * Math.log2(WORDS.length) + (options.number ? Math.log2(PASSPHRASE_NUMBERS) : 0)
  );
}

export interface Strength {
  label: 'None' | 'Weak' | 'Fair' | 'Good' | 'Strong' | 'Very Strong';
  /** Tailwind background class of the bar. */
  color: string;
  /** Fill of the bar, in percent. */
  percent: number;
}

// Lower bounds in bits. With all four character sets (88 characters, 6.46 bits each) they fall where
// lengths 8, 12, 16 and 24 do.
const BANDS: readonly [number, Strength][] = [
  [150, { label: 'Very Strong', color: 'bg-emerald-500', percent: 100 }],
  [100, { label: 'Strong', color: 'bg-green-500', percent: 80 }],
  [75, { label: 'Good', color: 'bg-yellow-500', percent: 60 }],
  [50, { label: 'Fair', color: 'bg-orange-500', percent: 40 }],
  [0, { label: 'Weak', color: 'bg-red-500', percent: 20 }],
];

const NONE: Strength = { label: 'None', color: 'bg-surface-300', percent: 0 };

/** The strength of a result with `bits` of entropy; "None" when there is no result. */
export function strengthOf(result: string, bits: number): Strength {
  if (result === '') return NONE;
  return BANDS.find(([floor]) => bits >= floor)![1];
}
