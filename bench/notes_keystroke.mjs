// The time from a key pressed in the note's editor to the next frame with the typed character on screen,
// with a 10 MB note (131,072 lines of 80 characters) open, beside the same in an empty note as the floor.
// Also the cost of one write of the whole 10 MB note to local storage: what every keystroke would add
// if a note this large were stored on each one. Run it through notes_keystroke.sh.
import { makeHome, startApp } from '../tests/e2e/support/app.mjs';

const RUNS = 20;
const LINES = 131_072;

const app = await startApp({ home: makeHome('bench-notes') });
const { browser } = app;
try {
  await browser.url('pellora://app/tools/notes');
  await browser.$('#notes-btn-create-empty').waitForExist();
  await browser.$('#notes-btn-create-empty').click();
  await browser.$('#notes-content-input').waitForExist();
  await browser.execute(() => {
    // A key pressed starts a measure; it ends in the frame after the editor's lines change.
    window.__keystrokes = [];
    let start = null;
    document.addEventListener('keydown', () => (start = performance.now()), true);
    new MutationObserver(() => {
      if (start === null) return;
      const began = start;
      start = null;
      requestAnimationFrame(() => setTimeout(() => window.__keystrokes.push(performance.now() - began)));
    }).observe(document.getElementById('notes-content-input'), { childList: true, subtree: true, characterData: true });
  });

  const type = async (runs) => {
    const first = await browser.execute(() => window.__keystrokes.length);
    for (let run = 0; run < runs; run++) {
      await browser.keys(run % 2 ? 'b' : 'a');
      await browser.waitUntil(() => browser.execute((n) => window.__keystrokes.length > n, first + run));
    }
    return browser.execute((n) => window.__keystrokes.slice(n), first);
  };

  await browser.$('#notes-content-input').click();
  const empty = await type(RUNS + 1);

  // The note is pasted in as one piece, the way a user brings in a large text.
  const pasted = await browser.execute((lines) => {
    const line = (i) => `${String(i).padStart(7, '0')} ${'lorem ipsum dolor sit amet '.repeat(3)}`.slice(0, 79);
    const text = Array.from({ length: lines }, (_, i) => line(i)).join('\n');
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const start = performance.now();
    document.getElementById('notes-content-input').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    return { chars: text.length, ms: performance.now() - start };
  }, LINES);
  await browser.waitUntil(() =>
    browser.execute(() => [...document.querySelectorAll('#notes-content-input .cm-line')].some((l) => l.textContent.startsWith('0131071'))),
  );
  const large = await type(RUNS + 1);

  const write = await browser.execute(() => {
    const content = Array.from({ length: 131_072 }, () => 'x'.repeat(79)).join('\n');
    const times = [];
    for (let run = 0; run < 5; run++) {
      const start = performance.now();
      try {
        localStorage.setItem('bench-notes-write', JSON.stringify([{ id: 'a', content }]));
      } catch {
        // Storage is full: the write fails after it was tried, as the view's would.
      }
      times.push(performance.now() - start);
    }
    localStorage.removeItem('bench-notes-write');
    return times;
  });

  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { text: `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`, median: at(0.5) };
  };
  const big = summary(large.slice(1));
  const floor = summary(empty.slice(1));
  console.log(`keystroke to painted text, ${RUNS} keys each (the first of each left out)`);
  console.log(`10 MB note (${pasted.chars} characters, ${LINES} lines; pasted in ${pasted.ms.toFixed(0)} ms): ${big.text}`);
  console.log(`empty note (the floor):                                        ${floor.text}`);
  console.log(`ratio of medians:                                              ${(big.median / floor.median).toFixed(2)}`);
  console.log(`one write of the 10 MB note to local storage:                  ${summary(write).text}`);
} finally {
  await app.stop();
}
