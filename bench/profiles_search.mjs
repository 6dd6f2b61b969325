// With 2,000 profiles listed in the real window, the time from a keystroke in the search field to the
// updated table (the next frame after the table's rows changed), measured in the page while WebDriver
// types. Run it through profiles_search.sh.
import { makeHome, startApp } from '../tests/e2e/support/app.mjs';
import { fillManyProfiles } from '../tests/e2e/support/profiles-home.mjs';

const COUNT = 2000;
// Each keystroke changes which rows match: "profile-1" narrows to 1xxx, then to 12xx, and so on;
// the backspaces widen the list again.
const KEYS = [...'profile-1234', 'Backspace', 'Backspace', 'Backspace', 'Backspace', ...'0', 'Backspace', 'Backspace'];

const home = makeHome('bench-search', (home) => fillManyProfiles(home, COUNT));
const app = await startApp({ home });
const { browser } = app;
try {
  await browser.waitUntil(
    () => browser.execute(() => /^2000 profiles detected/.test(document.querySelector('app-home h1 + p')?.textContent.trim() ?? '')),
    { timeout: 60000, timeoutMsg: 'the 2,000 profiles were not listed' },
  );
  await browser.$('#home-search').waitForDisplayed();
  await browser.execute(() => {
    // The latest keystroke waits for the table to change; one that changes nothing is replaced by the
    // next one and not counted.
    window.__timings = [];
    let pending = null;
    const search = document.getElementById('home-search');
    search.addEventListener(
      'keydown',
      (event) => {
        pending = { start: performance.now(), key: event.key, before: search.value };
      },
      true,
    );
    new MutationObserver(() => {
      const measured = pending;
      if (!measured) return;
      pending = null;
      // The frame after the change has been painted.
      requestAnimationFrame(() =>
        setTimeout(() => window.__timings.push({ ...measured, ms: performance.now() - measured.start })),
      );
    }).observe(document.getElementById('home-profiles-table'), { childList: true, subtree: true, characterData: true });
  });
  const runs = 3;
  for (let run = 0; run < runs; run++) {
    await browser.$('#home-search').click();
    for (const key of KEYS) {
      await browser.keys([key]);
      await browser.pause(150);
    }
    await browser.keys(['Control', 'a']);
    await browser.keys(['Backspace']);
    await browser.pause(300);
  }
  const events = await browser.execute(() => window.__timings);
  if (process.env.VERBOSE) for (const e of events) console.log(`${JSON.stringify(e.before)} + ${e.key}: ${e.ms.toFixed(0)} ms`);
  const timings = events.map((e) => e.ms).sort((a, b) => a - b);
  const at = (q) => timings[Math.min(timings.length - 1, Math.floor(q * timings.length))];
  console.log(`${COUNT} profiles, ${timings.length} keystrokes that changed the table`);
  console.log(
    `keystroke to updated table: median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${timings.at(-1).toFixed(1)} ms`,
  );
} finally {
  await app.stop();
}
