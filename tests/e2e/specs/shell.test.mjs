// The window, its bridge, its lock-down, the sidebar and the settings, in the real application.
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, invoke, makeHome, startApp, waitForStoredKey } from '../support/app.mjs';

describe('the window', () => {
  let app;
  let openedLinks;
  let home;
  before(async () => {
    home = makeHome('shell');
    openedLinks = path.join(home, 'opened-links.txt');
    app = await startApp({ home, env: { PELLORA_TEST_OPENED_LINKS: openedLinks } });
  });
  after(async () => app?.stop());

  it('shows the application page titled Pellora on the Profiles view', async () => {
    assert.equal(await app.browser.getTitle(), 'Pellora');
    assert.equal(await app.browser.getUrl(), 'pellora://app/');
    assert.ok(await app.browser.$('app-home').isExisting());
    // The kit's theme styles are added while the page runs; they carry the page's nonce or the
    // content policy refuses them.
    const primary = await app.browser.execute(() =>
      getComputedStyle(document.documentElement).getPropertyValue('--p-primary-color').trim(),
    );
    assert.notEqual(primary, '');
  });

  it('runs without motion while automation drives the window', async () => {
    // The sidebar's links fade their colours for a user; under automation nothing waits on a fade.
    const motion = await app.browser.execute(() => {
      const link = getComputedStyle(document.getElementById('nav-store'));
      return {
        webdriver: navigator.webdriver,
        still: document.documentElement.classList.contains('no-motion'),
        transition: link.transitionDuration,
      };
    });
    assert.deepEqual(motion, { webdriver: true, still: true, transition: '0s' });
  });

  it('answers commands from the page and rejects refused ones with their error text', async () => {
    const browsers = await invoke(app.browser, 'list_installed_browsers');
    assert.ok(Array.isArray(browsers.result), JSON.stringify(browsers));
    const refused = await invoke(app.browser, 'scan_profiles_shared', { path: '/' });
    assert.deepEqual(refused, { error: 'Path must be within home directory or mounted volumes' });
    const unknown = await invoke(app.browser, 'no_such_command', {});
    assert.deepEqual(unknown, { error: 'Unknown command: no_such_command' });
    const info = await invoke(app.browser, 'shell.app_info');
    assert.deepEqual(info.result, {
      name: 'Pellora',
      version: '0.1.0',
      identifier: 'com.pellora.desktop',
      shell: 'WebKitGTK',
      home,
    });
  });

  it('navigates with the sidebar links and marks the active one', async () => {
    const { browser } = app;
    await byId(browser, 'nav-store').click();
    await browser.$('app-store').waitForExist();
    assert.equal(await browser.getUrl(), 'pellora://app/store');
    assert.doesNotMatch(await byId(browser, 'nav-profiles').getAttribute('class'), /nav-active/);
    assert.match(await byId(browser, 'nav-store').getAttribute('class'), /nav-active/);
    await byId(browser, 'nav-settings').click();
    await browser.$('app-settings').waitForExist();
    await byId(browser, 'nav-profiles').click();
    await browser.$('app-home').waitForExist();
    assert.match(await byId(browser, 'nav-profiles').getAttribute('class'), /nav-active/);
  });

  it('lands on the Profiles view for an address no route knows', async () => {
    await app.browser.url('pellora://app/nowhere');
    await app.browser.$('app-home').waitForExist();
    assert.equal(await app.browser.getUrl(), 'pellora://app/');
  });

  it('shows version 0.1.0 and the shell in the settings', async () => {
    await byId(app.browser, 'nav-settings').click();
    const version = byId(app.browser, 'settings-version');
    await version.waitUntil(async () => (await version.getText()) === '0.1.0');
    assert.equal(await byId(app.browser, 'settings-build').getText(), 'Desktop (WebKitGTK)');
  });

  it('opens the maker link in the system handler, not in the window', async () => {
    // A click on an element inside the link counts as a click on the link.
    await byId(app.browser, 'sidebar-corvana-cta').$('span').click();
    await app.browser.waitUntil(() => existsSync(openedLinks));
    // The shell handles the page's messages and navigation requests in order: once a command sent
    // after the click is answered, a second opening of the link would have been recorded.
    await invoke(app.browser, 'shell.app_info');
    const opened = readFileSync(openedLinks, 'utf8').trim().split('\n');
    assert.equal(opened.length, 1, 'the link is opened once');
    assert.match(opened[0], /^https:\/\/corvana\.app/);
    assert.match(await app.browser.getUrl(), /^pellora:\/\/app\//);
  });

  it('refuses to leave the application for another origin', async () => {
    await app.browser.execute(() => {
      window.location.href = 'https://example.org/';
    });
    // Answered after the shell has decided on the navigation, which it asked about first.
    await invoke(app.browser, 'shell.app_info');
    assert.match(await app.browser.getUrl(), /^pellora:\/\/app\//);
    assert.equal(await app.browser.execute(() => typeof window.__pellora.invoke), 'function');
  });
});

describe('the theme', () => {
  it('keeps the chosen theme across a restart of the application', async () => {
    const home = makeHome('theme');
    let app = await startApp({ home });
    try {
      await byId(app.browser, 'nav-settings').click();
      const dark = app.browser.$('#settings-theme').$('p-togglebutton*=Dark');
      await dark.waitForClickable();
      await dark.click();
      await app.browser.waitUntil(() => app.browser.execute(() => document.documentElement.classList.contains('dark')));
      await waitForStoredKey(app.browser, home, 'pellora-dark-mode');
    } finally {
      await app.stop();
    }
    app = await startApp({ home });
    try {
      assert.equal(await app.browser.execute(() => document.documentElement.classList.contains('dark')), true);
      assert.equal(await app.browser.execute(() => localStorage.getItem('pellora-dark-mode')), 'true');
    } finally {
      await app.stop();
    }
  });
});
