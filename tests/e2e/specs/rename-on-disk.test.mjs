// Batch rename on real files in the real window: a folder of a thousand photos chosen through the
// shell's dialog (named by the test hook, since WebDriver cannot answer native dialogs), a conflict
// flagged before anything happens, the whole folder renamed in one go, and the batch undone after the
// application was closed and started again.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { byId, makeHome, startApp, writeFile } from '../support/app.mjs';
import { fill, lightAndDark, openFromStore, textOf } from '../support/tools.mjs';
import { waitFor, waitForToast } from '../support/window.mjs';

const COUNT = 1000;
const photo = (i) => `IMG_${String(i).padStart(4, '0')}.jpg`;

describe('batch rename on disk', () => {
  it('renames a folder of a thousand photos in one go and undoes it after a restart', async () => {
    let photos;
    const home = makeHome('rename-disk', (home) => {
      photos = path.join(home, 'Pictures', 'Holiday');
      for (let i = 1; i <= COUNT; i++) writeFile(path.join(photos, photo(i)), `photo ${i}`);
      // A hidden file the folder listing leaves out, but whose name a new name must not take.
      writeFile(path.join(photos, '.0001.jpg'), 'hidden');
    });
    const names = () => readdirSync(photos).sort();
    const before = names();
    const env = {
      PELLORA_TEST_PICK_FOLDER: photos,
      PELLORA_TEST_PICK_FILES: ['Holiday 0001.jpg', 'Holiday 0002.jpg'].map((n) => path.join(photos, n)).join('\n'),
    };

    let app = await startApp({ home, env });
    try {
      const { browser } = app;
      await openFromStore(browser, 'batch-rename', 'app-batch-rename');
      await byId(browser, 'rename-btn-choose-folder').click();
      await waitFor(browser, () => textOf(browser, '#rename-source-count'), (t) => t === `${COUNT} files`, 'the folder was not listed');
      assert.equal(await textOf(browser, '#rename-source-folder'), photos);

      // "IMG_0001.jpg" would become ".0001.jpg", which the hidden file holds.
      await fill(browser, 'rename-find', 'IMG_');
      await fill(browser, 'rename-replace', '.');
      await waitFor(browser, () => textOf(browser, '#rename-problems'), (t) => t === '1 conflict', 'the conflict was not flagged');
      assert.equal(await byId(browser, 'rename-btn-apply').isEnabled(), false);
      assert.match(await textOf(browser, '#rename-preview li[data-problem]'), /\.0001\.jpg exists already/);

      await byId(browser, 'rename-mode-numbering').click();
      await fill(browser, 'rename-template', 'Holiday {num}');
      await fill(browser, 'rename-padding', '4');
      await waitFor(browser, () => textOf(browser, '#rename-btn-apply'), (t) => t === `Rename ${COUNT} files`, 'the button did not offer the batch');
      assert.equal(await textOf(browser, '#rename-more'), `and ${COUNT - 500} more`);
      await lightAndDark(browser, 'rename-disk-preview');
      await byId(browser, 'rename-btn-apply').click();
      await waitForToast(browser, `${COUNT} files renamed`);

      const renamed = names();
      assert.equal(renamed.length, COUNT + 1);
      assert.equal(renamed.filter((n) => n.startsWith('IMG_')).length, 0);
      assert.equal(readFileSync(path.join(photos, 'Holiday 0042.jpg'), 'utf8'), 'photo 42');
      assert.equal(readFileSync(path.join(photos, '.0001.jpg'), 'utf8'), 'hidden');
      // The list now holds the new names; nothing changes again with a template that gives them.
      await fill(browser, 'rename-template', '{name}');
      await byId(browser, 'rename-no-change').waitForExist({ timeoutMsg: 'the list was not read again' });
      await byId(browser, 'rename-btn-undo').waitForExist();

      // Chosen files: only those are listed.
      await byId(browser, 'rename-btn-choose-files').click();
      await waitFor(browser, () => textOf(browser, '#rename-source-count'), (t) => t === '2 files', 'the chosen files were not listed');
    } finally {
      await app.stop();
    }

    // A new start of the application: the last batch is undone from the journal.
    app = await startApp({ home, env });
    try {
      const { browser } = app;
      await browser.url('pellora://app/tools/rename');
      await byId(browser, 'rename-btn-undo').waitForExist({ timeoutMsg: 'no undo after the restart' });
      await byId(browser, 'rename-btn-undo').click();
      await waitForToast(browser, `${COUNT} files have their old names again`);
      assert.deepEqual(names(), before);
      assert.equal(readFileSync(path.join(photos, photo(42)), 'utf8'), 'photo 42');
      await browser.waitUntil(async () => !(await byId(browser, 'rename-btn-undo').isExisting()), {
        timeoutMsg: 'the undo button stayed after the undo',
      });
    } finally {
      await app.stop();
    }
  });
});
