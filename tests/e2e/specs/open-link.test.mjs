// Links opened in a chosen profile in the real window: Pellora started on a link asks which profile
// opens it and starts the real browser there; a library profile is cloned from its row menu.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp, writeFile } from '../support/app.mjs';
import { endProcesses, processesNaming } from '../support/processes.mjs';
import { chooseMenuItem, clickId, closeToasts, waitForGone, waitForToast } from '../support/window.mjs';

const link = 'https://example.org/clicked?from=mail';

// Two library profiles: Work is pinned, so it comes first although Alpha sorts before it.
function fillLibrary(home) {
  const library = path.join(home, '.local/share/pellora/profiles');
  const profile = (id, name, metadata) => {
    writeFile(path.join(library, id, '.profile-name'), name);
    writeFile(path.join(library, id, '.profile-meta.json'), JSON.stringify({ browser: 'chromium', ...metadata }));
    writeFile(path.join(library, id, 'Default/Preferences'), '{"kept":true}');
  };
  profile('0c8f6a2e-0000-4000-8000-000000000001', 'Alpha', {});
  profile('0c8f6a2e-0000-4000-8000-000000000002', 'Work', { isPinned: true });
}

// The names the picker lists, in order.
function pickerNames(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('[id^="link-picker-item-"]')].map((item) => item.textContent.replace(/\s+/g, ' ').trim()),
  );
}

describe('opening a link in a chosen profile', () => {
  let app, home, library;

  before(async () => {
    home = makeHome('open-link', fillLibrary);
    library = path.join(home, '.local/share/pellora/profiles');
    app = await startApp({ home, args: [link] });
  });
  after(async () => {
    await app?.stop();
    await endProcesses(processesNaming(library).map(({ pid }) => pid));
  });

  it('asks which profile opens the link it was started on, and starts that profile on it', async () => {
    const { browser } = app;
    await byId(browser, 'link-picker-dialog').waitForDisplayed({ timeoutMsg: 'the picker did not show' });
    assert.equal((await byId(browser, 'link-picker-url').getProperty('textContent')).trim(), link);
    await browser.waitUntil(async () => (await pickerNames(browser)).length === 2, {
      timeoutMsg: 'the picker did not list both profiles',
    });
    const names = await pickerNames(browser);
    assert.match(names[0], /^Work/);
    assert.match(names[1], /^Alpha/);
    await screenshot(browser, 'open-link-picker');

    // The filter has the keys: typing narrows the list, Enter opens the highlighted profile.
    await browser.waitUntil(() => browser.execute(() => document.activeElement?.id === 'link-picker-filter'), {
      timeoutMsg: 'the filter did not take the focus',
    });
    await browser.keys([...'alp']);
    await browser.waitUntil(async () => (await pickerNames(browser)).length === 1, {
      timeoutMsg: 'typing did not filter the list',
    });
    await browser.keys(['Enter']);
    await waitForToast(browser, 'Opened in Alpha');
    await waitForGone(browser, '#link-picker-dialog', 'the picker stayed open');

    const argument = `--user-data-dir=${path.join(library, '0c8f6a2e-0000-4000-8000-000000000001')}`;
    await browser.waitUntil(() => processesNaming(argument).some(({ args }) => args.includes(argument)), {
      timeoutMsg: 'chromium did not start on Alpha',
    });
    // The link reached the browser as one whole argument. (The browser rewrites the order of its own
    // command line; the order Pellora passes is checked in the core's tests.)
    const started = processesNaming(argument).filter(({ args }) => args.includes(link));
    assert.ok(started.length > 0, JSON.stringify(processesNaming(argument).map(({ args }) => args)));
    await closeToasts(browser);
  });

  it('clones a library profile from its row menu into a new folder', async () => {
    const { browser } = app;
    await browser.waitUntil(
      () => browser.execute(() => [...document.querySelectorAll('[id^="home-profile-row-"]')].some((r) => r.textContent.includes('Work'))),
      { timeoutMsg: 'Work is not listed' },
    );
    const index = await browser.execute(() =>
      [...document.querySelectorAll('[id^="home-profile-row-"]')].findIndex((r) => r.textContent.includes('Work')),
    );
    await clickId(browser, `home-profile-${index}-more-btn`);
    await chooseMenuItem(browser, 'Clone profile');
    await waitForToast(browser, '"Work (copy)" has been created');
    await browser.waitUntil(
      () => browser.execute(() => [...document.querySelectorAll('[id^="home-profile-row-"]')].some((r) => r.textContent.includes('Work (copy)'))),
      { timeoutMsg: 'the copy is not listed' },
    );
    const copies = readdirSync(library).filter((id) => readFileSync(path.join(library, id, '.profile-name'), 'utf8') === 'Work (copy)');
    assert.equal(copies.length, 1);
    assert.equal(readFileSync(path.join(library, copies[0], 'Default/Preferences'), 'utf8'), '{"kept":true}');
    await closeToasts(browser);
  });
});
