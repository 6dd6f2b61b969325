// The command palette in the real window, with the keyboard alone: Ctrl+K, a few letters and Enter start a
// profile (chromium runs on it), Shift+Enter opens a profile's details, an action and a view are reached
// the same way, and what was used comes first the next time; "?" lists the keys.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp } from '../support/app.mjs';
import { endProcesses, processesNaming } from '../support/processes.mjs';
import { fillProfilesHome } from '../support/profiles-home.mjs';
import { openView, waitForGone, waitForToast } from '../support/window.mjs';

// The labels of the palette's results, in their order.
const results = (browser) =>
  browser.execute(() =>
    [...document.querySelectorAll('#command-palette-list [role="option"]')].map((item) =>
      item.querySelector('span').textContent.trim(),
    ),
  );

async function openPalette(browser) {
  await browser.keys(['Control', 'k']);
  await byId(browser, 'command-palette-input').waitForDisplayed({ timeoutMsg: 'Ctrl+K did not open the palette' });
  await browser.waitUntil(
    () => browser.execute(() => document.activeElement?.id === 'command-palette-input'),
    { timeoutMsg: 'the palette did not take the focus' },
  );
}

async function typeAndWaitFor(browser, text, first) {
  await browser.keys(text.split(''));
  await browser.waitUntil(async () => (await results(browser))[0] === first, {
    timeoutMsg: `"${text}" did not put ${first} first: ${JSON.stringify(await results(browser))}`,
  });
}

describe('the command palette', () => {
  let app, home;
  before(async () => {
    home = makeHome('palette', fillProfilesHome);
    app = await startApp({ home });
    await openView(app.browser, 'pellora://app/', 'app-home');
    await app.browser.$('.profile-name*=Profile 1').waitForExist({ timeoutMsg: 'the profiles were not listed' });
  });
  after(async () => {
    await app?.stop();
    if (home) await endProcesses(processesNaming(path.join(home, '.config/chromium')).map(({ pid }) => pid));
  });

  it('finds and starts a profile, opens another one\'s details, and reaches actions and views', async () => {
    const { browser } = app;
    const userData = path.join(home, '.config/chromium');

    await openPalette(browser);
    await typeAndWaitFor(browser, 'prof 1', 'Chromium - Profile 1');
    await screenshot(browser, 'command-palette');
    await browser.keys(['Enter']);
    await waitForGone(browser, '#command-palette', 'the palette stayed open');
    await waitForToast(browser, 'launched');
    await browser.waitUntil(
      () => processesNaming(userData).some(({ args }) => args.includes('--profile-directory=Profile 1')),
      { timeout: 90000, timeoutMsg: 'chromium did not start on Profile 1' },
    );
    await endProcesses(processesNaming(userData).map(({ pid }) => pid));

    // Shift+Enter on a profile: its details panel.
    await openPalette(browser);
    await typeAndWaitFor(browser, 'default', 'Chromium - Default');
    await browser.keys(['Shift', 'Enter']);
    await browser.$('#home-details-dialog').waitForDisplayed({ timeoutMsg: 'Shift+Enter did not open the details' });
    assert.match(await browser.$('#home-details-dialog .p-dialog-title').getText(), /Chromium - Default/);
    await browser.keys(['Escape']);
    await waitForGone(browser, '#home-details-dialog', 'the panel stayed open');

    // A view, then an action that belongs to the Profiles view, from there.
    await openPalette(browser);
    await typeAndWaitFor(browser, 'store', 'Store');
    await browser.keys(['Enter']);
    await browser.$('app-store').waitForExist({ timeoutMsg: 'the Store did not open' });
    await openPalette(browser);
    await typeAndWaitFor(browser, 'new p', 'New Profile');
    await browser.keys(['Enter']);
    await browser.$('app-home').waitForExist({ timeoutMsg: 'the Profiles view did not come back' });
    await browser.$('.p-dialog-title=New Profile').waitForDisplayed({ timeoutMsg: 'New Profile did not open its dialog' });
    await browser.keys(['Escape']);

    // Nothing typed: the latest used come first.
    await openPalette(browser);
    await browser.waitUntil(async () => (await results(browser)).length > 3, { timeoutMsg: 'nothing listed' });
    assert.deepEqual((await results(browser)).slice(0, 4), ['New Profile', 'Store', 'Chromium - Default', 'Chromium - Profile 1']);
    await browser.keys(['Escape']);
    await waitForGone(browser, '#command-palette', 'Escape did not close the palette');

    // "?" lists the keys; Ctrl+F then goes to the search.
    await browser.keys(['?']);
    await browser.$('#shortcuts-sheet').waitForDisplayed({ timeoutMsg: '"?" did not open the keyboard shortcuts' });
    assert.match(await browser.$('#shortcuts-sheet').getText(), /Ctrl\+K[\s\S]*Ctrl\+N[\s\S]*Delete/);
    await browser.keys(['Escape']);
    await waitForGone(browser, '#shortcuts-sheet', 'the sheet stayed open');
    await browser.keys(['Control', 'f']);
    await browser.waitUntil(() => browser.execute(() => document.activeElement?.id === 'home-search'), {
      timeoutMsg: 'Ctrl+F did not go to the search',
    });
  });
});
