// The time from a click on "Generate QR" with a 2331-byte text (a version-40 code, the largest) to the
// next frame with the new image in the page, beside the floor: the bare encoder call (the same QR Code
// library, with its own segmentation, no drawing) in the same page. Run it through qr_generate.sh.
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { makeHome, startApp } from '../tests/e2e/support/app.mjs';

const RUNS = 20;
const root = path.resolve(import.meta.dirname, '..');

// The encoder as a script the page can run: WebDriver's scripts are not subject to the page's policy.
const encoderScript = execFileSync(
  path.join(root, 'ui/node_modules/.bin/esbuild'),
  ['--bundle', '--format=iife', '--global-name=__qrEncoder', 'node_modules/qrcode/lib/core/qrcode.js'],
  { cwd: path.join(root, 'ui'), encoding: 'utf8', maxBuffer: 1 << 24 },
);

const app = await startApp({ home: makeHome('bench-qr') });
const { browser } = app;
try {
  await browser.url('pellora://app/tools/qr');
  await browser.$('#qr-text-input').waitForExist();
  await browser.execute(() => {
    window.__generations = [];
    let start = null;
    document.addEventListener('click', (event) => {
      if (event.target instanceof Element && event.target.closest('#qr-btn-generate')) start = performance.now();
    }, true);
    new MutationObserver(() => {
      const img = document.querySelector('#qr-image');
      if (start === null || !img) return;
      const began = start;
      start = null;
      requestAnimationFrame(() => setTimeout(() => window.__generations.push(performance.now() - began)));
    }).observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['src'] });
  });
  const texts = ['a', 'b'].map((c) => c.repeat(2331));
  for (let run = 0; run <= RUNS; run++) {
    await browser.execute((text) => {
      const input = document.getElementById('qr-text-input');
      input.value = text;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }, texts[run % 2]);
    const before = await browser.execute(() => window.__generations.length);
    await browser.$('#qr-btn-generate').click();
    await browser.waitUntil(() => browser.execute((n) => window.__generations.length > n, before));
  }
  const version = await browser.execute(() => document.querySelector('#qr-image').naturalWidth);
  const generations = await browser.execute(() => window.__generations);

  const floor = await browser.execute(
    `${encoderScript}
     const texts = arguments[0];
     const times = [];
     for (let run = 0; run <= arguments[1]; run++) {
       const start = performance.now();
       const symbol = __qrEncoder.create(texts[run % 2], { errorCorrectionLevel: 'M' });
       times.push(performance.now() - start);
       if (symbol.version !== 40) throw new Error('not version 40: ' + symbol.version);
     }
     return times;`,
    texts,
    RUNS,
  );

  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { text: `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`, median: at(0.5) };
  };
  const shown = summary(generations.slice(1));
  const bare = summary(floor.slice(1));
  console.log(`version-40 QR code (2331 bytes), ${RUNS} runs each, image ${version} px wide`);
  console.log(`first click (loads the encoder):        ${generations[0].toFixed(1)} ms`);
  console.log(`click to painted image:                 ${shown.text}`);
  console.log(`bare encoder call (the floor):          ${bare.text}`);
  console.log(`ratio of medians:                       ${(shown.median / bare.median).toFixed(2)}`);
} finally {
  await app.stop();
}
