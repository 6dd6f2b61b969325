// Two measures of the file tools in the real window, each beside its floor, timed in the page while
// WebDriver clicks. Run it through file_tools.sh.
//  1. Compress (quality 80) of a 4000 x 3000 JPEG: the click on Process to the result, and the output
//     size; the floor is the drawing surface alone (draw the decoded image, encode JPEG at 0.8).
//  2. Merge of two 100-page PDFs: the click on Merge to the saved file, and the longest time between two
//     frames meanwhile; the floor is `qpdf --empty --pages a.pdf b.pdf -- out.pdf`.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { giveToAppUser, makeHome, startApp } from '../tests/e2e/support/app.mjs';

const require = createRequire(import.meta.url);
const { PDFDocument, StandardFonts } = require('../ui/node_modules/pdf-lib');

const RUNS = 5;
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function textPdf(pages, label) {
  const document = await PDFDocument.create();
  const font = await document.embedFont(StandardFonts.Courier);
  for (let p = 0; p < pages; p++) {
    const page = document.addPage([595, 842]);
    for (let line = 0; line < 49; line++)
      page.drawText(`${label} page ${p + 1} line ${line + 1}: the quick brown fox jumps over the lazy dog`, {
        x: 72, y: 770 - 14 * line, size: 12, font,
      });
  }
  return Buffer.from(await document.save());
}

const home = makeHome('bench-files', (home) => mkdirSync(path.join(home, 'saved')));
const saved = path.join(home, 'saved');
giveToAppUser(saved);
const app = await startApp({ home, env: { PELLORA_TEST_DOWNLOAD_DIR: saved } });
const { browser } = app;

async function choose(inputId, files) {
  await browser.executeAsync(
    async (inputId, files, done) => {
      const transfer = new DataTransfer();
      for (const f of files) {
        let blob;
        if (f.again) {
          blob = window.__chosen[f.name];
        } else if (f.base64) {
          blob = new Blob([Uint8Array.from(atob(f.base64), (c) => c.charCodeAt(0))], { type: f.type });
        } else {
          // A photo-like picture: gradients with fine noise, which JPEG cannot throw away cheaply.
          const canvas = document.createElement('canvas');
          canvas.width = f.width;
          canvas.height = f.height;
          const context = canvas.getContext('2d');
          const gradient = context.createLinearGradient(0, 0, f.width, f.height);
          gradient.addColorStop(0, '#1e3a8a');
          gradient.addColorStop(0.5, '#f59e0b');
          gradient.addColorStop(1, '#065f46');
          context.fillStyle = gradient;
          context.fillRect(0, 0, f.width, f.height);
          const noise = context.getImageData(0, 0, f.width, f.height);
          let seed = 1;
          for (let i = 0; i < noise.data.length; i += 4) {
            seed = (seed * 1103515245 + 12345) & 0x7fffffff;
            const n = (seed % 41) - 20;
            noise.data[i] += n;
            noise.data[i + 1] += n;
            noise.data[i + 2] += n;
          }
          context.putImageData(noise, 0, 0);
          blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.92));
        }
        window.__chosen = { ...window.__chosen, [f.name]: blob };
        transfer.items.add(new File([blob], f.name, { type: f.type }));
      }
      const input = document.getElementById(inputId);
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
      done();
    },
    inputId,
    files,
  );
}

// Clicks the button `id` and resolves with the milliseconds until the work it started is done, and the
// longest gap between two animation frames meanwhile (how well the window kept answering). Done is when
// `readySelector` matches, or without one, when the button (disabled while the view works) is enabled
// again.
async function timedClick(id, readySelector) {
  await browser.execute((id, readySelector) => {
    const button = document.getElementById(id);
    const timing = (window.__timing = { done: false });
    let started = false;
    let longest = 0;
    let last = performance.now();
    const frame = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (!timing.done) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const start = performance.now();
    const finish = () => {
      timing.observer.disconnect();
      Object.assign(timing, {
        done: true,
        ms: performance.now() - start,
        longestFrameGap: Math.max(longest, performance.now() - last),
      });
    };
    // Held from the page, or the collector may take the observer before the work is done.
    timing.observer = new MutationObserver(() => {
      if (readySelector) {
        if (document.querySelector(readySelector)) finish();
      } else if (button.disabled) {
        started = true;
      } else if (started) {
        finish();
      }
    });
    timing.observer.observe(document.body, { attributes: true, childList: true, subtree: true });
    button.click();
  }, id, readySelector ?? null);
  await browser
    .waitUntil(() => browser.execute(() => window.__timing.done), { timeout: 60000, interval: 100 })
    .catch(async (e) => {
      const toasts = await browser.execute(() =>
        [...document.querySelectorAll('.p-toast-message')].map((m) => m.textContent.trim()),
      );
      throw new Error(`#${id}: the work did not end (${e.message}); toasts shown: ${JSON.stringify(toasts)}`);
    });
  return browser.execute(() => ({ ms: window.__timing.ms, longestFrameGap: window.__timing.longestFrameGap }));
}

