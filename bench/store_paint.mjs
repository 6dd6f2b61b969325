// The time from a click on "Store" in the sidebar to the next frame with the store's ten cards laid out,
// beside the same for "Profiles" (the start page's header, its lists still loading) as the floor,
// measured in the page while WebDriver clicks. The statistics service is a listener that accepts and
// never answers, so every paint happens while the statistics read is still pending. Run it through
// store_paint.sh.
import net from 'node:net';

import { makeHome, startApp } from '../tests/e2e/support/app.mjs';

const RUNS = 15;

const sockets = new Set();
const silent = net.createServer((socket) => sockets.add(socket));
await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
const statsUrl = `http://127.0.0.1:${silent.address().port}/parse`;

const app = await startApp({
  home: makeHome('bench-store'),
  env: { PELLORA_TEST_STATS_URL: statsUrl, PELLORA_TEST_STATS_APP_ID: 'bench' },
});
const { browser } = app;
try {
  await browser.$('app-home h1').waitForExist();
  await browser.execute(() => {
    // A click on a sidebar link starts a measure; it ends in the frame after the view is there.
    const ready = {
      'nav-store': () => document.querySelectorAll('app-store [id^="store-card-"]').length === 10,
      'nav-profiles': () => document.querySelector('app-home h1') !== null,
    };
    window.__paints = [];
    let pending = null;
    document.addEventListener(
      'click',
      (event) => {
        const link = event.target instanceof Element ? event.target.closest('a[id]') : null;
        if (link && ready[link.id]) pending = { view: link.id, start: performance.now() };
      },
      true,
    );
    new MutationObserver(() => {
      const measured = pending;
      if (!measured || !ready[measured.view]()) return;
      pending = null;
      requestAnimationFrame(() =>
        setTimeout(() => window.__paints.push({ ...measured, ms: performance.now() - measured.start })),
      );
    }).observe(document.body, { childList: true, subtree: true });
  });

  const visit = async (id, done) => {
    const before = await browser.execute(() => window.__paints.length);
    await browser.$(`#${id}`).click();
    await browser.$(done).waitForExist();
    await browser.waitUntil(() => browser.execute((n) => window.__paints.length > n, before));
  };
  const shownCounts = new Set();
  for (let run = 0; run < RUNS; run++) {
    await visit('nav-store', '#store-card-quick-notes');
    shownCounts.add(await browser.execute(() => document.querySelector('#store-card-text-tools .store-installs')?.textContent.trim()));
    await visit('nav-profiles', 'app-home h1');
  }
  const paints = await browser.execute(() => window.__paints);
  const pending = [...shownCounts].join(', ');
  const of = (view) => paints.filter((p) => p.view === view).map((p) => p.ms);
  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`;
  };
  const store = of('nav-store');
  const profiles = of('nav-profiles');
  console.log(`click to painted view, ${RUNS} visits each (statistics read pending throughout: count shown "${pending}")`);
  console.log(`store, first visit (loads its bundle): ${store[0].toFixed(1)} ms`);
  console.log(`store, later visits:    ${summary(store.slice(1))}`);
  console.log(`profiles (the floor):   ${summary(profiles)}`);
} finally {
  await app.stop();
  for (const socket of sockets) socket.destroy();
  silent.close();
}
