// Compress PDF in the real window: a PDF of two large photos (drawn and encoded by the web view itself,
// written by the PDF tools' own Images to PDF) made smaller by re-encoding its images in the drawing
// surface's worker, and the result read back by the system's PDF tools (pdfinfo, pdfimages, pdftoppm).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp } from '../support/app.mjs';
import { waitFor } from '../support/window.mjs';

/** The mean colour of a page as pdftoppm draws it, at 10 pixels per inch. */
function meanColour(pdf, page, out) {
  execFileSync('pdftoppm', ['-r', '10', '-f', String(page), '-l', String(page), '-singlefile', pdf, out]);
  const ppm = readFileSync(`${out}.ppm`);
  // "P6\n<w> <h>\n255\n" then the samples.
  const header = ppm.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const samples = ppm.subarray(header[0].length);
  const sum = [0, 0, 0];
  for (let i = 0; i < samples.length; i += 3) for (let c = 0; c < 3; c++) sum[c] += samples[i + c];
  return sum.map((s) => s / (samples.length / 3));
}

describe('Compress PDF', () => {
  it('makes a PDF of photos smaller that the system tools still read and draw alike', async () => {
    const home = makeHome('pdf-compress', (home) => mkdirSync(path.join(home, 'saved')));
    const saved = path.join(home, 'saved');
    const app = await startApp({ home, env: { PELLORA_TEST_DOWNLOAD_DIR: saved } });
    const savedFile = async (name) => {
      const file = path.join(saved, name);
      await app.browser.waitUntil(() => existsSync(file) && statSync(file).size > 0, { timeoutMsg: `${name} was not saved` });
      return file;
    };
    try {
      const { browser } = app;
      await browser.url('pellora://app/tools/pdf');
      await byId(browser, 'pdf-mode-images-to-pdf').waitForClickable();
      // Two photo-like JPEGs of 3000 × 2000 (smooth colour with grain, as a camera makes), at quality 95.
      await browser.executeAsync(async (done) => {
        const files = [];
        for (const [n, hue] of [[1, 20], [2, 200]]) {
          const canvas = document.createElement('canvas');
          canvas.width = 3000;
          canvas.height = 2000;
          const context = canvas.getContext('2d');
          const gradient = context.createLinearGradient(0, 0, 3000, 2000);
          gradient.addColorStop(0, `hsl(${hue}, 70%, 55%)`);
          gradient.addColorStop(1, `hsl(${hue + 60}, 60%, 30%)`);
          context.fillStyle = gradient;
          context.fillRect(0, 0, 3000, 2000);
          const image = context.getImageData(0, 0, 3000, 2000);
          let seed = n;
          for (let i = 0; i < image.data.length; i += 4) {
            seed = (seed * 1103515245 + 12345) & 0x7fffffff;
            const grain = (seed % 41) - 20;
            for (let c = 0; c < 3; c++) image.data[i + c] += grain;
          }
          context.putImageData(image, 0, 0);
          const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.95));
          files.push(new File([blob], `photo-${n}.jpg`, { type: 'image/jpeg' }));
        }
        const transfer = new DataTransfer();
        for (const file of files) transfer.items.add(file);
        const input = document.getElementById('pdf-image-input');
        input.files = transfer.files;
        input.dispatchEvent(new Event('change'));
        done();
      });
      await browser.waitUntil(async () => (await browser.$$('#pdf-image-list li')).length === 2, { timeoutMsg: 'the photos were not added' });
      await byId(browser, 'pdf-btn-generate-images').click();
      const original = await savedFile('images-output.pdf');
      const before = statSync(original).size;

      // The images are re-encoded in a worker with a drawing surface of its own.
      assert.equal(await browser.execute(() => typeof OffscreenCanvas), 'function');
      await byId(browser, 'pdf-mode-compress-pdf').click();
      await browser.executeAsync((base64, done) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], 'album.pdf', { type: 'application/pdf' }));
        const input = document.getElementById('pdf-compress-input');
        input.files = transfer.files;
        input.dispatchEvent(new Event('change'));
        done();
      }, readFileSync(original).toString('base64'));
      await byId(browser, 'pdf-btn-compress').waitForClickable({ timeoutMsg: 'the PDF was not opened for compressing' });
      await byId(browser, 'pdf-btn-compress').click();
      const status = await waitFor(browser, () => browser.execute(() => document.getElementById('pdf-status')?.textContent.trim() ?? ''), (t) => /^Compressed|^Error|already/.test(t), 'the compression did not end');
      assert.match(status, /^Compressed .* \(\d+% smaller\)$/);
      assert.equal(await browser.execute(() => document.getElementById('pdf-compress-images').textContent.trim()), '2 of 2');
      await screenshot(browser, 'pdf-compress');

      const compressed = await savedFile('album-compressed.pdf');
      const after = statSync(compressed).size;
      assert.ok(after < before / 4, `${after} bytes is not a quarter of ${before}`);
      assert.match(execFileSync('pdfinfo', [compressed], { encoding: 'utf8' }), /^Pages:\s+2$/m);
      // Both images are JPEGs of at most 1600 pixels a side now.
      const images = execFileSync('pdfimages', ['-list', compressed], { encoding: 'utf8' }).trim().split('\n').slice(2);
      assert.deepEqual(images.map((line) => line.trim().split(/\s+/).slice(3, 5).concat(line.trim().split(/\s+/)[8])), [
        ['1600', '1067', 'jpeg'],
        ['1600', '1067', 'jpeg'],
      ]);
      // And the pages look as they did.
      for (const page of [1, 2]) {
        const was = meanColour(original, page, path.join(saved, `was-${page}`));
        const now = meanColour(compressed, page, path.join(saved, `now-${page}`));
        for (let c = 0; c < 3; c++) assert.ok(Math.abs(was[c] - now[c]) < 4, `page ${page}: ${was} against ${now}`);
      }
    } finally {
      await app.stop();
    }
  });
});
