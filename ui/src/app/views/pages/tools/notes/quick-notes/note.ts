// A note of the notebook and the list of them in local storage.
import { loadJson, saveJson } from '../../../../../core/storage';

export interface Note {
  id: string;
  title: string;
  content: string;
  /** ISO-8601 UTC with milliseconds. */
  createdAt: string;
  updatedAt: string;
  /** A tint token chosen at creation; stored, never shown. */
  color: string;
}

export const NOTES_STORAGE_KEY = 'pellora-quick-notes';

export const NOTE_TINTS: readonly string[] = [
  'bg-yellow-100 dark:bg-yellow-900/30',
  'bg-blue-100 dark:bg-blue-900/30',
  'bg-green-100 dark:bg-green-900/30',
  'bg-pink-100 dark:bg-pink-900/30',
  'bg-purple-100 dark:bg-purple-900/30',
  'bg-orange-100 dark:bg-orange-900/30',
];

/** A new empty note; its tint follows the number of notes there were before it. */
export function newNote(existing: number, now = new Date()): Note {
  const time = now.toISOString();
  return {
    id: crypto.randomUUID(),
    title: 'Untitled Note',
    content: '',
    createdAt: time,
    updatedAt: time,
    color: NOTE_TINTS[existing % NOTE_TINTS.length],
  };
}

/**
 * The stored notes. A value that is not a list reads as an empty notebook; entries without a text id
 * are left out and missing texts read as empty, so one damaged note does not hide the others.
 */
export function readNotes(): Note[] {
  const value = loadJson<unknown>(NOTES_STORAGE_KEY, []);
  if (!Array.isArray(value)) return [];
  const text = (v: unknown) => (typeof v === 'string' ? v : '');
  return value
    .filter(
      (n): n is Partial<Record<keyof Note, unknown>> =>
        typeof n === 'object' && n !== null && typeof n.id === 'string',
    )
    .map((n) => ({
      id: n.id as string,
      title: text(n.title),
      content: text(n.content),
      createdAt: text(n.createdAt),
      updatedAt: text(n.updatedAt),
      color: text(n.color),
    }));
}

/** Stores the whole list; false when storage did not take it (full or unavailable). */
export function writeNotes(notes: readonly Note[]): boolean {
  return saveJson(NOTES_STORAGE_KEY, notes);
}
