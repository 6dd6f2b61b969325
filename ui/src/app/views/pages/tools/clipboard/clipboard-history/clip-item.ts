// The clipboard history: its entries, the rules that record a text, and the list as it is shown.
import { loadJson, saveJson } from '../../../../../core/storage';

export type ClipCategory = 'url' | 'code' | 'text';

export interface ClipItem {
  id: string;
  text: string;
  /** When the text was last recorded, in milliseconds since the epoch. */
  timestamp: number;
  pinned: boolean;
  category: ClipCategory;
}

export const CLIPBOARD_STORAGE_KEY = 'pellora_clipboard_history';
export const CLIPBOARD_LIMIT = 100;

const CATEGORIES: readonly ClipCategory[] = ['url', 'code', 'text'];

/** "url" for a web address, "code" for text with brackets or ";" and "=>" or "function ", else "text". */
export function categorize(text: string): ClipCategory {
  if (/^https?:\/\//i.test(text.trim())) return 'url';
  if (/[{}[\]();]/.test(text) && (text.includes('=>') || text.includes('function '))) return 'code';
  return 'text';
}

/**
 * The list after `text` was seen: an entry with exactly that text gets the new time and keeps its place;
 * otherwise a new entry goes first and the list is cut to 100 (the earliest added drop out, pinned too).
 */
export function withRecorded(
  list: readonly ClipItem[],
  text: string,
  now: number,
  id: () => string,
): ClipItem[] {
  if (list.some((item) => item.text === text))
    return list.map((item) => (item.text === text ? { ...item, timestamp: now } : item));
  const item: ClipItem = {
    id: id(),
    text,
    timestamp: now,
    pinned: false,
    category: categorize(text),
  };
  return [item, ...list].slice(0, CLIPBOARD_LIMIT);
}

/** The entries to show: the filter and search applied, pinned first, then newest first (stable). */
export function shownItems(
  list: readonly ClipItem[],
  search: string,
  pinnedOnly: boolean,
): ClipItem[] {
  const query = search.toLowerCase().trim();
  return list
    .filter((item) => !pinnedOnly || item.pinned)
    .filter((item) => !query || item.text.toLowerCase().includes(query))
    .sort((a, b) => Number(b.pinned) - Number(a.pinned) || b.timestamp - a.timestamp);
}

/** "just now" under a minute, then minutes, hours and days. */
export function clipRelativeTime(timestamp: number, now: number = Date.now()): string {
  const seconds = Math.floor((now - timestamp) / 1000);
  if (seconds < 60) return 'just now';
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}

/**
 * The stored history. A value that is not a list reads as empty; entries without a text id and text are
 * left out, and other damaged fields take their defaults, so one bad entry does not cost the rest.
 */
export function readHistory(): ClipItem[] {
  const value = loadJson<unknown>(CLIPBOARD_STORAGE_KEY, []);
  if (!Array.isArray(value)) return [];
  return value
    .filter(
      (v): v is Partial<Record<keyof ClipItem, unknown>> =>
        typeof v === 'object' &&
        v !== null &&
        typeof v.id === 'string' &&
        typeof v.text === 'string',
    )
    .slice(0, CLIPBOARD_LIMIT)
    .map((v) => {
      const text = v.text as string;
      return {
        id: v.id as string,
        text,
        timestamp:
          typeof v.timestamp === 'number' && Number.isFinite(v.timestamp) ? v.timestamp : 0,
        pinned: v.pinned === true,
        category: CATEGORIES.includes(v.category as ClipCategory)
          ? (v.category as ClipCategory)
          : categorize(text),
      };
    });
}

export function writeHistory(list: readonly ClipItem[]): void {
  saveJson(CLIPBOARD_STORAGE_KEY, list);
}
