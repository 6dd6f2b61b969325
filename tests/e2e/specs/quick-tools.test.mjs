// The Color Picker, Quick Notes and Clipboard History in the real window: each installed from its store
// card and opened from the sidebar and by its route; the system clipboard written and read through X
// (xclip); and what each keeps in local storage still there after the window is started again.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { after, describe, it } from 'node:test';

import { Key } from 'webdriverio';

import { byId, makeHome, screenshot, startApp, waitForStoredKey } from '../support/app.mjs';

const owners = new Set();

/**
 * Puts `text` on the X clipboard as desktop applications offer text (a MIME target; the web view does not
 * read a bare UTF8_STRING target). xclip keeps serving it until another owner takes over or it is ended.
 */
function setClipboard(text) {
  const owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', 'text/plain;charset=utf-8', '-i'], {
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  owner.stdin.end(text);
  owners.add(owner);
  owner.once('exit', () => owners.delete(owner));
}

function clipboardText() {
  try {
    return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 5000 });
  } catch {
    return undefined;
  }
}

async function install(browser, id) {
  await byId(browser, 'nav-store').click();
  await byId(browser, `store-install-${id}`).click();
  await byId(browser, `nav-tool-${id}`).waitForExist();
  // The "Installed" toast sits over the top right of the view; close it as a user would (a click can
  // land while it is still sliding in, so until it is gone).
  await browser.$('.p-toast-message*=Installed').waitForExist();
  await browser.waitUntil(
    async () => {
      for (const button of await browser.$$('.p-toast-close-button')) await button.click().catch(() => {});
      return !(await browser.$('.p-toast-message').isExisting());
    },
    { timeout: 20000, timeoutMsg: 'the "Installed" toast did not close' },
  );
}

async function open(browser, id, element) {
  await byId(browser, `nav-tool-${id}`).click();
  await browser.$(element).waitForExist();
}

/** The note's text as the editor shows it, a line per line of the note. */
function noteText(browser) {
  return browser.execute(() =>
    Array.from(document.querySelectorAll('#notes-content-input .cm-line'), (line) => line.textContent).join('\n'),
  );
}

async function shoot(browser, name) {
  await screenshot(browser, `${name}-light`);
  await browser.execute(() => document.documentElement.classList.add('dark'));
  await screenshot(browser, `${name}-dark`);
  await browser.execute(() => document.documentElement.classList.remove('dark'));
}

describe('the colour picker, quick notes and clipboard history', () => {
  after(() => {
    for (const owner of owners) owner.kill();
  });

  it('work from their store cards and keep their data across a restart', async () => {
    const home = makeHome('quick-tools');
    let app = await startApp({ home });
    try {
      const { browser } = app;
      for (const id of ['color-picker', 'quick-notes', 'clipboard-history']) await install(browser, id);

      // Colour: a typed HEX is committed, saved, and copied to the system clipboard.
      await open(browser, 'color-picker', 'app-color-picker');
      // Typed over the selected text: a cleared field that loses focus goes back to the colour in force.
      await byId(browser, 'color-hex-input').click();
      await browser.keys(['Control', 'a']);
      await browser.keys([...'ABCDEF', 'Enter']);
      await browser.waitUntil(async () => (await byId(browser, 'color-rgb-r').getValue()) === '171');
      await byId(browser, 'color-btn-save').click();
      await byId(browser, 'color-saved-abcdef').waitForExist();
      await byId(browser, 'color-btn-copy-rgb').click();
      await browser.waitUntil(async () => (await byId(browser, 'color-btn-copy-rgb').getText()) === 'Copied!');
      await browser.waitUntil(() => clipboardText() === 'rgb(171, 205, 239)', { timeoutMsg: 'the system clipboard does not hold the copy' });
      await shoot(browser, 'color-picker');

      // Notes: a note written and previewed as Markdown.
      await open(browser, 'quick-notes', 'app-quick-notes');
      await byId(browser, 'notes-btn-create-empty').click();
      await byId(browser, 'notes-title-input').clearValue();
      await byId(browser, 'notes-title-input').setValue('Plans');
      // Typed into the editor as keys, line breaks as the Enter key.
      await byId(browser, 'notes-content-input').addValue(`# Friday${Key.Enter}${Key.Enter}- **ship** the release`);
      await browser.waitUntil(async () => (await noteText(browser)) === '# Friday\n\n- **ship** the release');
      // The editor's own styles are added while it runs: the page's policy lets them in by its nonce.
      // Without them the text would sit at the editor's edge (no padding) instead of 0.75rem in.
      const [padding, rem] = await browser.execute(() => [
        getComputedStyle(document.getElementById('notes-content-input')).paddingTop,
        getComputedStyle(document.documentElement).fontSize,
      ]);
      assert.equal(parseFloat(padding), 0.75 * parseFloat(rem));
      await byId(browser, 'notes-btn-preview').click();
      await browser.$('#notes-preview h1').waitForExist();
      assert.equal(await browser.$('#notes-preview h1').getText(), 'Friday');
      assert.equal(await browser.$('#notes-preview li strong').getText(), 'ship');
      await shoot(browser, 'quick-notes-preview');
      await byId(browser, 'notes-btn-preview').click();
      await shoot(browser, 'quick-notes');

      // Clipboard: the window reads what another program put on the clipboard when the user comes
      // back to it (the timer's first read would come only 30 seconds after the view opens).
      await open(browser, 'clipboard-history', 'app-clipboard-history');
      setClipboard('copied elsewhere: https://example.org');
      await browser.waitUntil(() => clipboardText() === 'copied elsewhere: https://example.org', {
        timeoutMsg: 'the other program did not take the clipboard',
      });
      await browser.execute(() => window.dispatchEvent(new Event('focus')));
      await browser.$('.clip-text*=copied elsewhere').waitForExist({ timeoutMsg: 'coming back to the window recorded nothing' });
      assert.equal((await browser.$('app-clipboard-history app-tool-header p').getProperty('textContent')).trim(), '1 items');
      await shoot(browser, 'clipboard-history');
      // The window writes its storage to disk a moment after the page does: wait for all three before
      // stopping it.
      for (const stored of ['pellora-saved-colors', 'the release', 'copied elsewhere'])
        await waitForStoredKey(browser, home, stored);
    } finally {
      await app.stop();
    }

    app = await startApp({ home });
    try {
      const { browser } = app;
      await browser.url('pellora://app/tools/color');
      await byId(browser, 'color-saved-abcdef').waitForExist();
      await browser.url('pellora://app/tools/notes');
      await browser.$('button*=Plans').waitForExist();
      await browser.waitUntil(async () => (await noteText(browser)) === '# Friday\n\n- **ship** the release');
      await browser.url('pellora://app/tools/clipboard');
      await browser.$('.clip-text*=copied elsewhere').waitForExist();
      for (const id of ['color-picker', 'quick-notes', 'clipboard-history']) assert.ok(await byId(browser, `nav-tool-${id}`).isExisting());
    } finally {
      await app.stop();
    }
  });
});
