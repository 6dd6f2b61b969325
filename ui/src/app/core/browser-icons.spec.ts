import { browserLogo } from './browser-icons';

describe('browserLogo', () => {
  it.each(['chrome', 'firefox', 'brave', 'edge', 'arc', 'chromium', 'vivaldi', 'opera', 'Chrome'])(
    'draws "%s" with one path in a colour of its own',
    (browser) => {
      const logo = browserLogo(browser);
      expect(logo?.path).toMatch(/^M[\d.\s\-A-Za-z]+$/);
      expect(logo?.color).toMatch(/^#[0-9A-F]{6}$/);
    },
  );

  it.each(['firefox-dev', 'zen', 'unknown', '', null, 'toString'])(
    'has no logo for "%s", which shows the generic glyph',
    (browser) => {
      expect(browserLogo(browser)).toBeNull();
    },
  );
});
