// Values in the web view's local storage. Storage can be full, disabled or hold text written by an older
// version, so reading falls back and writing never throws.

/** The text stored under `key`, or null when there is none or storage cannot be read. */
export function loadText(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/**
 * Stores `text` under `key`, or removes the key for null. A failing write (storage full or unavailable)
 * never throws; it returns false, for the callers that tell the user their data is not kept. The value
 * stays in force for this run either way.
 */
export function saveText(key: string, text: string | null): boolean {
  try {
    if (text === null) localStorage.removeItem(key);
    else localStorage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}

/** The JSON value stored under `key`, or `fallback` when there is none, it is empty or cannot be parsed. */
export function loadJson<T>(key: string, fallback: T): T {
  const text = loadText(key);
  if (text === null || text === '') return fallback;
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}

/** Stores `value` as JSON text under `key`; false when the write failed, as for `saveText`. */
export function saveJson(key: string, value: unknown): boolean {
  return saveText(key, JSON.stringify(value));
}
