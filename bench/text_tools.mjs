// The text tools on large texts in the real window, measured in the page while WebDriver types and
// clicks:
// - a keystroke at the end of a 5 MB text on the Count tab, from the key's arrival to the first frame
//   painted with the new figures, beside the same keystroke in a bare text area outside the
//   application (the key's arrival to the frame after its input event) as the floor;
// - each case button on the same 5 MB text, from the click to the first frame with the converted text,
//   beside upper-casing the bare text area's 5 MB;
// - a 5 MB and a 50 MB text pasted into the Count tab's editor (a paste event carrying the text, as the
//   clipboard hands it over), beside the same text put into the bare text area at once: the longest
//   the window went without a frame, and the time to the painted figures.
// Run it through text_tools.sh; its arguments choose parts (keys, case, paste5, paste50), all by default.
import { makeHome, startApp } from '../tests/e2e/support/app.mjs';

const KEYS = 10;
const CASE_RUNS = 5;
const MB = 1024 * 1024;
const chosen = new Set(process.argv.slice(2));
const wanted = (part) => chosen.size === 0 || chosen.has(part);

const app = await startApp({ home: makeHome('bench-text') });
const { browser } = app;
try {
  await browser.setTimeout({ script: 600000 });
  await browser.url('pellora://app/tools/text');
  await browser.$('#text-count-input').waitForExist();
  await browser.execute(() => {
    // Prose with words, spaces and line breaks, as pasted text would have.
    const line = 'The quick brown fox jumps over the lazy dog, and then it rests a while.\n';
    window.__textOf = (bytes) => line.repeat(Math.ceil(bytes / line.length)).slice(0, bytes);
    window.__frameAfter = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
    // Resolves once five frames in a row came at the display's pace (or after 120 frames): the work and
    // the collecting of garbage an earlier measure left behind are over.
    window.__settled = () => new Promise((resolve) => {
      let last = performance.now();
      let steady = 0;
      let frames = 0;
      const frame = (now) => {
        steady = now - last < 20 ? steady + 1 : 0;
        last = now;
        if (steady >= 5 || ++frames >= 120) resolve();
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const bare = document.createElement('textarea');
    bare.id = 'bench-bare';
    Object.assign(bare.style, { position: 'fixed', right: '0', bottom: '0', width: '300px', height: '120px', zIndex: '9' });
    document.body.appendChild(bare);
    // Each measure starts at a key's arrival and ends in the frame after its effect shows.
    window.__times = [];
    const figures = () => document.querySelector('#text-count-figures')?.textContent;
    document.addEventListener('keydown', (event) => {
      const start = performance.now();
      const target = event.target;
      if (target.id === 'bench-bare') {
        target.addEventListener('input', () => window.__frameAfter().then(() => window.__times.push(['bare', performance.now() - start])), { once: true });
      } else if (event.key.length === 1) {
        const before = figures();
        const wait = () => (figures() !== before ? window.__frameAfter().then(() => window.__times.push(['count', performance.now() - start])) : requestAnimationFrame(wait));
        requestAnimationFrame(wait);
      }
    }, true);
    // The bare text area takes its text at once; the editor as a paste hands it over.
    // The text can be made ahead, so a measure covers the paste alone.
    window.__fill = (id, bytes, text = window.__textOf(bytes)) => {
      const field = document.getElementById(id);
      if (field.tagName === 'TEXTAREA') {
        field.value = text;
        field.dispatchEvent(new Event('input', { bubbles: true }));
        return;
      }
      field.value = '';
      field.focus();
      const data = new DataTransfer();
      data.setData('text/plain', text);
      field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    };
  });

  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`;
  };
  const typeInto = async (id, kind) => {
    const field = await browser.$(`#${id}`);
    await field.click();
    if (kind === 'bare') {
      await browser.execute((id) => {
        const f = document.getElementById(id);
        f.setSelectionRange(f.value.length, f.value.length);
      }, id);
    } else {
      // Ctrl+End: the caret to the end of the text. The editor draws the lines there in the frames
      // after; the keystrokes are measured from a settled window.
      await browser.keys(['\uE009', '\uE010']);
      await browser.execute(() => window.__frameAfter().then(window.__frameAfter));
    }
    for (let i = 0; i < KEYS; i++) {
      const before = await browser.execute(() => window.__times.length);
      await field.addValue('x');
      await browser.waitUntil(() => browser.execute((n) => window.__times.length > n, before), { timeout: 60000 });
    }
    return browser.execute((kind) => window.__times.filter(([k]) => k === kind).map(([, ms]) => ms), kind);
  };

  // The bare text area holds a large text only while it is measured: a page holding one paints every
  // frame more slowly, which is no part of the editor's cost.
  const fillBare = (bytes) => browser.execute((bytes) => window.__fill('bench-bare', bytes), bytes);
  await browser.execute((MB) => window.__fill('text-count-input', 5 * MB), MB);
  await browser.waitUntil(() => browser.execute(() => document.querySelector('#text-count-figures').textContent.includes('73,')
    || !document.querySelector('#text-count-figures').textContent.trim().startsWith('0')), { timeout: 120000 });
  if (wanted('keys')) {
    const count = await typeInto('text-count-input', 'count');
    await fillBare(5 * MB);
    const bare = await typeInto('bench-bare', 'bare');
    await fillBare(0);
    console.log(`keystroke at the end of a 5 MB text to the painted result, ${KEYS} keys each:`);
    console.log(`  Count tab figures: ${summary(count)}`);
    console.log(`  bare text area (the floor): ${summary(bare)}`);
  }

  if (wanted('case')) {
    await browser.$('#text-tab-case').click();
    await browser.$('#text-case-input').waitForExist();
    // The buttons take turns, as each conversion leaves the earlier text in the undo history and a
    // fuller memory makes the later ones slower.
    const caseTimes = { upper: [], title: [], sentence: [] };
    for (let run = 0; run < CASE_RUNS; run++) {
      for (const button of Object.keys(caseTimes)) {
        // Start from lower case so every button changes the text.
        await browser.$('#text-case-lower').click();
        await browser.execute(() => window.__settled());
        const ms = await browser.executeAsync((button, done) => {
          // The lines in sight show the change; reading the whole text would cost more than the change.
          const shown = () => document.querySelector('#text-case-input').textContent;
          const before = shown();
          const start = performance.now();
          document.getElementById(`text-case-${button}`).click();
          const wait = () => (shown() !== before ? window.__frameAfter().then(() => done(performance.now() - start)) : requestAnimationFrame(wait));
          requestAnimationFrame(wait);
        }, button);
        caseTimes[button].push(ms);
      }
    }
    // The floor: the same 5 MB turned to upper case and put into the bare text area.
    caseTimes['bare text area, upper case (the floor)'] = [];
    await fillBare(5 * MB);
    for (let run = 0; run < CASE_RUNS; run++) {
      caseTimes['bare text area, upper case (the floor)'].push(
        await browser.executeAsync((done) => {
          const area = document.getElementById('bench-bare');
          area.value = area.value.toLowerCase();
          window.__frameAfter().then(() => {
            const start = performance.now();
            area.value = area.value.toUpperCase();
            area.dispatchEvent(new Event('input', { bubbles: true }));
            window.__frameAfter().then(() => done(performance.now() - start));
          });
        }),
      );
    }
    await fillBare(0);
    console.log(`case conversion of the 5 MB text, click to the painted text, ${CASE_RUNS} runs each:`);
    for (const [button, times] of Object.entries(caseTimes)) if (times.length) console.log(`  ${button}: ${summary(times)}`);
  }

  await browser.$('#text-tab-count').click();
  await browser.$('#text-count-input').waitForExist();
  // The frames are watched from before the paste, which starts in a task of its own, to the painted
  // figures; the result is left on the page, and WebDriver asks for it until it is there. Its requests
  // wait while the page is busy, and may time out: ask again.
  const paste = async (id, megabytes) => {
    await browser.execute(
      (id, bytes) => {
        window.__paste = undefined;
        const gaps = [];
        let running = true;
        let last = performance.now();
        const frame = () => {
          const now = performance.now();
          gaps.push(now - last);
          last = now;
          if (running) requestAnimationFrame(frame);
        };
        const text = window.__textOf(bytes);
        requestAnimationFrame(() => {
          last = performance.now();
          requestAnimationFrame(frame);
          setTimeout(() => {
            const figures = () => document.querySelector('#text-count-figures').textContent;
            const start = performance.now();
            window.__fill(id, bytes, text);
            const handled = performance.now() - start;
            const finish = () => {
              running = false;
              window.__paste = { handled, total: performance.now() - start, longest: Math.max(0, ...gaps), frames: gaps.length };
            };
            // Done once the figures count the whole pasted text (the editor is emptied first, which
            // changes them too).
            const counted = new RegExp(`\\b${bytes}\\s*Chars`, 'i');
            const wait = () => (id === 'bench-bare' || counted.test(figures()) ? window.__frameAfter().then(finish) : setTimeout(wait, 5));
            setTimeout(wait);
          });
        });
      },
      id,
      megabytes * MB,
    );
    const end = Date.now() + 30 * 60_000;
    while (Date.now() < end) {
      try {
        const result = await browser.execute(() => window.__paste);
        if (result) return result;
      } catch {
        // The page was too busy to answer in time.
      }
      await new Promise((r) => setTimeout(r, 500));
    }
    throw new Error(`the ${megabytes} MB paste did not finish in 30 minutes`);
  };
  const line = (name, p) =>
    `  ${name}: handled in ${p.handled.toFixed(0)} ms, longest frame gap ${p.longest.toFixed(0)} ms, ` +
    `done and painted after ${p.total.toFixed(0)} ms (${p.frames} frames)`;
  for (const megabytes of [5, 50].filter((mb) => wanted(`paste${mb}`))) {
    // Both fields start small, so each paste measures its own text alone.
    await browser.execute(() => ['text-count-input', 'bench-bare'].forEach((id) => window.__fill(id, 10)));
    // Each figure is printed as soon as it is measured: the bare text area takes minutes over 50 MB.
    console.log(`a ${megabytes} MB text pasted at once:`);
    console.log(line('Count tab editor', await paste('text-count-input', megabytes)));
    await browser.execute(() => window.__fill('text-count-input', 10));
    console.log(line('bare text area (the floor)', await paste('bench-bare', megabytes)));
  }
} finally {
  await app.stop();
}
