// Diagnostics for developers only: release builds print nothing and the user never sees these.
import { isDevMode } from '@angular/core';

/** Writes "[tag]" and the error to the console in development builds; does nothing in release builds. */
export function logDevError(tag: string, error: unknown): void {
  if (isDevMode()) console.error(`[${tag}]`, error);
}
