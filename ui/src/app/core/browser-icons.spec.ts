import { browserLogo } from './browser-icons';

describe('browserLogo', () => {
  it.each([
    'chrome',
    'firefox',
    'brave',
    'edge',
    'arc',
    'chromium',
    'vivaldi',
    'opera',
    'librewolf',
    'floorp',
    'zen',
    'Chrome',
  ])('draws "%s" with one path in a colour of its own', (browser) => {
    const logo = browserLogo(browser);
    expect(logo?.path).toMatch(/^M[\d.\s\-A-Za-z]+$/);
    expect(logo?.color).toMatch(/^#[0-9A-F]{6}$/);
  });

  it("draws a channel with its browser's mark", () => {
    expect(browserLogo('chrome-beta')).toBe(browserLogo('chrome'));
    expect(browserLogo('Edge-Dev')).toBe(browserLogo('edge'));
    expect(browserLogo('brave-nightly')).toBe(browserLogo('brave'));
  });

  it.each(['firefox-dev', 'waterfox', 'unknown', '', null, 'toString'])(
    'has no logo for "%s", which shows the generic glyph',
    (browser) => {
      expect(browserLogo(browser)).toBeNull();
    },
  );
});
