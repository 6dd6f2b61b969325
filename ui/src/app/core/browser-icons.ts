// The brand logos of the browsers Pellora can start, drawn in each maker's colour.
import {
  simpleArc,
  simpleBrave,
  simpleFirefoxbrowser,
  simpleFloorp,
  simpleGooglechrome,
  simpleLibrewolf,
  simpleOpera,
  simpleVivaldi,
  simpleZenbrowser,
} from '@ng-icons/simple-icons';

/** One logo: a single filled SVG path in a 24 × 24 box, and the maker's colour to fill it with. */
export interface BrowserLogo {
  readonly path: string;
  readonly color: string;
}

/** The icon-font glyph for every browser without a logo of its own ("firefox-dev", "waterfox", "unknown"). */
export const GENERIC_BROWSER_ICON = 'pi pi-desktop';

// The icon set has no Edge and no Chromium mark, so those two are our own drawings in the same style:
// one filled path in a 24 × 24 box.
const edgePath =
  'M14.287 22.76A11 11 0 1 1 22.893 13.531L19.319 15.076A6.1 6.1 0 1 0 15.881 19.173Z';
const chromiumPath =
  'M12.558 5.624L21.47 6.404A11 11 0 0 1 14.019 22.813L17.8 14.705A6.4 6.4 0 0 0 12.558 5.624Z' +
  'M17.243 15.671L12.111 22.999A11 11 0 0 1 1.626 8.342L6.757 15.671A6.4 6.4 0 0 0 17.243 15.671Z' +
  'M6.2 14.705L2.419 6.596A11 11 0 0 1 20.355 4.845L11.442 5.624A6.4 6.4 0 0 0 6.2 14.705Z' +
  'M12 7.4A4.6 4.6 0 1 1 12 16.6A4.6 4.6 0 1 1 12 7.4Z';

// Every drawing of the icon set is one <path> in a 24 × 24 box. Only the path is kept: a row then
// draws its logo by setting one attribute, not by parsing SVG markup, which matters when thousands of
// rows scroll past.
function pathOf(svg: string): string {
  return /<path d="([^"]+)"/.exec(svg)?.[1] ?? '';
}

/** Logos by lower-cased browser identifier; any identifier not listed shows `GENERIC_BROWSER_ICON`. */
export const browserIcons: Readonly<Record<string, BrowserLogo>> = {
  chrome: { path: pathOf(simpleGooglechrome), color: '#4285F4' },
  firefox: { path: pathOf(simpleFirefoxbrowser), color: '#FF7139' },
  brave: { path: pathOf(simpleBrave), color: '#FB542B' },
  edge: { path: edgePath, color: '#0078D7' },
  // Arc's listed brand colour is a pale pink that vanishes on a white row; this is the deeper coral of
  // its mark.
  arc: { path: pathOf(simpleArc), color: '#F25C6A' },
  chromium: { path: chromiumPath, color: '#4E8DF5' },
  vivaldi: { path: pathOf(simpleVivaldi), color: '#EF3939' },
  opera: { path: pathOf(simpleOpera), color: '#FF1B2D' },
  librewolf: { path: pathOf(simpleLibrewolf), color: '#00ACFF' },
  floorp: { path: pathOf(simpleFloorp), color: '#2D8CFF' },
  zen: { path: pathOf(simpleZenbrowser), color: '#F76F53' },
};

// A beta, dev or nightly channel is drawn with its browser's mark.
const CHANNELS: Readonly<Record<string, string>> = {
  'chrome-beta': 'chrome',
  'chrome-dev': 'chrome',
  'brave-beta': 'brave',
  'brave-nightly': 'brave',
  'edge-beta': 'edge',
  'edge-dev': 'edge',
  'vivaldi-snapshot': 'vivaldi',
};

/** The logo of a browser identifier (compared without letter case), or null for the generic glyph. */
export function browserLogo(browser: string | null | undefined): BrowserLogo | null {
  const lower = (browser ?? '').toLowerCase();
  const key = Object.hasOwn(CHANNELS, lower) ? CHANNELS[lower] : lower;
  return Object.hasOwn(browserIcons, key) ? browserIcons[key] : null;
}
