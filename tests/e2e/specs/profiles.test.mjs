// The Profiles view in the real window: discovered and managed profiles, sources, creation, a real
// browser started on a profile, and deletion from disk.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp } from '../support/app.mjs';
import { fillProfilesHome } from '../support/profiles-home.mjs';

// The text of every row of the table, in display order.
async function rowNames(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('[id^="home-profile-row-"]')].map((row) => row.textContent.replace(/\s+/g, ' ').trim()),
  );
}

// Waits until the rows satisfy the predicate and no load is running (the table's loading mask would
// take the clicks that follow).
async function waitForRows(browser, predicate, message) {
  await browser.waitUntil(
    async () => predicate(await rowNames(browser)) && !(await browser.$('.p-datatable-mask').isExisting()),
    { timeout: 15000, timeoutMsg: message },
  );
}

// Processes whose command line holds the argument, as pid and arguments.
function processesWith(argument) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
      if (args.includes(argument)) found.push({ pid: Number(pid), args });
    } catch {}
  }
  return found;
}

// Waits for a toast whose text holds the given text.
async function waitForToast(browser, text) {
  const shown = () => browser.execute(() => [...document.querySelectorAll('.p-toast-message')].map((m) => m.textContent));
  try {
    await browser.waitUntil(async () => (await shown()).some((toast) => toast.includes(text)), { timeout: 10000 });
  } catch {
    await screenshot(browser, 'failure-toast');
    throw new Error(`no toast saying ${text}; the toasts shown: ${JSON.stringify(await shown())}`);
  }
}

// Chooses an entry of the open popup menu by its label.
async function menuItem(browser, label) {
  const item = browser.$('.p-menu').$(`span=${label}`);
  await item.waitForDisplayed();
  await item.click();
}

// Toasts stack over the header's buttons in the top right; close them as a user would.
async function closeToasts(browser) {
  for (const button of await browser.$$('.p-toast-close-button')) {
    await button.click().catch(() => {});
  }
  await browser.$('.p-toast-message').waitForExist({ reverse: true, timeout: 3000 }).catch(() => {});
}

async function clearSearch(browser) {
  await byId(browser, 'home-search').click();
  await browser.keys(['Control', 'a']);
  await browser.keys(['Backspace']);
}

async function confirmDialog(browser, accept) {
  const dialog = browser.$('.p-confirmdialog');
  await dialog.waitForDisplayed();
  const text = await dialog.getProperty('textContent');
  await dialog.$(`button*=${accept}`).click();
  await dialog.waitForDisplayed({ reverse: true });
  return text;
}

