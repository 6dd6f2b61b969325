// The password generator and batch rename in the real window: each reached from its store card and
// by its route, producing results from the real random source and copying them to the clipboard.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, startApp } from '../support/app.mjs';
import { fill, lightAndDark, openFromStore, textOf } from '../support/tools.mjs';

// What the page reads back from the system clipboard.
const clipboardText = (browser) =>
  browser.executeAsync((done) => navigator.clipboard.readText().then(done, (e) => done(`refused: ${e}`)));

describe('the password generator and batch rename', () => {
  let app;
  before(async () => {
    app = await startApp({ home: makeHome('password-rename') });
  });
  after(async () => app?.stop());

  it('generates passwords and passphrases, judges them by entropy and copies them', async () => {
    const { browser } = app;
    await openFromStore(browser, 'password-gen', 'app-password-gen');
    assert.equal(await browser.getUrl(), 'pellora://app/tools/password');
    const first = await textOf(browser, '#password-output');
    assert.match(first, /^\S{16}$/);
    assert.equal(await textOf(browser, '#password-strength'), 'Strong · 103 bits');

    await byId(browser, 'password-btn-copy').click();
    await browser.waitUntil(async () => (await byId(browser, 'password-btn-copy').getAttribute('aria-label')) === 'Copied!');
    assert.equal(await clipboardText(browser), first);
    await lightAndDark(browser, 'password-random');

    await byId(browser, 'password-tab-passphrase').click();
    await browser.waitUntil(async () => /^([A-Z][a-z]+-){4}\d{1,2}$/.test(await textOf(browser, '#password-output')));
    assert.equal(await textOf(browser, '#password-strength'), 'Weak · 32 bits');
    assert.equal(await byId(browser, 'password-btn-copy').getAttribute('aria-label'), 'Copy');
    await lightAndDark(browser, 'password-passphrase');

    await browser.url('pellora://app/tools/password');
    await byId(browser, 'password-output').waitForExist();
    assert.notEqual(await textOf(browser, '#password-output'), first);
  });

  it('previews new names for the sample and copies them', async () => {
    const { browser } = app;
    await openFromStore(browser, 'batch-rename', 'app-batch-rename');
    await byId(browser, 'rename-btn-sample').click();
    await byId(browser, 'rename-mode-numbering').click();
    await browser.$('#rename-preview li:nth-child(6)').waitForExist();
    assert.equal(await textOf(browser, 'app-batch-rename h2'), 'Preview (6 changed)');
    await lightAndDark(browser, 'rename-numbering');

    await byId(browser, 'rename-btn-copy').click();
    await browser.waitUntil(async () => (await clipboardText(browser)).startsWith('IMG_2024_vacation_01_01.jpg\n'));
    assert.equal(
      await clipboardText(browser),
      [
        'IMG_2024_vacation_01_01.jpg',
        'IMG_2024_vacation_02_02.jpg',
        'photo_summer_beach_03.png',
        'document final v2_04.pdf',
        'Screenshot 2024-03-15_05.png',
        'my-resume-2024_06.docx',
      ].join('\n'),
    );

    await browser.url('pellora://app/tools/rename');
    await byId(browser, 'rename-input').waitForExist();
    await fill(browser, 'rename-input', '.bashrc\n  notes.txt  \n\n');
    await byId(browser, 'rename-mode-prefix-suffix').click();
    await fill(browser, 'rename-prefix', 'x-');
    // Each row's old and new name as read (the changed part of a name is marked in an element of its own).
    const rows = () =>
      browser.execute(() =>
        [...document.querySelectorAll('#rename-preview li')].map((li) =>
          ['.rename-old', '.rename-new'].map((part) => li.querySelector(part).textContent.trim()).join(' '),
        ),
      );
    await browser.waitUntil(async () => (await rows()).join(' ') === '.bashrc x-.bashrc notes.txt x-notes.txt', {
      timeoutMsg: 'the preview did not show the prefixed names',
    });
    await lightAndDark(browser, 'rename-prefix');
  });
});
