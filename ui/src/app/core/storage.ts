// JSON values in the web view's local storage. Storage can be full, disabled or hold text written by
// an older version, so reading falls back and writing never throws.

/** The JSON value stored under `key`, or `fallback` when there is none, it is empty or cannot be parsed. */
export function loadJson<T>(key: string, fallback: T): T {
  try {
    const text = localStorage.getItem(key);
    if (text === null || text === '') return fallback;
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}

/**
 * Stores `value` as JSON text under `key`. A failing write (storage full or unavailable) never throws;
 * it returns false, for the callers that tell the user their data is not kept.
 */
export function saveJson(key: string, value: unknown): boolean {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    // The value stays in force for this run.
    return false;
  }
}
