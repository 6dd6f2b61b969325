// The colour theme: the user's choice, whether dark colours are in force, and the class "dark" on <html>
// that switches both the component kit and the views' own dark styles.
import { DOCUMENT, Injectable, effect, inject, signal } from '@angular/core';

import { loadText, saveText } from './storage';

export type ThemeValue = 'light' | 'dark' | 'system';

/** Local-storage key: "true" for dark, "false" for light, absent when following the system. */
export const THEME_STORAGE_KEY = 'pellora-dark-mode';

/** On <html> for the moment the theme switches: no colour transitions then (styles.css). */
export const THEME_SWITCHING_CLASS = 'theme-switching';

@Injectable({ providedIn: 'root' })
export class ThemeService {
  private readonly document = inject(DOCUMENT);

  private readonly value = signal<ThemeValue>('system');
  private readonly dark = signal(false);

  /** The user's choice. */
  readonly themeValue = this.value.asReadonly();
  /** Whether dark colours are in force. */
  readonly isDark = this.dark.asReadonly();

  constructor() {
    const stored = loadText(THEME_STORAGE_KEY);
    if (stored === null) {
      this.value.set('system');
      this.dark.set(this.systemPrefersDark());
    } else if (stored === 'true') {
      this.value.set('dark');
      this.dark.set(true);
    } else {
      this.value.set('light');
      this.dark.set(false);
    }
    // Set the class now so the first view never shows in the wrong colours, then follow changes.
    this.applyClass(this.dark());
    effect(() => this.applyClass(this.dark()));
  }

  /**
   * Applies and remembers a choice (for this run only when storage is unavailable). "system" reads the
   * system appearance at this moment; it is not followed afterwards until the user chooses again or
   * restarts.
   */
  setTheme(value: ThemeValue): void {
    this.value.set(value);
    if (value === 'system') {
      this.dark.set(this.systemPrefersDark());
      saveText(THEME_STORAGE_KEY, null);
    } else {
      this.dark.set(value === 'dark');
      saveText(THEME_STORAGE_KEY, value === 'dark' ? 'true' : 'false');
    }
  }

  private systemPrefersDark(): boolean {
    const view = this.document.defaultView;
    return (
      typeof view?.matchMedia === 'function' &&
      view.matchMedia('(prefers-color-scheme: dark)').matches
    );
  }

  private applyClass(dark: boolean): void {
    const root = this.document.documentElement;
    if (root.classList.contains('dark') === dark) return;
    // All colours change in one frame: transitions are off while the new colours are worked out, and
    // back on once they have been.
    root.classList.add(THEME_SWITCHING_CLASS);
    root.classList.toggle('dark', dark);
    this.document.defaultView?.getComputedStyle(root).color;
    setTimeout(() => root.classList.remove(THEME_SWITCHING_CLASS));
  }
}
