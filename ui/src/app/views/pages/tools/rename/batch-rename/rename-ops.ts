// New file names from old ones: find and replace, prefix and suffix, numbering from a template, and
// change of case. Only names are worked on; no file is touched.

export type RenameMode = 'find-replace' | 'prefix-suffix' | 'numbering' | 'case';
export type CaseStyle = 'lower' | 'upper' | 'title' | 'camel';

export interface RenameOptions {
  mode: RenameMode;
  find: string;
  replacement: string;
  prefix: string;
  suffix: string;
  start: number;
  padding: number;
  template: string;
  caseStyle: CaseStyle;
}

export interface PreviewEntry {
  oldName: string;
  newName: string;
}

export const SAMPLE_NAMES: readonly string[] = [
  'IMG_2024_vacation_01.jpg',
  'IMG_2024_vacation_02.jpg',
  'photo_summer_beach.png',
  'document final v2.pdf',
  'Screenshot 2024-03-15.png',
  'my-resume-2024.docx',
];

/** The widest number padding the numbering offers. */
export const MAX_PADDING = 6;

/** The names of the input: one a line, trimmed, blank lines left out, duplicates kept. */
export function parseNames(input: string): string[] {
  return input
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

/** A name's base and extension: the extension runs from the last "." to the end ("" without one). */
export function splitName(name: string): { base: string; ext: string } {
  const dot = name.lastIndexOf('.');
  return dot === -1 ? { base: name, ext: '' } : { base: name.slice(0, dot), ext: name.slice(dot) };
}

/** The "Start at" field's leading integer, or 1 when it has none. */
export function parseStart(field: string): number {
  const value = parseInt(field, 10);
  return Number.isNaN(value) ? 1 : value;
}

/** The "Padding" field's leading integer held to 1..6, or 2 when it has none or it is 0. */
export function parsePadding(field: string): number {
  const value = parseInt(field, 10);
  if (Number.isNaN(value) || value === 0) return 2;
  return Math.min(MAX_PADDING, Math.max(1, value));
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

const WORD_START = /(?<![\p{L}\p{N}_])[\p{L}\p{N}_]/gu;

export function changeCase(base: string, style: CaseStyle): string {
  switch (style) {
    case 'lower':
      return base.toLowerCase();
    case 'upper':
      return base.toUpperCase();
    case 'title':
      return base.replace(WORD_START, (c) => c.toUpperCase());
    case 'camel': {
      // A separator run followed by no other character (at the end) stays as it is.
      const joined = base.replace(/[-_ ]+([^-_ ])/gu, (_, next: string) => next.toUpperCase());
      const first = String.fromCodePoint(joined.codePointAt(0) ?? 0);
      return joined === '' ? '' : first.toLowerCase() + joined.slice(first.length);
    }
  }
}

/**
 * The template with its first "{name}" replaced by `base` and its first "{num}" by `number`, both
 * taken literally: nothing in the base name is read as a placeholder or a substitution.
 */
export function fillTemplate(template: string, base: string, number: string): string {
  const fillNum = (text: string) => {
    const at = text.indexOf('{num}');
    return at === -1 ? null : text.slice(0, at) + number + text.slice(at + '{num}'.length);
  };
  const at = template.indexOf('{name}');
  if (at === -1) return fillNum(template) ?? template;
  const before = template.slice(0, at);
  const after = template.slice(at + '{name}'.length);
  const numBefore = fillNum(before);
  return numBefore !== null ? numBefore + base + after : before + base + (fillNum(after) ?? after);
}

/** The new name of the name at position `index` of the list. */
export function renameOne(name: string, index: number, options: RenameOptions): string {
  const { base, ext } = splitName(name);
  switch (options.mode) {
    case 'find-replace':
      if (options.find === '') return name;
      return name.replace(new RegExp(escapeRegExp(options.find), 'gi'), options.replacement);
    case 'prefix-suffix':
      return options.prefix + base + options.suffix + ext;
    case 'numbering': {
      const number = String(options.start + index).padStart(options.padding, '0');
      return fillTemplate(options.template, base, number) + ext;
    }
    case 'case':
      return changeCase(base, options.caseStyle) + ext;
  }
}

export function preview(names: readonly string[], options: RenameOptions): PreviewEntry[] {
  return names.map((oldName, i) => ({ oldName, newName: renameOne(oldName, i, options) }));
}