describe('the Profiles view', () => {
  let app, home, profilesDir;

  before(async () => {
    home = makeHome('profiles', fillProfilesHome);
    profilesDir = path.join(home, '.local/share/pellora/profiles');
    app = await startApp({ home, env: { PELLORA_TEST_PICK_FOLDER: path.join(home, 'Sources/team') } });
  });
  after(async () => {
    for (const { pid } of processesWith('--no-default-browser-check')) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {}
    }
    await app?.stop();
  });

  it('lists the browsers\' own profiles and narrows them with the search', async () => {
    const { browser } = app;
    await waitForRows(browser, (rows) => rows.length === 3, 'the discovered profiles were not listed');
    const rows = await rowNames(browser);
    assert.match(rows[0], /Chromium - Default/);
    assert.match(rows[1], /Chromium - Profile 1/);
    assert.match(rows[2], /Firefox - default-release/);
    assert.match(await browser.$('app-home h1 + p').getText(), /^3 profiles detected/);

    await byId(browser, 'home-search').setValue('firefox');
    await waitForRows(browser, (rows) => rows.length === 1 && /Firefox/.test(rows[0]), 'the search did not narrow');
    await clearSearch(browser);
    await waitForRows(browser, (rows) => rows.length === 3, 'clearing the search did not bring the rows back');
  });

  it('adds a source folder through the folder dialog and lists its profiles', async () => {
    const { browser } = app;
    await byId(browser, 'home-btn-more').click();
    await menuItem(browser, 'Manage Sources');
    const dialog = browser.$('#home-sources-dialog');
    await dialog.waitForDisplayed();
    await dialog.$('button*=Add Source').click();
    await waitForToast(browser, `Source Added`);
    await dialog.$('li*=team').waitForExist();
    await dialog.$('button*=Done').click();
    await waitForRows(
      browser,
      (rows) => rows.some((row) => /alpha/.test(row)) && rows.some((row) => /beta/.test(row)),
      'the source folder\'s profiles were not listed',
    );
    const sources = JSON.parse(readFileSync(path.join(home, '.local/share/pellora/profile_sources.json'), 'utf8'));
    assert.deepEqual(sources, { sources: [path.join(home, 'Sources/team')] });
  });

  it('creates profiles in the default place and in a source folder, and shows them at once', async () => {
    const { browser } = app;
    for (const [name, location] of [['Work', null], ['Team Chromium', 'team']]) {
      await closeToasts(browser);
      await byId(browser, 'home-btn-create').click();
      await byId(browser, 'create-browser-chromium').click();
      if (location) {
        await byId(browser, 'create-profile-source').click();
        await browser.$('.p-select-overlay').$(`span*=${location}`).click();
        // The list hands the focus back to the select as it closes; type the name after that.
        await browser.$('.p-select-overlay').waitForExist({ reverse: true });
      }
      const field = byId(browser, 'create-profile-name');
      await field.clearValue();
      await field.setValue(name);
      await byId(browser, 'create-btn-submit').click();
      await waitForToast(browser, `"${name}" has been created`);
      await waitForRows(browser, (rows) => rows.some((row) => row.includes(name)), `${name} was not added`);
    }
    assert.equal(readdirSync(profilesDir).length, 1, 'Work is in the default place');
    const teamFolders = readdirSync(path.join(home, 'Sources/team'));
    assert.equal(teamFolders.length, 3, 'Team Chromium is in the source folder');
    await closeToasts(browser);
    await screenshot(browser, 'profiles-light');
  });

  it('starts the real browser on a managed profile', async () => {
    const { browser } = app;
    await closeToasts(browser);
    const rows = await rowNames(browser);
    const index = rows.findIndex((row) => row.includes('Work'));
    await byId(browser, `home-profile-${index}-start-btn`).click();
    await waitForToast(browser, `Work launched successfully`);

    const [id] = readdirSync(profilesDir);
    const argument = `--user-data-dir=${path.join(profilesDir, id)}`;
    await browser.waitUntil(() => processesWith(argument).length > 0, {
      timeout: 10000,
      timeoutMsg: 'chromium did not start on the profile',
    });
    const [chromium] = processesWith(argument);
    assert.ok(chromium.args.includes('--no-first-run'));
    assert.ok(chromium.args.includes('--no-default-browser-check'));

    // A refresh lists the profile again, now with the browser's files in it, and no error.
    await closeToasts(browser);
    await byId(browser, 'home-btn-more').click();
    await menuItem(browser, 'Refresh');
    await waitForRows(browser, (rows) => rows.some((row) => row.includes('Work')), 'Work left the table');
    assert.equal(await browser.$('.p-toast*=Failed to load profiles').isExisting(), false);
    // The browser runs on it, so its row says so; no other row does.
    const running = (await rowNames(browser)).filter((row) => row.includes('Running'));
    assert.equal(running.length, 1);
    assert.match(running[0], /Work/);
    await screenshot(browser, 'profiles-running');
  });

  it('deletes one profile and then several after asking, from disk', async () => {
    const { browser } = app;
    for (const { pid } of processesWith('--no-default-browser-check')) process.kill(pid, 'SIGKILL');

    await closeToasts(browser);
    const [id] = readdirSync(profilesDir);
    let rows = await rowNames(browser);
    const work = rows.findIndex((row) => row.includes('Work'));
    await byId(browser, `home-profile-${work}-more-btn`).click();
    await menuItem(browser, 'Delete');
    const question = await confirmDialog(browser, 'Delete');
    assert.match(question, /Are you sure you want to permanently delete "Work" from disk\? This cannot be undone\./);
    await waitForToast(browser, `"Work" deleted`);
    assert.equal(existsSync(path.join(profilesDir, id)), false);

    rows = await rowNames(browser);
    const doomed = ['alpha', 'beta'].map((name) => rows.findIndex((row) => row.includes(name)));
    await closeToasts(browser);
    for (const index of doomed) await byId(browser, `home-profile-row-${index}`).$('input[type="checkbox"]').click();
    await byId(browser, 'home-bulk-delete').click();
    assert.match(await confirmDialog(browser, 'Delete'), /permanently delete 2 profile\(s\) from disk/);
    await waitForToast(browser, `2 profile(s) deleted`);
    await waitForRows(browser, (rows) => !rows.some((row) => /alpha|beta/.test(row)), 'deleted rows stayed');
    assert.deepEqual(readdirSync(path.join(home, 'Sources/team')).length, 1);

    await closeToasts(browser);
    await browser.execute(() => document.documentElement.classList.add('dark'));
    await screenshot(browser, 'profiles-dark');
    await browser.execute(() => document.documentElement.classList.remove('dark'));
  });
});
