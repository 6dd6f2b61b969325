// Every view of the window in the light and the dark theme, as a user first sees it: a capture of each
// for people to look at (tests/e2e/out/<view>-<theme>.png), and a check that every text on screen
// stands out from what is behind it, which is what a half-switched theme or a widget left in the
// other theme's colours fails.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, drawn, makeHome, screenshot, startApp, writeFile } from '../support/app.mjs';
import { startListener, stopListeners } from '../support/listeners.mjs';
import { endProcesses } from '../support/processes.mjs';
import { fillBusyProfilesHome, fillProfilesHome } from '../support/profiles-home.mjs';
import {
  chooseMenuItem,
  clickId,
  cutProfileNames,
  lowContrastTexts,
  openView,
  setPageSize,
  typeInto,
  waitFor,
  waitForGone,
  waitForNoModal,
} from '../support/window.mjs';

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

// Below this contrast ratio body text is hard to read (WCAG's level AA for normal text); a text in the
// wrong theme's colours sits far below it.
const MINIMUM_CONTRAST = 4.5;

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

// The window sizes people use: the default one and a full-HD screen.
const sizes = [
  { width: 1024, height: 720 },
  { width: 1920, height: 1080 },
];

describe('the Profiles table with fifty profiles', () => {
  let app, home, standIn;

  before(async () => {
    let folders;
    home = makeHome('looks-busy', (home) => {
      folders = fillBusyProfilesHome(home);
    });
    // A stand-in for a browser running on "Work Chromium": a process whose command line names the
    // folder as a browser's does, so its row shows as running without a real browser.
    standIn = spawn(process.execPath, ['-e', 'setInterval(() => {}, 1 << 30)', '--', `--user-data-dir=${folders.library['Work Chromium']}`], {
      stdio: 'ignore',
    });
    app = await startApp({ home });
  });
  after(async () => {
    await app?.stop();
    if (standIn?.pid) await endProcesses([standIn.pid]);
  });

  // The index of the row whose name starts with `name`.
  const rowOf = (browser, name) =>
    browser.execute(
      (name) =>
        [...document.querySelectorAll('[id^="home-profile-row-"]')].findIndex((row) =>
          row.querySelector('.profile-name')?.textContent.trim().startsWith(name),
        ),
      name,
    );
  const focusedId = (browser) => browser.execute(() => document.activeElement?.id ?? '');
  // Brings a row's button into the table's view, as a user scrolls to it.
  const scrollTo = (browser, id) => browser.execute((id) => document.getElementById(id).scrollIntoView({ block: 'center' }), id);

  for (const theme of ['light', 'dark']) {
    for (const { width, height } of sizes) {
      it(`reads every name and state at ${width}×${height} in the ${theme} theme`, async (t) => {
        const { browser } = app;
        if (!(await setPageSize(browser, width, height))) {
          t.skip(`the display is smaller than ${width}×${height}`);
          return;
        }
        await browser.execute((dark) => localStorage.setItem('pellora-dark-mode', String(dark)), theme === 'dark');
        await openView(browser, 'pellora://app/', '#home-profile-row-0');
        // Every list loaded, the looks read and the stand-in seen running.
        await waitFor(
          browser,
          () =>
            browser.execute(() => ({
              rows: document.querySelectorAll('[id^="home-profile-row-"]').length,
              loading: !!document.querySelector('.p-datatable-mask'),
              running: document.querySelectorAll('.running-badge').length,
            })),
          ({ rows, loading, running }) => rows >= 50 && !loading && running === 1,
          'the fifty profiles did not show with the one running',
        );
        const size = `${width}x${height}-${theme}`;
        await screenshot(browser, `profiles-${size}`);
        assert.deepEqual(await cutProfileNames(browser), [], 'names cut while their rows have room');
        assert.deepEqual(await lowContrastTexts(browser, MINIMUM_CONTRAST), []);
        // The running profile's button says what it does, and its subtitle fits one line.
        const running = await rowOf(browser, 'Work Chromium');
        assert.equal((await byId(browser, `home-profile-${running}-start-btn`).getText()).trim(), 'Open window');
        const summary = await browser.execute(() => {
          const line = document.getElementById('home-summary');
          return { text: line.textContent.replace(/\s+/g, ' ').trim(), lines: Math.round(line.getBoundingClientRect().height / parseFloat(getComputedStyle(line).lineHeight)) };
        });
        assert.match(summary.text, /^52 profiles detected/);
        assert.equal(summary.lines, 1, 'the subtitle wraps');

        // Sorted by name, the other way, with two rows selected: the sorted title is marked and the
        // selection bar shows.
        const nameHeader = browser.$('th*=Name');
        await nameHeader.click();
        await nameHeader.click();
        await waitFor(browser, () => nameHeader.getAttribute('aria-sort'), (sort) => sort === 'descending', 'the table was not sorted by name');
        const sortedHeader = await browser.execute(() => {
          const th = document.querySelector('th[aria-sort="descending"]');
          return { weight: getComputedStyle(th).fontWeight, background: getComputedStyle(th).backgroundColor };
        });
        assert.equal(sortedHeader.weight, '700');
        const headerBackground = await browser.execute(() => getComputedStyle(document.querySelector('th:not([aria-sort="descending"])')).backgroundColor);
        assert.equal(sortedHeader.background, headerBackground, 'the sorted title is drawn as a block');
        await browser.$('#home-profile-row-0 td:first-child input').click();
        await browser.$('#home-profile-row-1 td:first-child input').click();
        await browser.$('[aria-label="Selection"]').waitForDisplayed();
        await screenshot(browser, `profiles-sorted-${size}`);
        assert.deepEqual(await cutProfileNames(browser), [], 'names cut while sorted');
        assert.deepEqual(await lowContrastTexts(browser, MINIMUM_CONTRAST), []);

        // The question about the profile with the longest name: the dialog keeps within the window and
        // wraps the name; Escape gives the focus back to the row's button.
        const long = await rowOf(browser, 'Client Acme');
        await scrollTo(browser, `home-profile-${long}-more-btn`);
        await drawn(browser);
        await clickId(browser, `home-profile-${long}-more-btn`);
        await chooseMenuItem(browser, 'Delete');
        const question = browser.$('.p-confirmdialog');
        await question.waitForDisplayed();
        const box = await browser.execute(() => {
          const dialog = document.querySelector('.p-confirmdialog');
          const message = dialog.querySelector('.p-confirmdialog-message');
          return { width: dialog.getBoundingClientRect().width, overflow: message.scrollWidth - message.clientWidth };
        });
        assert.ok(box.width <= Math.min(32 * 14, width - 28) + 1, `the question is ${box.width} px wide`);
        assert.ok(box.overflow <= 0, 'the long name runs out of the question');
        await screenshot(browser, `profiles-question-${size}`);
        assert.deepEqual(await lowContrastTexts(browser, MINIMUM_CONTRAST), []);
        await browser.keys(['Escape']);
        await waitForGone(browser, '.p-confirmdialog', 'Escape did not close the question');
        await waitFor(browser, () => focusedId(browser), (id) => id === `home-profile-${long}-more-btn`, 'the focus did not go back to the row');

        // An address the core refuses: its reason under the field.
        await clickId(browser, `home-profile-${long}-more-btn`);
        await chooseMenuItem(browser, 'Open URL\u2026');
        await typeInto(browser, 'home-open-url-input', 'javascript:alert(1)');
        await clickId(browser, 'home-open-url-submit');
        await byId(browser, 'home-open-url-error').waitForDisplayed({ timeoutMsg: 'the refusal did not show under the field' });
        await screenshot(browser, `profiles-open-url-${size}`);
        assert.deepEqual(await lowContrastTexts(browser, MINIMUM_CONTRAST), []);
        await browser.keys(['Escape']);
        await waitForNoModal(browser);
      });
    }
  }

  it('keeps the store\'s cards clear of the scroll bar and of the edge when one is lifted at 1024×720', async () => {
    const { browser } = app;
    await setPageSize(browser, 1024, 720);
    await openView(browser, 'pellora://app/store', '#store-card-text-tools');
    await browser.$('#store-card-text-tools').moveTo();
    await drawn(browser);
    const room = await browser.execute(() => {
      const card = document.getElementById('store-card-text-tools');
      const list = card.closest('.overflow-y-auto');
      const cards = [...list.querySelectorAll('.store-card')].map((c) => c.getBoundingClientRect());
      const box = list.getBoundingClientRect();
      return {
        lifted: getComputedStyle(card).transform !== 'none',
        above: card.getBoundingClientRect().top - box.top,
        right: box.right - Math.max(...cards.map((c) => c.right)),
      };
    });
    assert.ok(room.lifted, 'the hovered card is not lifted');
    assert.ok(room.above >= 1, `the lifted card's top border is cut (${room.above} px)`);
    // Overlay scroll bars take up to 8 px over the content's right edge.
    assert.ok(room.right >= 8, `the right-hand cards run under the scroll bar (${room.right} px)`);
    await screenshot(browser, 'store-hover-1024x720');
  });
});