try {
  // 1. Compress a 12-megapixel JPEG.
  await browser.url('pellora://app/tools/image');
  await browser.$('#image-drop-area').waitForDisplayed();
  const photo = { name: 'photo.jpg', type: 'image/jpeg', width: 4000, height: 3000 };
  await choose('image-file-input', [photo]);
  await browser.$('#image-preview').waitForDisplayed({ timeout: 30000 });
  await browser.$('#image-tab-compress').click();
  const source = await browser.execute(() =>
    [...document.querySelectorAll('#image-info dd')].map((e) => e.textContent.trim()).join(', '),
  );
  const compress = [];
  for (let run = 0; run < RUNS; run++) {
    // Loading the photo again drops the result, so the next one shows as new.
    if (run > 0) {
      await choose('image-file-input', [{ ...photo, again: true }]);
      await browser.$('#image-result').waitForExist({ reverse: true, timeout: 30000 });
    }
    compress.push(await timedClick('image-btn-process', '#image-result'));
  }
  const ours = await browser.execute(() => document.getElementById('image-result-info').textContent.trim());
  const floor = await browser.executeAsync(async (done) => {
    const image = document.getElementById('image-preview');
    const times = [];
    let size = 0;
    for (let run = 0; run < 5; run++) {
      const start = performance.now();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      canvas.getContext('2d').drawImage(image, 0, 0);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.8));
      times.push(performance.now() - start);
      size = blob.size;
    }
    done({ ms: times.sort((a, b) => a - b)[2], size });
  });
  console.log(`compress at quality 80 (${source})`);
  console.log(`  Pellora, click to result: median ${median(compress.map((r) => r.ms)).toFixed(0)} ms over ${RUNS} runs; result ${ours}; ` +
      `longest frame gap meanwhile ${Math.max(...compress.map((r) => r.longestFrameGap)).toFixed(0)} ms`);
  console.log(`  floor, surface draw + JPEG 0.8: median ${floor.ms.toFixed(0)} ms; ${(floor.size / 1024).toFixed(1)} KB`);

  // 2. Merge two 100-page PDFs.
  const a = await textPdf(100, 'A');
  const b = await textPdf(100, 'B');
  const work = path.join(home, 'qpdf');
  mkdirSync(work);
  writeFileSync(path.join(work, 'a.pdf'), a);
  writeFileSync(path.join(work, 'b.pdf'), b);
  const qpdf = [];
  for (let run = 0; run < RUNS; run++) {
    const start = process.hrtime.bigint();
    execFileSync('qpdf', ['--empty', '--pages', path.join(work, 'a.pdf'), path.join(work, 'b.pdf'), '--', path.join(work, 'out.pdf')]);
    qpdf.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  await browser.url('pellora://app/tools/pdf');
  await browser.$('#pdf-mode-merge-pdf').click();
  await choose('pdf-merge-input', [
    { name: 'a.pdf', type: 'application/pdf', base64: a.toString('base64') },
    { name: 'b.pdf', type: 'application/pdf', base64: b.toString('base64') },
  ]);
  await browser.waitUntil(async () => (await browser.$$('#pdf-merge-list li')).length === 2, { timeout: 30000 });
  const merge = [];
  for (let run = 0; run < RUNS; run++) {
    merge.push(await timedClick('pdf-btn-merge'));
  }
  const status = await browser.execute(() => document.getElementById('pdf-status').textContent.trim());
  if (status !== 'Merged 200 pages') throw new Error(`the merge ended with "${status}"`);
  const mergedSize = readFileSync(path.join(saved, 'merged.pdf')).length;
  console.log(`merge of two 100-page PDFs (${(a.length / 1024).toFixed(0)} KB and ${(b.length / 1024).toFixed(0)} KB)`);
  console.log(
    `  Pellora, click to saved file: median ${median(merge.map((r) => r.ms)).toFixed(0)} ms over ${RUNS} runs; ` +
      `longest frame gap meanwhile ${Math.max(...merge.map((r) => r.longestFrameGap)).toFixed(0)} ms; ${(mergedSize / 1024).toFixed(0)} KB`,
  );
  console.log(`  floor, qpdf --empty --pages a b: median ${median(qpdf).toFixed(0)} ms`);
} finally {
  await app.stop();
}
