import { toSentenceCase, toTitleCase } from './text-case';

describe('case conversion', () => {
  it.each([
    ['HELLO THERE', 'Hello There'],
    ['(hello) wORLD-wide élan', '(Hello) World-wide Élan'],
    ['_x ÉCOLE 2nd', '_x École 2nd'],
    // Characters that grow when raised, pairs of code units, a half standing alone, a byte order mark,
    // the dotted capital I that grows when lowered, a cased symbol before a word and the Kelvin sign
    // (kept as they were), and a word's last sigma in its final form.
    ['ßig straße', 'SSig Straße'],
    ['\u{10428}\u{10428} \u{1D41A}x', '\u{10400}\u{10428} \u{1D41A}x'],
    ['\uD800ab \uDC00CD', '\uD800Ab \uDC00Cd'],
    ['\uFEFFhello\u00A0WORLD\u3000x', '\uFEFFHello\u00A0World\u3000X'],
    ['İSTANBUL iİ', 'İstanbul Ii̇'],
    ['ⒶBC \u212AELVIN', 'ⒶBc \u212Aelvin'],
    ['ΟΔΟΣ ΑΣ', 'Οδος Ας'],
  ])('Title Case of %j is %j', (text, expected) => {
    expect(toTitleCase(text)).toBe(expected);
  });

  it.each([
    ['hello world.  this is it', 'Hello world.  This is it'],
    ['  WHAT? yes! no.\nnext line\nstays', '  What? Yes! No.\nNext line\nstays'],
    ['¿qué? ésta. 2 dogs', '¿qué? Ésta. 2 dogs'],
    // Ends of sentences in a row, a mark that ends none, a character that grows when raised, a pair
    // of code units, a half standing alone, and a byte order mark.
    ['a..b?! c. "d. 1x', 'A..B?! C. "d. 1x'],
    ['ok. ßo. \u{10428}x', 'Ok. SSo. \u{10400}x'],
    ['\uD800x. y', '\uD800x. Y'],
    ['\uFEFFone.\u00A0two', '\uFEFFOne.\u00A0Two'],
  ])('Sentence case of %j is %j', (text, expected) => {
    expect(toSentenceCase(text)).toBe(expected);
  });
});
