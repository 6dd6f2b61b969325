// Every view of the window in the light and the dark theme, as a user first sees it: a capture of each
// for people to look at (tests/e2e/out/<view>-<theme>.png), and a check that every text on screen
// stands out from what is behind it, which is what a half-switched theme or a widget left in the
// other theme's colours fails.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { makeHome, screenshot, startApp, writeFile } from '../support/app.mjs';
import { startListener, stopListeners } from '../support/listeners.mjs';
import { fillProfilesHome } from '../support/profiles-home.mjs';
import { chooseMenuItem, clickId, lowContrastTexts, openView } from '../support/window.mjs';

// What a view shows once it is ready to look at; `open` brings up a dialog or tab on it first.
const views = [
  { name: 'profiles', address: '', ready: '#home-profile-row-0' },
  {
    name: 'new-profile',
    address: '',
    ready: '#home-profile-row-0',
    async open(browser) {
      await clickId(browser, 'home-btn-create');
      await clickId(browser, 'create-browser-chromium');
      await clickId(browser, 'create-profile-source');
      await browser.$('.p-select-overlay').$('li*=team').waitForClickable();
    },
  },
  {
    name: 'manage-sources',
    address: '',
    ready: '#home-profile-row-0',
    async open(browser) {
      await clickId(browser, 'home-btn-more');
      await chooseMenuItem(browser, 'Manage Sources');
      await browser.$('#home-sources-dialog').$('li*=team').waitForDisplayed();
    },
  },
  {
    name: 'profile-details',
    address: '',
    ready: '#home-profile-row-0',
    async open(browser) {
      await clickId(browser, 'home-profile-0-more-btn');
      await chooseMenuItem(browser, 'Edit Details');
      await browser.$('#home-details-form[aria-busy="false"]').waitForExist();
    },
  },
  { name: 'store', address: 'store', ready: '#store-card-quick-notes' },
  { name: 'settings', address: 'settings', ready: '#settings-version*=0.1.0' },
  { name: 'port-manager', address: 'tools/port', ready: 'app-port-manager li' },
  {
    name: 'port-manager-dev',
    address: 'tools/port',
    ready: 'app-port-manager li',
    open: (browser) => clickId(browser, 'port-tab-dev'),
  },
  { name: 'text-tools', address: 'tools/text', ready: 'app-text-tools' },
  { name: 'qr-tools', address: 'tools/qr', ready: 'app-qr-tools' },
  { name: 'password', address: 'tools/password', ready: 'app-password-gen' },
  { name: 'quick-notes', address: 'tools/notes', ready: 'app-quick-notes' },
  { name: 'color-picker', address: 'tools/color', ready: 'app-color-picker' },
  { name: 'image-tools', address: 'tools/image', ready: 'app-image-tools' },
  { name: 'batch-rename', address: 'tools/rename', ready: 'app-batch-rename' },
  { name: 'clipboard', address: 'tools/clipboard', ready: 'app-clipboard-history' },
  { name: 'pdf-tools', address: 'tools/pdf', ready: 'app-pdf-tools' },
];

// Every tool installed, so the sidebar shows its tool section and marks each tool's own link.
const allTools = [
  'text-tools', 'qr-code', 'image-tools', 'pdf-tools', 'password-gen',
  'color-picker', 'batch-rename', 'clipboard-history', 'port-manager', 'quick-notes',
];

// Below this contrast ratio a text is hard to read for anyone (WCAG asks 3 of large text, 4.5 of body
// text); a text in the wrong theme's colours sits far below it.
const MINIMUM_CONTRAST = 3;

describe('the look of every view', () => {
  let app, listener;

  before(async () => {
    const home = makeHome('looks', (home) => {
      fillProfilesHome(home);
      writeFile(
        path.join(home, '.local/share/pellora/profile_sources.json'),
        JSON.stringify({ sources: [path.join(home, 'Sources/team')] }),
      );
      // One profile with a look of its own, so the table and the details panel show one.
      writeFile(
        path.join(home, '.local/share/pellora/profile_settings.json'),
        JSON.stringify({
          profiles: {
            [path.join(home, '.config/chromium/Default')]: {
              emoji: '💼', color: '#3b82f6', group: 'Work', tags: ['daily'], notes: 'Main account',
              isPinned: true, isFavorite: true,
            },
          },
        }),
      );
    });
    // A development server for the port manager to show, when its port is free on this machine.
    listener = await startListener('tcp', 6006).catch(() => null);
    app = await startApp({ home });
    const installed = allTools.map((id, i) => ({
      id, order: i + 1, installedAt: '2026-01-01T00:00:00.000Z', source: 'store', version: '1.0.0',
    }));
    await app.browser.execute((tools) => {
      localStorage.setItem('pellora-installed-tools', JSON.stringify({ version: 1, tools }));
    }, installed);
  });
  after(async () => {
    await app?.stop();
    if (listener) await stopListeners([listener]);
  });

  for (const theme of ['light', 'dark']) {
    it(`draws every view readably in the ${theme} theme`, async () => {
      const { browser } = app;
      await browser.execute((dark) => localStorage.setItem('pellora-dark-mode', String(dark)), theme === 'dark');
      const unreadable = {};
      for (const view of views) {
        await openView(browser, `pellora://app/${view.address}`, view.ready);
        await view.open?.(browser);
        assert.equal(
          await browser.execute(() => document.documentElement.classList.contains('dark')),
          theme === 'dark',
        );
        await screenshot(browser, `${view.name}-${theme}`);
        const texts = await lowContrastTexts(browser, MINIMUM_CONTRAST);
        if (texts.length > 0) unreadable[view.name] = texts;
      }
      assert.deepEqual(unreadable, {});
    });
  }
});
