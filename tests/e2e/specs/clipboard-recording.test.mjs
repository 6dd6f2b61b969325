// The clipboard history records each copy made while Pellora runs, as it is made: the shell watches the
// clipboard and hands every new text to the page. Copies come from real X11 programs: xclip offering
// only the plain X11 text target (UTF8_STRING, as xterm does), and a small GTK program holding the
// clipboard with several targets, one of them the hint password managers add to a secret copy.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { after, describe, it } from 'node:test';

import { byId, makeHome, startApp } from '../support/app.mjs';
import { lightAndDark, openFromStore } from '../support/tools.mjs';
import { waitFor } from '../support/window.mjs';

const owners = new Set();

function track(owner) {
  owners.add(owner);
  owner.once('exit', () => owners.delete(owner));
  return owner;
}

/** What the clipboard holds in `target`, read by xclip; undefined when nothing answers. */
function clipboardIn(target) {
  try {
    return execFileSync('xclip', ['-o', '-selection', 'clipboard', '-t', target], {
      encoding: 'utf8',
      timeout: 5000,
      stdio: ['ignore', 'pipe', 'ignore'],
    });
  } catch {
    return undefined;
  }
}

/** Puts `text` on the clipboard as xclip offers it: the UTF8_STRING target alone, no MIME type. */
async function copyWithXclip(text) {
  const owner = track(spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', 'UTF8_STRING', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] }));
  owner.stdin.end(text);
  const end = Date.now() + 10_000;
  while (clipboardIn('UTF8_STRING') !== text) {
    if (Date.now() > end) throw new Error(`xclip did not take the clipboard for ${text}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

/** Holds the clipboard with the GTK helper; resolves once it owns it. */
async function copyWithOwner(text, ...options) {
  const owner = track(spawn(process.env.PELLORA_E2E_CLIPBOARD_OWNER, [...options, text], { stdio: ['ignore', 'pipe', 'inherit'] }));
  let said = '';
  owner.stdout.on('data', (chunk) => (said += chunk));
  while (!said.includes('owned')) await Promise.race([once(owner.stdout, 'data'), once(owner, 'exit').then(() => { throw new Error('the helper ended'); })]);
}

const storedTexts = (browser) =>
  browser.execute(() => JSON.parse(localStorage.getItem('pellora_clipboard_history') ?? '[]').map((i) => i.text));

describe('the clipboard history', () => {
  after(() => {
    for (const owner of owners) owner.kill();
  });

  it('records each copy as it is made, plain X11 text too, and leaves out secret copies', async () => {
    const app = await startApp({ home: makeHome('clipboard-recording') });
    try {
      const { browser } = app;
      await openFromStore(browser, 'clipboard-history', 'app-clipboard-history');
      // Away from the view: no poll runs, and the window is not focused again in between.
      await byId(browser, 'nav-profiles').click();
      await browser.$('app-home').waitForExist();

      // Three copies within far less than one poll interval (30 seconds), each recorded as it is made.
      const copies = ['plain X11 text: café', 'from a desktop program', 'third copy'];
      await copyWithXclip(copies[0]);
      await waitFor(browser, () => storedTexts(browser), (t) => t.includes(copies[0]), 'the UTF8_STRING copy was not recorded');
      await copyWithOwner(copies[1]);
      await waitFor(browser, () => storedTexts(browser), (t) => t.includes(copies[1]), 'the second copy was not recorded');
      await copyWithXclip(copies[2]);
      await waitFor(browser, () => storedTexts(browser), (t) => t.includes(copies[2]), 'the third copy was not recorded');
      assert.deepEqual(await storedTexts(browser), [...copies].reverse());

      // A password manager's copy: the text with the secret hint. The view says once that such copies
      // are left out; the next ordinary copy is recorded as usual.
      await byId(browser, 'nav-tool-clipboard-history').click();
      await browser.$('app-clipboard-history').waitForExist();
      await copyWithOwner('hunter2-secret', '--secret');
      await byId(browser, 'clip-secret-note').waitForExist({ timeoutMsg: 'the view did not say that a secret copy was left out' });
      await copyWithXclip('after the secret');
      await waitFor(browser, () => storedTexts(browser), (t) => t.includes('after the secret'), 'the copy after the secret was not recorded');
      assert.ok(!(await storedTexts(browser)).includes('hunter2-secret'));
      assert.equal((await browser.$$('#clip-secret-note')).length, 1);
      await lightAndDark(browser, 'clipboard-recording');

    } finally {
      await app.stop();
    }
  });
});
