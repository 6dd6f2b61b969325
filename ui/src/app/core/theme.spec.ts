import { TestBed } from '@angular/core/testing';

import { setSystemDark } from '../../testing/system-appearance';
import { THEME_STORAGE_KEY, THEME_SWITCHING_CLASS, ThemeService } from './theme';

function startTheme(): ThemeService {
  const theme = TestBed.inject(ThemeService);
  TestBed.tick();
  return theme;
}

const htmlIsDark = () => document.documentElement.classList.contains('dark');

describe('ThemeService', () => {
  it.each([
    { stored: null, systemDark: true, choice: 'system', dark: true },
    { stored: null, systemDark: false, choice: 'system', dark: false },
    { stored: 'true', systemDark: false, choice: 'dark', dark: true },
    { stored: 'false', systemDark: true, choice: 'light', dark: false },
    { stored: '1', systemDark: true, choice: 'light', dark: false },
    { stored: 'dark', systemDark: true, choice: 'light', dark: false },
    { stored: '', systemDark: true, choice: 'light', dark: false },
  ])(
    'starts with stored $stored and a dark system $systemDark as $choice',
    ({ stored, systemDark, choice, dark }) => {
      if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
      setSystemDark(systemDark);

      const theme = startTheme();

      expect(theme.themeValue()).toBe(choice);
      expect(theme.isDark()).toBe(dark);
      expect(htmlIsDark()).toBe(dark);
    },
  );

  it('stores only "true" or "false", and removes the key for System', () => {
    localStorage.setItem(THEME_STORAGE_KEY, 'false');
    setSystemDark(true);
    const theme = startTheme();

    theme.setTheme('system');
    TestBed.tick();
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBeNull();
    expect(htmlIsDark()).toBe(true);

    theme.setTheme('dark');
    TestBed.tick();
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('true');
    expect(htmlIsDark()).toBe(true);

    theme.setTheme('light');
    TestBed.tick();
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('false');
    expect(theme.themeValue()).toBe('light');
    expect(htmlIsDark()).toBe(false);
  });

  it('reads the system appearance only at start and when System is chosen', () => {
    setSystemDark(false);
    const theme = startTheme();

    setSystemDark(true);
    TestBed.tick();
    expect(htmlIsDark()).toBe(false);

    theme.setTheme('system');
    TestBed.tick();
    expect(htmlIsDark()).toBe(true);
  });

  it('turns colour transitions off while the theme switches, and on again after', () => {
    vi.useFakeTimers();
    try {
      const theme = startTheme();
      vi.runAllTimers();
      const switching = () => document.documentElement.classList.contains(THEME_SWITCHING_CLASS);
      expect(switching()).toBe(false);

      theme.setTheme('dark');
      TestBed.tick();
      expect(htmlIsDark()).toBe(true);
      expect(switching()).toBe(true);
      vi.runAllTimers();
      expect(switching()).toBe(false);

      // Choosing what is already in force changes nothing, transitions included.
      theme.setTheme('dark');
      TestBed.tick();
      expect(switching()).toBe(false);
    } finally {
      vi.useRealTimers();
    }
  });
});
