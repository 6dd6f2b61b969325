// The image and PDF tools in the real window: images drawn and encoded by the web view's own drawing
// surface, PDFs written and read back by the system's PDF tools, and every file saved through the
// shell's download handling into a folder the suite names.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp } from '../support/app.mjs';
import { closeToasts, typeInto, waitForToast } from '../support/window.mjs';

describe('the image and PDF tools', () => {
  let app;
  let saved;
  let opened;
  before(async () => {
    const home = makeHome('file-tools', (home) => mkdirSync(path.join(home, 'saved')));
    saved = path.join(home, 'saved');
    // Where the shell writes the folders it would have shown, instead of starting a file manager.
    opened = path.join(home, 'opened-links');
    app = await startApp({ home, env: { PELLORA_TEST_DOWNLOAD_DIR: saved, PELLORA_TEST_OPENED_LINKS: opened } });
  });
  after(async () => app?.stop());

  // Hands the page's file input files made in the page: an image drawn on a surface of the given size,
  // or bytes given as base64.
  async function choose(inputId, files) {
    await app.browser.executeAsync(
      async (inputId, files, done) => {
        const made = [];
        for (const f of files) {
          let blob;
          if (f.base64) {
            blob = new Blob([Uint8Array.from(atob(f.base64), (c) => c.charCodeAt(0))], { type: f.type });
          } else {
            const canvas = document.createElement('canvas');
            canvas.width = f.width;
            canvas.height = f.height;
            const context = canvas.getContext('2d');
            context.fillStyle = '#3b82f6';
            context.fillRect(0, 0, f.width, f.height);
            context.fillStyle = '#f59e0b';
            context.fillRect(0, 0, f.width / 2, f.height / 2);
            blob = await new Promise((resolve) => canvas.toBlob(resolve, f.type, 0.9));
          }
          made.push(new File([blob], f.name, { type: f.type }));
        }
        const transfer = new DataTransfer();
        for (const file of made) transfer.items.add(file);
        const input = document.getElementById(inputId);
        input.files = transfer.files;
        input.dispatchEvent(new Event('change'));
        done();
      },
      inputId,
      files,
    );
  }

  // Waits until the shell has written `name` whole (WebKit writes to a temporary name, then renames).
  async function savedFile(name) {
    const file = path.join(saved, name);
    await app.browser.waitUntil(() => existsSync(file) && statSync(file).size > 0, {
      timeout: 20000,
      timeoutMsg: `${name} was not saved`,
    });
    return readFileSync(file);
  }

  async function click(id) {
    const button = byId(app.browser, id);
    await button.waitForClickable();
    await button.click();
  }

  const textOf = (id) => app.browser.execute((id) => document.getElementById(id)?.textContent.trim() ?? null, id);

  // Waits until the element's text passes `check`; on a timeout, says what the element and the toasts showed.
  async function waitForText(id, check) {
    try {
      await app.browser.waitUntil(async () => {
        const text = await textOf(id);
        return text !== null && check(text);
      }, { timeout: 20000 });
    } catch {
      const toasts = await app.browser.execute(() => [...document.querySelectorAll('.p-toast-message')].map((m) => m.textContent));
      throw new Error(`#${id} shows ${JSON.stringify(await textOf(id))}; toasts: ${JSON.stringify(toasts)}`);
    }
    return textOf(id);
  }

  // Waits until the status strip says `expected` (it keeps the last run's words until a new run ends).
  const waitForStatus = (expected) => waitForText('pdf-status', (text) => text === expected);

  it('resizes, converts and compresses on the drawing surface; each file is what its name says', async () => {
    const { browser } = app;
    await browser.url('pellora://app/tools/image');
    await byId(browser, 'image-drop-area').waitForDisplayed();
    await screenshot(browser, 'image-tools-empty');
    await choose('image-file-input', [{ name: 'photo.png', type: 'image/png', width: 1200, height: 800 }]);
    await byId(browser, 'image-preview').waitForDisplayed();

    await typeInto(browser, 'image-resize-width', '600');
    assert.equal(await byId(browser, 'image-resize-height').getValue(), '400');
    await click('image-btn-process');
    await click('image-btn-download');
    const png = await savedFile('processed.png');
    assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [600, 400]);
    // The save is confirmed, and its folder shown on request.
    await waitForToast(browser, 'Saved processed.png');
    await screenshot(browser, 'image-tools-resized');
    await browser.$('button.toast-action=Show in folder').click();
    await browser.waitUntil(() => existsSync(opened) && readFileSync(opened, 'utf8').includes(`file://${saved}\n`), {
      timeoutMsg: 'the folder of the saved file was not shown',
    });
    await closeToasts(browser);

    await click('image-tab-convert');
    for (const [format, name, magic] of [
      ['jpeg', 'processed.jpg', (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff],
      ['webp', 'processed.webp', (b) => b.subarray(0, 4).toString() === 'RIFF' && b.subarray(8, 12).toString() === 'WEBP'],
    ]) {
      await click(`image-format-${format}`);
      await click('image-btn-process');
      await waitForText('image-result-info', (text) => text.startsWith(format === 'jpeg' ? 'JPEG' : 'WebP'));
      await click('image-btn-download');
      assert.ok(magic(await savedFile(name)), `${name} holds the bytes of its type`);
    }

    await click('image-tab-compress');
    await browser.execute(() => document.documentElement.classList.add('dark'));
    await screenshot(browser, 'image-tools-dark');
    await browser.execute(() => document.documentElement.classList.remove('dark'));
  });

  it('refuses an image above 8,000 pixels a side with a message', async () => {
    const { browser } = app;
    await choose('image-file-input', [{ name: 'wide.png', type: 'image/png', width: 8001, height: 4 }]);
    await browser.$('.p-toast*=wide.png is 8,001 x 4 pixels').waitForDisplayed();
    assert.match(await textOf('image-info'), /photo\.png/);
  });

  it('writes PDFs that the system tools read, and merges and splits them', async () => {
    const { browser } = app;
    await browser.url('pellora://app/tools/pdf');
    await click('pdf-mode-text-to-pdf');
    await typeInto(browser, 'pdf-text-title', 'E2E notes');
    // Typed keys would turn the line feeds into Enter presses; the text goes in whole, as a paste does.
    await browser.execute((text) => {
      const area = document.getElementById('pdf-text-content');
      area.value = text;
      area.dispatchEvent(new Event('input'));
    }, Array.from({ length: 60 }, (_, i) => `Line ${i + 1}`).join('\n'));
    await click('pdf-btn-generate-text');
    await waitForStatus('PDF generated successfully!');
    const notes = await savedFile('E2E_notes.pdf');
    const info = execFileSync('pdfinfo', [path.join(saved, 'E2E_notes.pdf')], { encoding: 'utf8' });
    assert.match(info, /^Title:\s+E2E notes$/m);
    assert.match(info, /^Pages:\s+2$/m);
    assert.match(info, /^Page size:\s+595 x 842 pts \(A4\)$/m);
    execFileSync('pdftoppm', ['-r', '20', '-png', '-f', '2', '-l', '2', path.join(saved, 'E2E_notes.pdf'), path.join(saved, 'page')]);
    assert.ok(readFileSync(path.join(saved, 'page-2.png')).length > 0);
    const text = execFileSync('pdftotext', ['-f', '2', '-l', '2', path.join(saved, 'E2E_notes.pdf'), '-'], { encoding: 'utf8' });
    assert.deepEqual(text.trim().split(/\s*\n\s*/), Array.from({ length: 11 }, (_, i) => `Line ${i + 50}`));

    await click('pdf-mode-images-to-pdf');
    await choose('pdf-image-input', [
      { name: 'wide.png', type: 'image/png', width: 100, height: 50 },
      { name: 'tall.webp', type: 'image/webp', width: 30, height: 60 },
    ]);
    await browser.waitUntil(async () => (await browser.$$('#pdf-image-list li')).length === 2);
    await screenshot(browser, 'pdf-tools-images');
    await click('pdf-btn-generate-images');
    await waitForStatus('PDF generated successfully!');
    const images = await savedFile('images-output.pdf');
    assert.match(execFileSync('pdfinfo', [path.join(saved, 'images-output.pdf')], { encoding: 'utf8' }), /^Pages:\s+2$/m);

    await click('pdf-mode-merge-pdf');
    await choose('pdf-merge-input', [
      { name: 'E2E_notes.pdf', type: 'application/pdf', base64: notes.toString('base64') },
      { name: 'images-output.pdf', type: 'application/pdf', base64: images.toString('base64') },
    ]);
    await browser.waitUntil(async () => (await browser.$$('#pdf-merge-list li')).length === 2);
    await click('pdf-merge-up-1');
    await click('pdf-btn-merge');
    await waitForStatus('Merged 4 pages');
    const merged = await savedFile('merged.pdf');
    // The image pages come first now: page 1 has no text, page 3 starts the notes.
    const mergedPath = path.join(saved, 'merged.pdf');
    assert.match(execFileSync('pdfinfo', [mergedPath], { encoding: 'utf8' }), /^Pages:\s+4$/m);
    assert.equal(execFileSync('pdftotext', ['-f', '1', '-l', '1', mergedPath, '-'], { encoding: 'utf8' }).trim(), '');
    assert.match(execFileSync('pdftotext', ['-f', '3', '-l', '3', mergedPath, '-'], { encoding: 'utf8' }), /^Line 1$/m);

    await click('pdf-mode-split-pdf');
    await choose('pdf-split-input', [{ name: 'merged.pdf', type: 'application/pdf', base64: merged.toString('base64') }]);
    await byId(browser, 'pdf-split-ranges').waitForDisplayed();
    await typeInto(browser, 'pdf-split-ranges', '7');
    assert.equal(await byId(browser, 'pdf-split-problem').getText(), '"7" goes past the last page; the document has 4 pages');
    await typeInto(browser, 'pdf-split-ranges', '3-4,1');
    await click('pdf-btn-split');
    await waitForStatus('Split into 2 files');
    await savedFile('merged-pages.zip');
    const listing = execFileSync('python3', ['-c', 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; print(*z.namelist())', path.join(saved, 'merged-pages.zip')], { encoding: 'utf8' });
    assert.equal(listing.trim(), 'merged-3-4.pdf merged-1.pdf');
    await browser.execute(() => document.documentElement.classList.add('dark'));
    await screenshot(browser, 'pdf-tools-split-dark');
    await browser.execute(() => document.documentElement.classList.remove('dark'));

    await click('pdf-mode-pdf-info');
    await choose('pdf-info-input', [{ name: 'merged.pdf', type: 'application/pdf', base64: merged.toString('base64') }]);
    await byId(browser, 'pdf-info-pages').waitForDisplayed();
    assert.equal(await byId(browser, 'pdf-info-pages').getText(), '4');
    await screenshot(browser, 'pdf-tools-info');
  });

  it('shows why a file could not be saved', async () => {
    const { browser } = app;
    rmSync(path.join(saved, 'merged.pdf'), { force: true });
    await closeToasts(browser);
    chmodSync(saved, 0o555);
    try {
      await click('pdf-mode-merge-pdf');
      await click('pdf-btn-merge');
      await browser.$('.p-toast*=Could Not Save File').waitForDisplayed({ timeout: 20000 });
      const toasts = await browser.execute(() => [...document.querySelectorAll('.p-toast-message')].map((m) => m.textContent));
      assert.match(toasts.find((t) => t.includes('Could Not Save File')), /Could not save .*merged\.pdf: /);
      // A save that failed is never said to be saved.
      assert.equal(toasts.some((t) => t.includes('Saved merged.pdf')), false);
    } finally {
      chmodSync(saved, 0o755);
    }
  });
});
