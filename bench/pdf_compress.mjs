// Compress PDF in the real window on three documents made here with Debian's tools, beside
// `qpdf --object-streams=generate --recompress-flate` (lossless: streams and object streams only) and
// Ghostscript's pdfwrite with /ebook (images resampled to 150 dpi and re-encoded). For each: the size
// after and its ratio to the original, and the time (Pellora: the click on "Compress PDF" to the result,
// timed in the page; the tools: the whole command). Run it through pdf_compress.sh.
//  1. report.pdf: a LibreOffice document (HTML import) of 15 pages of text with four of the desktop's
//     wallpapers as figures, which LibreOffice writes as 4096 x 4096 JPEGs;
//  2. scan.pdf: the same document printed and scanned: its pages drawn by pdftoppm at 150 dpi as JPEGs
//     of quality 95, one image a page, as a scanner's software writes them;
//  3. lossless.pdf: the report exported by LibreOffice with lossless image compression (Flate images).
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { giveToAppUser, makeHome, startApp } from '../tests/e2e/support/app.mjs';

const require = createRequire(import.meta.url);
const { PDFDocument } = require('../ui/node_modules/pdf-lib');

const RUNS = 3;
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

const home = makeHome('bench-pdf-compress', (home) => mkdirSync(path.join(home, 'saved')));
const saved = path.join(home, 'saved');
giveToAppUser(saved);
const docs = path.join(home, 'docs');
mkdirSync(docs);

// 1 and 3: LibreOffice from an HTML report with four wallpapers as figures.
const figures = ['wood-d.webp', 'licorice-l.webp', 'adwaita-l.webp', 'pixels-d.webp'];
const text = 'Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. ';
let html = '<html><body><h1>Field report</h1>';
for (let i = 0; i < 12; i++) html += `<p>Section ${i + 1}: ${text.repeat(6)}</p>`;
figures.forEach((figure, i) => {
  html += `<h2>Figure ${i + 1}</h2><p><img src="/usr/share/backgrounds/gnome/${figure}" width="600"></p>`;
  html += `<p>${text.repeat(10)}</p>`;
});
writeFileSync(path.join(docs, 'report.html'), `${html}</body></html>`);
const office = (filter, out) => {
  execFileSync('soffice', ['--headless', '--convert-to', filter, '--outdir', docs, path.join(docs, 'report.html')], {
    env: { ...process.env, HOME: docs },
    stdio: 'ignore',
  });
  return out;
};
office('pdf', 'report.pdf');
execFileSync('cp', [path.join(docs, 'report.pdf'), path.join(docs, 'report-lossy.pdf')]);
office('pdf:writer_pdf_Export:{"UseLosslessCompression":{"type":"boolean","value":"true"}}', 'report.pdf');
execFileSync('mv', [path.join(docs, 'report.pdf'), path.join(docs, 'lossless.pdf')]);
execFileSync('mv', [path.join(docs, 'report-lossy.pdf'), path.join(docs, 'report.pdf')]);

// 2: the report "scanned": pdftoppm pages as JPEGs, one image a page.
const scans = path.join(docs, 'scans');
mkdirSync(scans);
execFileSync('pdftoppm', ['-r', '150', '-jpeg', '-jpegopt', 'quality=95', path.join(docs, 'report.pdf'), path.join(scans, 'page')]);
const scan = await PDFDocument.create();
for (const file of readdirSync(scans).sort()) {
  const image = await scan.embedJpg(readFileSync(path.join(scans, file)));
  scan.addPage([595, 842]).drawImage(image, { x: 0, y: 0, width: 595, height: 842 });
}
writeFileSync(path.join(docs, 'scan.pdf'), await scan.save());

const documents = ['report.pdf', 'scan.pdf', 'lossless.pdf'];

