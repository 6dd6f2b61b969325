// The Running mark in the real window following a real browser: it shows once the browser started from
// the Start button holds the profile, and goes once the browser has been closed, with no Refresh.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { invoke, makeHome, screenshot, startApp } from '../support/app.mjs';
import { endProcesses, processesNaming } from '../support/processes.mjs';
import { clickId, openView } from '../support/window.mjs';

// Each row as { name, running }, in display order.
function rows(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('[id^="home-profile-row-"]')].map((row) => ({
      name: row.querySelector('.profile-name')?.textContent.trim(),
      running: row.querySelector('.running-badge') !== null,
    })),
  );
}

async function waitForRow(browser, name, predicate, message, timeout) {
  await browser.waitUntil(
    async () => {
      const row = (await rows(browser)).find((r) => r.name === name);
      return row !== undefined && predicate(row);
    },
    { timeoutMsg: message, timeout },
  );
}

describe('the Running mark', () => {
  let app, home, profilesDir;

  before(async () => {
    home = makeHome('running');
    profilesDir = path.join(home, '.local/share/pellora/profiles');
    app = await startApp({ home });
  });
  after(async () => {
    await app?.stop();
    await endProcesses(processesNaming(profilesDir).map(({ pid }) => pid));
  });

  it('appears after Start and goes when the browser is closed, without a refresh', async () => {
    const { browser } = app;
    const created = await invoke(browser, 'create_profile', { browser: 'chromium', name: 'Live' });
    assert.ok(created.result, created.error);
    await openView(browser, 'pellora://app/', 'app-home');
    await waitForRow(browser, 'Live', (row) => !row.running, 'Live was not listed as not running');

    const index = (await rows(browser)).findIndex((row) => row.name === 'Live');
    await clickId(browser, `home-profile-${index}-start-btn`);
    // A browser starting on a busy machine takes its time; the wait ends once the mark shows.
    await waitForRow(browser, 'Live', (row) => row.running, 'the Running mark did not show after Start', 90000);
    await screenshot(browser, 'running-after-start');

    // The browser is closed as a user or the system would close it.
    const argument = `--user-data-dir=${created.result.path}`;
    const main = processesNaming(argument).filter(
      ({ args }) => args.includes(argument) && !args.some((arg) => arg.startsWith('--type=')),
    );
    assert.equal(main.length, 1, 'one chromium runs on the profile');
    process.kill(main[0].pid, 'SIGTERM');
    await waitForRow(browser, 'Live', (row) => !row.running, 'the Running mark stayed after the browser ended', 90000);
  });
});
