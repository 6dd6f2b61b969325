// The QR Code tool in the real window: installed from the store and opened from the sidebar and by its
// route; the PNG the window draws is read back by zbarimg, copied to the clipboard, and read again by
// the Read QR tab from a dropped file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp } from '../support/app.mjs';

/** The bytes of the QR code image on screen. */
async function shownPng(browser) {
  const src = await byId(browser, 'qr-image').getAttribute('src');
  assert.match(src, /^data:image\/png;base64,/);
  return Buffer.from(src.slice(src.indexOf(',') + 1), 'base64');
}

/**
 * The text zbarimg reads from a PNG file, in its own character-set handling: a code's bytes beyond ASCII
 * read right only when the code says they are UTF-8 (its ECI header); without it zbarimg guesses.
 */
function zbarRead(file) {
  return execFileSync('zbarimg', ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', file], { encoding: 'utf8' }).replace(
    /\n$/,
    '',
  );
}

/**
 * Drops the bytes of `file` on the Read QR tab's drop area, as dragging it from a file manager would.
 * (The native file chooser cannot be driven through WebDriver.)
 */
async function drop(browser, file) {
  const base64 = readFileSync(file).toString('base64');
  await browser.execute(
    (base64, name) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], name, { type: 'image/png' }));
      const area = document.getElementById('qr-read-drop');
      area.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      area.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    },
    base64,
    path.basename(file),
  );
}

/** Fills fields as typing would (an input event each), without sending every key over the wire. */
async function fill(browser, fields) {
  // A tab's fields appear a moment after its tab is chosen.
  await browser.waitUntil(() => browser.execute((ids) => ids.every((id) => document.getElementById(id)), Object.keys(fields)), {
    timeoutMsg: `fields ${Object.keys(fields).join(', ')} did not appear`,
  });
  await browser.execute((fields) => {
    for (const [id, value] of Object.entries(fields)) {
      const input = document.getElementById(id);
      input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }, fields);
}

/** Fills the fields, presses "Generate QR" and waits for a new image; returns its PNG file. */
async function generate(browser, fields, file) {
  await fill(browser, fields);
  const before = await browser.execute(() => document.querySelector('#qr-image')?.getAttribute('src') ?? '');
  await byId(browser, 'qr-btn-generate').click();
  await browser.waitUntil(
    () => browser.execute((before) => (document.querySelector('#qr-image')?.getAttribute('src') ?? before) !== before, before),
    { timeoutMsg: 'no new QR code was drawn' },
  );
  writeFileSync(file, await shownPng(browser));
  return file;
}

describe('the QR Code tool', () => {
  it('is installed from its store card, makes codes that zbarimg reads, copies and reads them back', async () => {
    const home = makeHome('qr');
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await byId(browser, 'nav-store').click();
      await byId(browser, 'store-install-qr-code').click();
      await byId(browser, 'nav-tool-qr-code').waitForExist();
      await byId(browser, 'nav-tool-qr-code').click();
      await browser.$('app-qr-tools').waitForExist();
      assert.equal(await browser.getUrl(), 'pellora://app/tools/qr');

      const url = 'https://example.org/pellora?id=1234567890&name=Grüße';
      const file = await generate(browser, { 'qr-text-input': `  ${url}  ` }, path.join(home, 'text.png'));
      assert.equal(zbarRead(file), url);
      // A short text, where a guess of the character set goes wrong most ("caf矇").
      assert.equal(zbarRead(await generate(browser, { 'qr-text-input': 'café' }, path.join(home, 'cafe.png'))), 'café');
      await generate(browser, { 'qr-text-input': url }, file);
      assert.deepEqual(
        await browser.execute(() => {
          const img = document.querySelector('#qr-image');
          return [img.naturalWidth, img.naturalHeight];
        }),
        [256, 256],
      );
      await screenshot(browser, 'qr-light');

      // "Copy" puts the PNG itself on the clipboard.
      await byId(browser, 'qr-btn-copy').click();
      await browser.$('.p-toast-message*=QR code image copied').waitForDisplayed();
      const copied = await browser.executeAsync((done) => {
        navigator.clipboard
          .read()
          .then(async (items) => {
            const item = items.find((i) => i.types.includes('image/png'));
            if (!item) return done({ types: items.flatMap((i) => i.types) });
            const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
            done({ size: bytes.length, signature: Array.from(bytes.slice(1, 4)) });
          })
          .catch((e) => done({ error: String(e) }));
      });
      assert.deepEqual(copied.signature, [0x50, 0x4e, 0x47], JSON.stringify(copied));

      // A Wi-Fi network whose name and password hold the reserved characters.
      await byId(browser, 'qr-tab-wifi').click();
      const wifi = await generate(browser, { 'qr-wifi-ssid': 'Café;Bar', 'qr-wifi-pass': 'p:a,s"s\\' }, path.join(home, 'wifi.png'));
      assert.equal(zbarRead(wifi), 'WIFI:T:WPA;S:Café\\;Bar;P:p\\:a\\,s\\"s\\\\;;');

      // A version-40 code (2331 bytes) is drawn at exactly 256 pixels too.
      await byId(browser, 'qr-tab-generate').click();
      const big = await generate(browser, { 'qr-text-input': 'y'.repeat(2331) }, path.join(home, 'v40.png'));
      assert.deepEqual([readFileSync(big).readUInt32BE(16), readFileSync(big).readUInt32BE(20)], [256, 256]);

      // Read QR from a dropped file, and from a file that is no image.
      await browser.execute(() => document.documentElement.classList.add('dark'));
      await screenshot(browser, 'qr-dark');
      await byId(browser, 'qr-tab-read').click();
      await drop(browser, file);
      await byId(browser, 'qr-read-result').waitForExist();
      assert.equal(await byId(browser, 'qr-read-result').getText(), url);
      await screenshot(browser, 'qr-read-dark');
      await browser.execute(() => document.documentElement.classList.remove('dark'));

      const notImage = path.join(home, 'notes.png');
      writeFileSync(notImage, 'this is not an image');
      await drop(browser, notImage);
      await byId(browser, 'qr-read-none').waitForExist();
      assert.match(await byId(browser, 'qr-read-none').getText(), /No QR code found in this image/);

      // The route works on its own, and a payload over the limit says so.
      await browser.url('pellora://app/tools/qr');
      await byId(browser, 'qr-text-input').waitForExist();
      await fill(browser, { 'qr-text-input': 'x'.repeat(2400) });
      await byId(browser, 'qr-btn-generate').click();
      await byId(browser, 'qr-too-long').waitForExist();
      assert.match(await byId(browser, 'qr-too-long').getText(), /2400 bytes; a QR code holds at most 2331 bytes/);
    } finally {
      await app.stop();
    }
  });
});