function timedTool(command, args) {
  const times = [];
  for (let run = 0; run < RUNS; run++) {
    const start = process.hrtime.bigint();
    execFileSync(command, args, { stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return median(times);
}

const pages = (file) => Number(/^Pages:\s+(\d+)$/m.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);

const app = await startApp({ home, env: { PELLORA_TEST_DOWNLOAD_DIR: saved } });
const { browser } = app;
const rows = [];
try {
  await browser.url('pellora://app/tools/pdf');
  await browser.$('#pdf-mode-compress-pdf').waitForClickable();
  await browser.$('#pdf-mode-compress-pdf').click();
  for (const name of documents) {
    const file = path.join(docs, name);
    const before = statSync(file).size;
    await browser.executeAsync((base64, name, done) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], name, { type: 'application/pdf' }));
      const input = document.getElementById('pdf-compress-input');
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
      done();
    }, readFileSync(file).toString('base64'), name);
    await browser.waitUntil(() => browser.execute((name) => document.getElementById('pdf-compress-file')?.textContent.includes(name), name), { timeout: 60000 });
    const times = [];
    let status = '';
    for (let run = 0; run < RUNS; run++) {
      const result = await browser.executeAsync((done) => {
        const start = performance.now();
        const before = document.getElementById('pdf-status')?.textContent ?? '';
        const observer = new MutationObserver(() => {
          const text = document.getElementById('pdf-status')?.textContent.trim() ?? '';
          if (/^(Compressed|Error|This file)/.test(text) && !document.getElementById('pdf-btn-compress').disabled) {
            observer.disconnect();
            done({ ms: performance.now() - start, text });
          }
        });
        observer.observe(document.body, { attributes: true, childList: true, subtree: true, characterData: true });
        void before;
        document.getElementById('pdf-btn-compress').click();
      });
      times.push(result.ms);
      status = result.text;
    }
    const out = path.join(saved, name.replace(/\.pdf$/, '-compressed.pdf'));
    if (!status.startsWith('Compressed')) throw new Error(`${name}: ${status}`);
    // The last run's file is written whole (WebKit writes beside it and renames) before it is measured.
    const settledSize = () => {
      try {
        if (readdirSync(saved).some((f) => f !== path.basename(out) && f.startsWith(path.basename(out)))) return 0;
        return statSync(out).size;
      } catch {
        return 0;
      }
    };
    await browser.waitUntil(() => settledSize() > 0, { timeout: 60000 });
    const ours = settledSize();
    const qpdfOut = path.join(docs, `${name}.qpdf.pdf`);
    const qpdf = timedTool('qpdf', ['--object-streams=generate', '--recompress-flate', file, qpdfOut]);
    const gsOut = path.join(docs, `${name}.gs.pdf`);
    const gs = timedTool('gs', ['-q', '-dNOPAUSE', '-dBATCH', '-dSAFER', '-sDEVICE=pdfwrite', '-dPDFSETTINGS=/ebook', `-sOutputFile=${gsOut}`, file]);
    for (const f of [out, qpdfOut, gsOut]) if (pages(f) !== pages(file)) throw new Error(`${f} lost pages`);
    rows.push({ name, before, pages: pages(file), ours, ourMs: median(times), status, qpdf: statSync(qpdfOut).size, qpdfMs: qpdf, gs: statSync(gsOut).size, gsMs: gs });
  }
} finally {
  await app.stop();
}

console.log(`Compress PDF (Balanced: JPEG 0.7, images at most 1600 px a side), median of ${RUNS} runs`);
for (const r of rows) {
  const ratio = (n) => `${((100 * n) / r.before).toFixed(1)}%`;
  console.log(`${r.name}: ${kb(r.before)}, ${r.pages} pages`);
  console.log(`  Pellora:                ${kb(r.ours).padStart(9)} (${ratio(r.ours)})  ${r.ourMs.toFixed(0).padStart(6)} ms`);
  console.log(`  qpdf --recompress-flate:${kb(r.qpdf).padStart(9)} (${ratio(r.qpdf)})  ${r.qpdfMs.toFixed(0).padStart(6)} ms`);
  console.log(`  gs /ebook:              ${kb(r.gs).padStart(9)} (${ratio(r.gs)})  ${r.gsMs.toFixed(0).padStart(6)} ms`);
}
