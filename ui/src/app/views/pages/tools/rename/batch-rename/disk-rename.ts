// Renaming real files: the folder's entries as the core lists them, the problems a new name has before
// anything is renamed (the core checks the same again), and the part of a name that changes.

import type { LastRename, RenameListing } from '../../../../../core/bridge-commands';

/**
 * A folder's entries as `rename_list_folder` and `rename_list_files` list them, and the last batch
 * (`last_rename`), the one "Undo" reverses: typed from the core's command table.
 */
export type DiskListing = RenameListing;
export type { LastRename };

const encoder = new TextEncoder();

/** Why `name` cannot name a file in a folder whose names take at most `longest` bytes; '' when it can. */
export function nameProblem(name: string, longest: number): string {
  if (name === '') return 'The name is empty';
  if (name === '.' || name === '..') return 'The name cannot be . or ..';
  if (name.includes('/')) return 'The name contains /';
  if (name.includes('\0')) return 'The name contains a NUL character';
  const bytes = encoder.encode(name).length;
  if (bytes > longest) return `The name is ${bytes} bytes long; at most ${longest} fit`;
  return '';
}

/**
 * The problem of each new name of `renames` (old and new name of every entry of the list, changed or
 * not) before anything is renamed: its own form, two entries to one name, or a name another entry holds
 * (one outside the list, or one in it that keeps its name). '' where there is none.
 */
export function renameProblems(
  renames: readonly { oldName: string; newName: string }[],
  taken: readonly string[],
  longest: number,
): string[] {
  const held = new Set(taken);
  const counts = new Map<string, number>();
  for (const { oldName, newName } of renames) {
    if (oldName === newName) held.add(oldName);
    else counts.set(newName, (counts.get(newName) ?? 0) + 1);
  }
  return renames.map(({ oldName, newName }) => {
    if (oldName === newName) return '';
    const problem = nameProblem(newName, longest);
    if (problem) return problem;
    if ((counts.get(newName) ?? 0) > 1) return `Another file would be named ${newName} too`;
    if (held.has(newName)) return `${newName} exists already`;
    return '';
  });
}

/** A name cut into the part before the change, the change and the part after it. */
export interface NameParts {
  before: string;
  changed: string;
  after: string;
}

/**
 * Where `name` differs from `other`: the longest common beginning and end are left out of the changed
 * part, never splitting a character of two UTF-16 units.
 */
export function changedPart(name: string, other: string): NameParts {
  let start = 0;
  const shortest = Math.min(name.length, other.length);
  while (start < shortest && name[start] === other[start]) start++;
  if (start > 0 && start < name.length && isLowSurrogate(name.charCodeAt(start))) start--;
  let end = 0;
  while (end < shortest - start && name[name.length - 1 - end] === other[other.length - 1 - end])
    end++;
  if (end > 0 && isLowSurrogate(name.charCodeAt(name.length - end))) end--;
  return {
    before: name.slice(0, start),
    changed: name.slice(start, name.length - end),
    after: name.slice(name.length - end),
  };
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}
