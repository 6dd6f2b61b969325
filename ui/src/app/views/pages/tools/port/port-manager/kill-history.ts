// The record of kill attempts, kept in local storage across visits and runs: newest first, at most 50.
import { loadJson, saveJson, saveText } from '../../../../../core/storage';

export interface KillHistoryEntry {
  action: 'kill' | 'force_kill';
  port: number;
  pid: number;
  process_name: string;
  /** ISO-8601 UTC with milliseconds: when the request was sent. */
  timestamp: string;
  /** Whether the core reported success. */
  success: boolean;
}

export const PORT_HISTORY_STORAGE_KEY = 'pellora-port-history';
export const PORT_HISTORY_LIMIT = 50;

/** The stored history, or an empty one when it is missing, unreadable or not a list. */
export function readKillHistory(): KillHistoryEntry[] {
  const value = loadJson<unknown>(PORT_HISTORY_STORAGE_KEY, []);
  return Array.isArray(value) ? value.filter(isRecord) : [];
}

/** `entry` in front of `history`, cut to the limit. */
export function withKillEntry(
  history: readonly KillHistoryEntry[],
  entry: KillHistoryEntry,
): KillHistoryEntry[] {
  return [entry, ...history].slice(0, PORT_HISTORY_LIMIT);
}

/**
 * Stores the history, or removes the key for an empty one. Storage that is full or unavailable is
 * ignored: the view keeps its list in memory for the rest of the visit and the user loses nothing they
 * could act on.
 */
export function writeKillHistory(history: readonly KillHistoryEntry[]): void {
  if (history.length === 0) saveText(PORT_HISTORY_STORAGE_KEY, null);
  else saveJson(PORT_HISTORY_STORAGE_KEY, history);
}

function isRecord(value: unknown): value is KillHistoryEntry {
  return typeof value === 'object' && value !== null;
}
