// The saved colours, newest first, at most 20, kept in local storage across runs.
import { loadJson, saveJson } from '../../../../../core/storage';

export const SAVED_COLORS_STORAGE_KEY = 'pellora-saved-colors';
export const SAVED_COLORS_LIMIT = 20;

const HEX = /^#[0-9a-f]{6}$/;

/** The stored list; anything that is not a list of "#rrggbb" texts reads as empty. */
export function readSavedColors(): string[] {
  const value = loadJson<unknown>(SAVED_COLORS_STORAGE_KEY, []);
  if (!Array.isArray(value)) return [];
  const colors = value.filter((c): c is string => typeof c === 'string' && HEX.test(c));
  return [...new Set(colors)].slice(0, SAVED_COLORS_LIMIT);
}

export function writeSavedColors(colors: readonly string[]): void {
  saveJson(SAVED_COLORS_STORAGE_KEY, colors);
}

/** `hex` in front of the list, unless it is already saved; the oldest beyond the limit drop off. */
export function withSavedColor(colors: readonly string[], hex: string): string[] {
  if (colors.includes(hex)) return [...colors];
  return [hex, ...colors].slice(0, SAVED_COLORS_LIMIT);
}
