// The Profiles view in the real window: discovered and managed profiles, sources, creation, a real
// browser started on a profile, and deletion from disk.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp, writeFile } from '../support/app.mjs';
import { endProcesses, processesNaming } from '../support/processes.mjs';
import { fillProfilesHome } from '../support/profiles-home.mjs';
import {
  answerConfirmation,
  chooseMenuItem,
  chooseOption,
  clickId,
  closeToasts,
  openView,
  toastTexts,
  waitForNoModal,
  waitForToast,
  typeInto,
  waitFor,
} from '../support/window.mjs';

// The text of every row of the table, in display order.
async function rowNames(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('[id^="home-profile-row-"]')].map((row) => row.textContent.replace(/\s+/g, ' ').trim()),
  );
}

// Waits until the rows satisfy the predicate and no load is running (the table's loading mask would
// take the clicks that follow). A failure lists the rows seen while waiting.
async function waitForRows(browser, predicate, message) {
  await waitFor(
    browser,
    async () => ({ rows: await rowNames(browser), loading: await browser.$('.p-datatable-mask').isExisting() }),
    ({ rows, loading }) => predicate(rows) && !loading,
    message,
  );
}

// Waits until the profile's folder may be started again: a start within two seconds of the last one is
// refused on purpose, and the record of the last start says when that was.
async function waitForLaunchPause(browser, folder) {
  const { lastOpened } = JSON.parse(readFileSync(path.join(folder, '.profile-meta.json'), 'utf8'));
  const allowed = Date.parse(lastOpened) + 2000 + 10;
  await browser.waitUntil(() => Date.now() >= allowed, { timeoutMsg: 'the launch pause did not end' });
}

async function clearSearch(browser) {
  await byId(browser, 'home-search').click();
  await browser.keys(['Control', 'a']);
  await browser.keys(['Backspace']);
}

