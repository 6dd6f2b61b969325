// One row of the Profiles table: a managed or a discovered profile in the same shape, with what the
// table shows and searches worked out once when the list loads, not on every keystroke.
import { BrowserLogo, browserLogo } from '../../../core/browser-icons';
import { DetectedProfile } from '../../../core/browsers';
import { Profile } from '../../../core/profiles';

export const MANAGED_DESCRIPTION = 'Managed by Pellora';
export const MANAGED_SOURCE = 'Pellora Profile';

export interface ProfileRow {
  /** A library profile's id; discovered profiles have none. */
  id?: string;
  browser: string;
  name: string;
  /** The profile folder; also the row's key for selection. */
  path: string;
  description: string;
  source: string;
  /** A profile of Pellora's own library (its look is kept in its own metadata file). */
  managed: boolean;
  /** Whether a browser runs on the profile, as of the last list. */
  running: boolean;
  /** "Brave is not installed" when the profile's own browser is missing (it cannot be started); else null. */
  missingBrowser: string | null;
  /** The brand logo, or null for the generic desktop glyph. */
  icon: BrowserLogo | null;
  /** What the browser column says of the browser: its build or install when the row names one, else its name. */
  browserLabel: string;
  /** What the Source column shows (`sourceLabel`). */
  shortSource: string;
  /** Name, browser and full source, lower-cased, for the search. */
  searchText: string;
  [field: string]: unknown;
}

/** A long path as ".../" and its last three pieces; four pieces or fewer stay as they are. */
export function shortenPath(path: string): string {
  const pieces = path.split('/');
  return pieces.length > 4 ? `.../${pieces.slice(-3).join('/')}` : path;
}

/** A browser's standard location (it says "(Default)") stays whole; a folder is shortened. */
export function shortenSource(source: string): string {
  return source.includes('(Default)') ? source : shortenPath(source);
}

/**
 * The source as the table's narrow column shows it: a browser's standard location whole, a folder by
 * its own name and its parent's (".../Sources/team"), which is what tells two source folders apart;
 * the column's tooltip has the full path.
 */
export function sourceLabel(source: string): string {
  if (source.includes('(Default)')) return source;
  const pieces = source.split('/').filter((piece) => piece !== '');
  return pieces.length > 2 ? `.../${pieces.slice(-2).join('/')}` : source;
}

export function managedRow(profile: Profile): ProfileRow {
  return row({
    id: profile.id,
    browser: profile.browser,
    name: profile.name,
    path: profile.path,
    description: MANAGED_DESCRIPTION,
    source: MANAGED_SOURCE,
    is_running: profile.is_running,
    managed: true,
  });
}

export function discoveredRow(profile: DetectedProfile): ProfileRow {
  return row({ ...profile, managed: false });
}

function row(fields: { [field: string]: unknown }): ProfileRow {
  const browser = text(fields['browser']);
  const name = text(fields['name']);
  const source = text(fields['source']);
  return {
    ...fields,
    browser,
    name,
    path: text(fields['path']),
    description: text(fields['description']),
    source,
    managed: fields['managed'] === true,
    running: fields['is_running'] === true,
    missingBrowser:
      fields['browser_installed'] === false ? `${browserName(browser)} is not installed` : null,
    icon: browserLogo(browser),
    browserLabel:
      buildText(fields['build']) ?? buildText(fields['install']) ?? browserName(browser),
    shortSource: sourceLabel(source),
    // The separator cannot be typed into the search field, so no match spans two fields.
    searchText: [name, browser, source].join('\u0000').toLowerCase(),
  };
}

const BROWSER_NAMES: Readonly<Record<string, string>> = {
  chrome: 'Chrome',
  brave: 'Brave',
  edge: 'Edge',
  chromium: 'Chromium',
  arc: 'Arc',
  firefox: 'Firefox',
  'firefox-dev': 'Firefox Developer Edition',
  zen: 'Zen',
  vivaldi: 'Vivaldi',
  opera: 'Opera',
};

/** The browser's name as people know it; an unknown key as it is. */
export function browserName(browser: string): string {
  return BROWSER_NAMES[browser.toLowerCase()] ?? browser;
}

/**
 * The build or install a row names ("Chromium (Snap)", "Firefox Beta"): a text as it is, or the text of a
 * record's `label` or `name`; null when there is none.
 */
function buildText(value: unknown): string | null {
  if (typeof value === 'string') return value.trim() || null;
  if (value && typeof value === 'object') {
    const record = value as Record<string, unknown>;
    for (const key of ['label', 'name']) {
      const found = record[key];
      if (typeof found === 'string' && found.trim() !== '') return found.trim();
    }
  }
  return null;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : value == null ? '' : String(value);
}
