// The details panel of a profile in the real window: the look of a browser's own profile kept in
// Pellora's data folder (never in the browser's folder), a managed profile's look in its metadata file,
// both shown in the table after a restart, and the keyboard of the panel.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, invoke, makeHome, screenshot, startApp } from '../support/app.mjs';
import { fillProfilesHome } from '../support/profiles-home.mjs';
import { chooseMenuItem, chooseOption, clickId, openView, typeInto, waitForGone, waitForToast } from '../support/window.mjs';

// Each row as { name, emoji, color, pinned }, in display order.
function rows(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('[id^="home-profile-row-"]')].map((row) => ({
      name: row.querySelector('.profile-name')?.textContent.trim(),
      emoji: row.querySelector('.profile-emoji')?.textContent.trim() ?? null,
      color: row.querySelector('.profile-color')?.style.backgroundColor ?? null,
      pinned: row.querySelector('.profile-pinned') !== null,
    })),
  );
}

async function waitForRows(browser, predicate, message) {
  await browser.waitUntil(
    async () => predicate(await rows(browser)) && !(await browser.$('.p-datatable-mask').isExisting()),
    { timeoutMsg: message },
  );
}

const rowIndex = async (browser, name) => (await rows(browser)).findIndex((row) => row.name === name);

// Opens the panel of the named row and waits until it shows the profile's record.
async function openDetails(browser, name) {
  await clickId(browser, `home-profile-${await rowIndex(browser, name)}-more-btn`);
  await chooseMenuItem(browser, 'Edit Details');
  await browser.$('#home-details-form[aria-busy="false"]').waitForExist({ timeoutMsg: 'the panel did not load' });
}

// Ticks a box of the panel by its label, as a user does (the kit's box input itself is transparent).
async function tick(browser, label) {
  const element = browser.$('#home-details-dialog').$(`label*=${label}`);
  await element.waitForClickable({ timeoutMsg: `"${label}" could not be ticked` });
  await element.click();
}

async function save(browser) {
  await clickId(browser, 'home-details-save');
  await waitForToast(browser, 'updated');
  await waitForGone(browser, '#home-details-dialog', 'the panel stayed open after saving');
}

describe('the profile details panel', () => {
  let app, home;
  const start = async () => {
    app = await startApp({ home });
    await openView(app.browser, 'pellora://app/', 'app-home');
    await waitForRows(app.browser, (list) => list.length >= 3, 'the profiles were not listed');
  };

  before(async () => {
    home = makeHome('details', fillProfilesHome);
    await start();
  });
  after(async () => app?.stop());

  it("keeps a browser profile's look in Pellora's data folder and shows it after a restart", async () => {
    const { browser } = app;
    const chromium = path.join(home, '.config/chromium/Profile 1');
    await openDetails(browser, 'Chromium - Profile 1');
    await clickId(browser, 'home-details-color-teal');
    await browser.$('button[aria-label="Use 🦊"]').click();
    await typeInto(browser, 'home-details-group', 'Clients');
    await typeInto(browser, 'home-details-tags', 'acme, staging');
    await typeInto(browser, 'home-details-notes', 'Logged in as the test user');
    await tick(browser, 'Pinned to the top');
    await screenshot(browser, 'profile-details-filled');
    await save(browser);

    await waitForRows(browser, (list) => list[0].name === 'Chromium - Profile 1' && list[0].emoji === '🦊',
      'the pinned profile did not move to the top with its emoji');
    assert.deepEqual(readdirSync(chromium), ['Preferences']);
    const stored = JSON.parse(readFileSync(path.join(home, '.local/share/pellora/profile_settings.json'), 'utf8'));
    assert.deepEqual(stored.profiles[chromium], {
      emoji: '🦊', notes: 'Logged in as the test user', group: 'Clients', tags: ['acme', 'staging'],
      isPinned: true, color: '#14b8a6',
    });

    await app.stop();
    await start();
    await waitForRows(app.browser, (list) => list[0].name === 'Chromium - Profile 1' && list[0].pinned
      && list[0].color === 'rgb(20, 184, 166)', 'the look was not there after a restart');
    await byId(app.browser, 'home-search').setValue('staging');
    await waitForRows(app.browser, (list) => list.length === 1, 'the search did not find the tag');
  });

  it("keeps a managed profile's look in its metadata file, hides it on Enter and shows it again on request", async () => {
    const { browser } = app;
    const created = await invoke(browser, 'create_profile', { browser: 'chromium', name: 'Shopping' });
    assert.ok(created.result, created.error);
    await openView(browser, 'pellora://app/', 'app-home');
    await clickId(browser, 'home-btn-refresh');
    await waitForRows(browser, (list) => list.some((row) => row.name === 'Shopping'), 'the new profile was not listed');

    await openDetails(browser, 'Shopping');
    await tick(browser, 'Hidden');
    await typeInto(browser, 'home-details-group', 'Errands');
    await browser.keys(['Enter']);
    await waitForToast(browser, 'updated');
    await waitForRows(browser, (list) => !list.some((row) => row.name === 'Shopping'), 'the hidden profile stayed');
    const metadata = JSON.parse(readFileSync(path.join(created.result.path, '.profile-meta.json'), 'utf8'));
    assert.equal(metadata.isHidden, true);
    assert.equal(metadata.group, 'Errands');
    assert.equal(metadata.browser, 'chromium');

    await browser.$('app-home [role="toolbar"]').$('label*=Show hidden').click();
    await waitForRows(browser, (list) => list.some((row) => row.name === 'Shopping'), 'the hidden profile did not come back');
    await clickId(browser, 'home-group-filter');
    await chooseOption(browser, 'Errands');
    await waitForRows(browser, (list) => list.length === 1 && list[0].name === 'Shopping', 'the group filter did not narrow');
    await clickId(browser, 'home-group-filter');
    await chooseOption(browser, 'All groups');
    await waitForRows(browser, (list) => list.length > 1, 'all groups did not come back');

    // Escape closes the panel and keeps the record as it was.
    await openDetails(browser, 'Shopping');
    await typeInto(browser, 'home-details-group', 'Something else');
    await browser.keys(['Escape']);
    await waitForGone(browser, '#home-details-dialog', 'Escape did not close the panel');
    const after = JSON.parse(readFileSync(path.join(created.result.path, '.profile-meta.json'), 'utf8'));
    assert.equal(after.group, 'Errands');
  });
});