describe('the Profiles view', () => {
  let app, home, profilesDir;

  before(async () => {
    home = makeHome('profiles', fillProfilesHome);
    profilesDir = path.join(home, '.local/share/pellora/profiles');
    app = await startApp({ home, env: { PELLORA_TEST_PICK_FOLDER: path.join(home, 'Sources/team') } });
  });
  // Every test starts on a freshly loaded Profiles view; what earlier tests made stays on disk.
  beforeEach(async () => openView(app.browser, 'pellora://app/', 'app-home'));
  after(async () => {
    await app?.stop();
    // The browsers started on this test's profiles, and nothing else.
    const started = [...processesNaming(profilesDir), ...processesNaming(path.join(home, 'Sources'))];
    await endProcesses(started.map(({ pid }) => pid));
  });

  it('lists the browsers\' own profiles and narrows them with the search', async () => {
    const { browser } = app;
    await waitForRows(browser, (rows) => rows.length === 3, 'the discovered profiles were not listed');
    const rows = await rowNames(browser);
    assert.match(rows[0], /Chromium - Default/);
    assert.match(rows[1], /Chromium - Profile 1/);
    assert.match(rows[2], /Firefox - default-release/);
    assert.match(await browser.$('#home-summary').getText(), /^3 profiles detected/);

    await byId(browser, 'home-search').setValue('firefox');
    await waitForRows(browser, (rows) => rows.length === 1 && /Firefox/.test(rows[0]), 'the search did not narrow');
    await clearSearch(browser);
    await waitForRows(browser, (rows) => rows.length === 3, 'clearing the search did not bring the rows back');
  });

  it('adds a source folder through the folder dialog and lists its profiles', async () => {
    const { browser } = app;
    await clickId(browser, 'home-btn-more');
    await chooseMenuItem(browser, 'Manage Sources');
    const dialog = browser.$('#home-sources-dialog');
    await dialog.waitForDisplayed();
    await dialog.$('button*=Add Source').click();
    await waitForToast(browser, 'Source Added');
    await dialog.$('li*=team').waitForExist();
    await dialog.$('button*=Done').click();
    await waitForNoModal(browser);
    await waitForRows(
      browser,
      (rows) => rows.some((row) => /alpha/.test(row)) && rows.some((row) => /beta/.test(row)),
      'the source folder\'s profiles were not listed',
    );
    const sources = JSON.parse(readFileSync(path.join(home, '.local/share/pellora/profile_sources.json'), 'utf8'));
    assert.deepEqual(sources, { sources: [path.join(home, 'Sources/team')] });
    // The Source column names the folder itself, not the start of its path.
    const source = await browser.$('tr*=alpha').$('td.source-cell span');
    assert.equal((await source.getProperty('textContent')).trim(), '.../Sources/team');
  });

  it('creates profiles in the default place and in a source folder, and shows them at once', async () => {
    const { browser } = app;
    await waitForRows(browser, (rows) => rows.some((row) => /alpha/.test(row)), 'the source folder is not listed');
    for (const [name, location] of [['Work', null], ['Team Chromium', 'team']]) {
      await clickId(browser, 'home-btn-create');
      await clickId(browser, 'create-browser-chromium');
      // Choosing the browser suggests a name; the name is typed once the field shows it, or the
      // suggestion could land on what was typed.
      await browser.waitUntil(async () => (await byId(browser, 'create-profile-name').getValue()) === 'Chromium Profile', {
        timeoutMsg: 'no name was suggested',
      });
      if (location) {
        await clickId(browser, 'create-profile-source');
        // The list hands the focus back to the select as it closes; the name is typed after that.
        await chooseOption(browser, location);
      }
      await typeInto(browser, 'create-profile-name', name);
      await clickId(browser, 'create-btn-submit');
      await waitForToast(browser, `"${name}" has been created`);
      await waitForNoModal(browser);
      await waitForRows(browser, (rows) => rows.some((row) => row.includes(name)), `${name} was not added`);
    }
    assert.equal(readdirSync(profilesDir).length, 1, 'Work is in the default place');
    const teamFolders = readdirSync(path.join(home, 'Sources/team'));
    assert.equal(teamFolders.length, 3, 'Team Chromium is in the source folder');
    await closeToasts(browser);
    await screenshot(browser, 'profiles-created-light');
  });

  it('starts the real browser on a managed profile', async () => {
    const { browser } = app;
    await waitForRows(browser, (rows) => rows.some((row) => row.includes('Work')), 'Work is not listed');
    const rows = await rowNames(browser);
    const index = rows.findIndex((row) => row.includes('Work'));
    await clickId(browser, `home-profile-${index}-start-btn`);
    await waitForToast(browser, 'Work launched successfully');

    const [id] = readdirSync(profilesDir);
    const argument = `--user-data-dir=${path.join(profilesDir, id)}`;
    await browser.waitUntil(() => processesNaming(argument).length > 0, {
      timeoutMsg: 'chromium did not start on the profile',
    });
    const [chromium] = processesNaming(argument).filter(({ args }) => args.includes(argument));
    assert.ok(chromium.args.includes('--no-first-run'));
    assert.ok(chromium.args.includes('--no-default-browser-check'));

    // A refresh lists the profile again, now with the browser's files in it, and no error.
    await closeToasts(browser);
    await clickId(browser, 'home-btn-refresh');
    await waitForRows(browser, (rows) => rows.some((row) => row.includes('Work')), 'Work left the table');
    assert.equal(await browser.$('.p-toast*=Failed to load profiles').isExisting(), false);
    // The browser runs on it, so its row says so; no other row does.
    const running = (await rowNames(browser)).filter((row) => row.includes('Running'));
    assert.equal(running.length, 1);
    assert.match(running[0], /Work/);
    await screenshot(browser, 'profiles-running');
  });

  it('opens the start page of the launch settings in the running browser, and measures sizes', async () => {
    const { browser } = app;
    // The start page is ours: the running chromium asks this server for it.
    const requests = [];
    const server = http.createServer((request, response) => {
      requests.push(request.url);
      response.end('<title>start</title>');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const url = `http://127.0.0.1:${server.address().port}/start`;
    try {
      await waitForRows(browser, (rows) => rows.some((row) => row.includes('Running')), 'Work does not run');
      const index = (await rowNames(browser)).findIndex((row) => row.includes('Work'));
      await clickId(browser, `home-profile-${index}-more-btn`);
      await chooseMenuItem(browser, 'Launch settings\u2026');
      // The fields open once the profile's record is read, and the cursor is put in the first one.
      await browser.waitUntil(() => browser.execute(() => document.activeElement?.id === 'launch-url'), {
        timeoutMsg: 'the start page field did not take the cursor',
      });
      // A proxy with a user name and password is refused under its field, saying why and without the
      // password.
      await typeInto(browser, 'launch-proxy', 'http://user:secret@127.0.0.1:3128');
      await clickId(browser, 'launch-settings-save');
      const refusal = byId(browser, 'launch-proxy-error');
      await refusal.waitForDisplayed({ timeoutMsg: 'the proxy was not refused under its field' });
      const reason = await refusal.getText();
      assert.match(reason, /never passed to the browser/);
      assert.doesNotMatch(reason, /secret/);
      await screenshot(browser, 'profiles-launch-settings-refused');
      await byId(browser, 'launch-proxy').click();
      await browser.keys(['Control', 'a']);
      await browser.keys(['Backspace']);
      await browser.waitUntil(async () => (await byId(browser, 'launch-proxy').getValue()) === '', {
        timeoutMsg: 'the proxy field was not emptied',
      });
      // An address typed without its scheme is kept with it: a loopback one with http.
      await typeInto(browser, 'launch-url', url.replace('http://', ''));
      await screenshot(browser, 'profiles-launch-settings');
      await clickId(browser, 'launch-settings-save');
      await waitForToast(browser, '"Work" uses them from its next start');
      await waitForNoModal(browser);

      const [id] = readdirSync(profilesDir);
      const folder = path.join(profilesDir, id);
      const argument = `--user-data-dir=${folder}`;
      const browsersOnFolder = () =>
        processesNaming(argument).filter(({ args }) => args.includes(argument) && !args.some((a) => a.startsWith('--type=')));
      const [running] = browsersOnFolder();
      await closeToasts(browser);
      await waitForLaunchPause(browser, folder);
      await clickId(browser, `home-profile-${index}-start-btn`);
      await waitForToast(browser, 'Work launched successfully');
      await browser.waitUntil(() => requests.includes('/start'), {
        timeoutMsg: 'the running browser did not open the start page',
      });
      // The start went to the running browser: the process that carried it has ended.
      await browser.waitUntil(
        () => {
          const now = browsersOnFolder();
          return now.length === 1 && now[0].pid === running.pid;
        },
        { timeoutMsg: 'a second browser stayed on the folder' },
      );
      const record = JSON.parse(readFileSync(path.join(folder, '.profile-meta.json'), 'utf8'));
      assert.equal(record.launchUrl, url);
      assert.equal(record.launchCount, 2);
      // The running profile's button says what it does there.
      assert.equal((await byId(browser, `home-profile-${index}-start-btn`).getText()).trim(), 'Open window');

      await clickId(browser, 'home-sizes-btn');
      await browser.waitUntil(
        async () =>
          /\d (B|KB|MB|GB)$/.test(
            await browser.execute((i) => document.querySelector(`#home-profile-row-${i} .size-cell`)?.textContent.trim(), index),
          ),
        { timeoutMsg: 'the size of Work did not show' },
      );
      await browser.waitUntil(async () => (await byId(browser, 'home-sizes-btn').getText()).trim() === 'Size', {
        timeoutMsg: 'the measuring did not end',
      });
      await screenshot(browser, 'profiles-sizes');
    } finally {
      server.close();
    }
  });

  it('refuses to delete a profile a browser runs on before asking, then deletes after asking, from disk', async () => {
    const { browser } = app;
    const [id] = readdirSync(profilesDir);
    await waitForRows(browser, (rows) => rows.some((row) => row.includes('Work')), 'Work is not listed');
    let rows = await rowNames(browser);
    const work = rows.findIndex((row) => row.includes('Work'));

    // The browser the tests before started on Work still runs: the window says so instead of asking.
    await clickId(browser, `home-profile-${work}-more-btn`);
    await chooseMenuItem(browser, 'Delete');
    await waitForToast(browser, `${path.join(profilesDir, id)} is in use by Chromium; close it first`);
    assert.equal(await browser.$('.p-confirmdialog[role="alertdialog"]').isExisting(), false);
    assert.equal(existsSync(path.join(profilesDir, id)), true);
    await screenshot(browser, 'profiles-delete-refused');
    await closeToasts(browser);

    // Once it has ended (by its pids), the same delete asks and deletes.
    await endProcesses(processesNaming(path.join(profilesDir, id)).map(({ pid }) => pid));
    await clickId(browser, `home-profile-${work}-more-btn`);
    await chooseMenuItem(browser, 'Delete');
    const question = await answerConfirmation(browser, 'Delete');
    assert.match(question, /Are you sure you want to permanently delete "Work" from disk\? This cannot be undone\./);
    await waitForToast(browser, '"Work" deleted');
    assert.equal(existsSync(path.join(profilesDir, id)), false);

    rows = await rowNames(browser);
    const doomed = ['alpha', 'beta'].map((name) => rows.findIndex((row) => row.includes(name)));
    await closeToasts(browser);
    for (const index of doomed) await byId(browser, `home-profile-row-${index}`).$('input[type="checkbox"]').click();
    await clickId(browser, 'home-bulk-delete');
    assert.match(await answerConfirmation(browser, 'Delete'), /permanently delete 2 profile\(s\) from disk/);
    await waitForToast(browser, '2 profile(s) deleted');
    await waitForRows(browser, (rows) => !rows.some((row) => /alpha|beta/.test(row)), 'deleted rows stayed');
    assert.deepEqual(readdirSync(path.join(home, 'Sources/team')).length, 1);
  });
});

describe('a damaged sources file', () => {
  let app, home;
  const damaged = '{"sources": ["/home/someone/Profiles",]}';

  before(async () => {
    home = makeHome('damaged-sources', (folder) =>
      writeFile(path.join(folder, '.local/share/pellora/profile_sources.json'), damaged),
    );
    app = await startApp({ home });
  });
  after(async () => app?.stop());

  it('is kept aside before anything writes it, and the window says once where the copy is', async () => {
    const { browser } = app;
    const data = path.join(home, '.local/share/pellora');
    await waitForToast(browser, 'Sources List Damaged');
    const [toast] = (await toastTexts(browser)).filter((text) => text.includes('Sources List Damaged'));
    const copies = readdirSync(data).filter((name) => name.startsWith('profile_sources.json.damaged-'));
    assert.equal(copies.length, 1);
    assert.equal(readFileSync(path.join(data, copies[0]), 'utf8'), damaged);
    assert.ok(toast.includes(`A copy of it was kept as ${path.join(data, copies[0])}.`), toast);
    // Told once: coming back to the view says nothing more.
    await closeToasts(browser);
    await openView(browser, 'pellora://app/', 'app-home');
    await browser.$('#home-btn-create').waitForClickable();
    assert.deepEqual((await toastTexts(browser)).filter((text) => text.includes('Damaged')), []);
  });
});
