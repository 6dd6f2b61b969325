// The port manager in the real window, against listeners the test starts.
import assert from 'node:assert/strict';
import dgram from 'node:dgram';
import net from 'node:net';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp, waitForStoredKey } from '../support/app.mjs';
import { isRunning, startListener, stopListeners } from '../support/listeners.mjs';
import { answerConfirmation, openView, waitFor } from '../support/window.mjs';

// Development ports of the view's table, with the labels it shows for them. The test takes the first of
// each list that it can bind at that moment (a developer's own server may hold any of them): one held
// twice, TCP and UDP, a conflict; one held by the process the test ends from the window.
const CONFLICT_PORTS = [
  [5173, 'Vite'],
  [5174, 'Vite (alt)'],
  [4321, 'Astro'],
  [6006, 'Storybook'],
  [3333, 'AdonisJS'],
  [19006, 'Expo'],
];
const KILL_PORTS = [
  [3001, 'React (alt)'],
  [4000, 'Phoenix / GraphQL'],
  [5500, 'Live Server'],
  [8081, 'Metro Bundler'],
  [9090, 'Prometheus'],
];

// Whether nothing holds the port, TCP or UDP, on any IPv4 or IPv6 address (a listener elsewhere on the
// same port would make a conflict of its own in the view).
async function unused(port) {
  const attempts = ['0.0.0.0', '::'].flatMap((host) => [
    () => new Promise((resolve) => {
      const server = net.createServer();
      server.once('error', () => resolve(false));
      server.listen({ port, host, ipv6Only: host === '::' }, () => server.close(() => resolve(true)));
    }),
    () => new Promise((resolve) => {
      const socket = dgram.createSocket({ type: host === '::' ? 'udp6' : 'udp4', ipv6Only: host === '::' });
      socket.once('error', () => { socket.close(); resolve(false); });
      socket.bind(port, host, () => socket.close(() => resolve(true)));
    }),
  ]);
  for (const attempt of attempts) if (!(await attempt())) return false;
  return true;
}

// Starts one listener of each kind on the first port of `candidates` that nothing uses and where all of
// them can listen; resolves to { port, label, children }.
async function listenOnFreeDevPort(kinds, candidates) {
  for (const [port, label] of candidates) {
    if (!(await unused(port))) continue;
    const children = [];
    try {
      for (const kind of kinds) children.push(await startListener(kind, port));
      return { port, label, children };
    } catch {
      await stopListeners(children);
    }
  }
  throw new Error(`none of the ports ${candidates.map(([port]) => port).join(', ')} is free`);
}

// The texts of the listed entries held by this process id.
function rowsOf(browser, pid) {
  return browser.execute(
    (pid) =>
      [...document.querySelectorAll('app-port-manager li')]
        .map((row) => row.textContent.replace(/\s+/g, ' '))
        .filter((text) => new RegExp(`PID ${pid}(?!\\d)`).test(text)),
    pid,
  );
}

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

describe('the port manager', () => {
  const listeners = [];
  let conflict, killed, home;

  before(async () => {
    conflict = await listenOnFreeDevPort(['tcp', 'udp'], CONFLICT_PORTS);
    listeners.push(...conflict.children);
    killed = await listenOnFreeDevPort(['tcp'], KILL_PORTS);
    listeners.push(...killed.children);
    home = makeHome('ports');
  });
  after(async () => stopListeners(listeners));

  const openPortManager = (browser) => openView(browser, 'pellora://app/tools/port', 'app-port-manager');

  it('lists the listeners with their labels and conflicts, ends one after asking, and records it', async () => {
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      const [victim] = killed.children;
      await waitFor(browser, () => rowsOf(browser, victim.pid), (rows) => rows.length === 1, 'no test listener listed');

      // Only the rows of the test's own processes: another program may listen on the same port too.
      for (const child of conflict.children) {
        const rows = await rowsOf(browser, child.pid);
        assert.equal(rows.length, 1, `one entry for PID ${child.pid}`);
        assert.match(rows[0], new RegExp(`:${conflict.port}\\b`));
        assert.match(rows[0], /CONFLICT/);
        assert.match(rows[0], new RegExp(escape(conflict.label)));
      }
      const [killText] = await rowsOf(browser, victim.pid);
      assert.match(killText, new RegExp(`:${killed.port}[\\s\\S]*PID ${victim.pid}[\\s\\S]*${escape(killed.label)}`));
      assert.doesNotMatch(killText, /CONFLICT/);
      await byId(browser, `port-kill-${victim.pid}`).click();
      const question = await answerConfirmation(browser, 'Kill');
      assert.match(question, new RegExp(`Kill "node" \\(PID ${victim.pid}\\) on port ${killed.port}\\?`));

      await browser.waitUntil(() => !isRunning(victim), { timeoutMsg: 'the process still runs' });
      await browser.$('.p-toast*=Process Killed').waitForDisplayed();
      await waitFor(browser, () => rowsOf(browser, victim.pid), (rows) => rows.length === 0, 'the ended process stayed listed');
      assert.ok(conflict.children.every(isRunning), 'only the chosen process ends');
      // The next test starts the application again and reads the history back.
      await waitForStoredKey(browser, home, 'pellora-port-history');
    } finally {
      await app.stop();
    }
  });

  it('keeps the kill history across a restart', async () => {
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      const tab = byId(browser, 'port-tab-history');
      assert.match(await tab.getProperty('textContent'), /History\s*\(1\)/);
      await tab.click();
      const entry = browser.$('#port-btn-clear-history');
      await entry.waitForDisplayed();
      const shown = await browser.$('app-port-manager ul').getProperty('textContent');
      assert.match(shown, new RegExp(`Killed\\s*:${killed.port}\\s*node\\s*PID ${killed.children[0].pid}`));
      const history = await browser.execute(() => JSON.parse(localStorage.getItem('pellora-port-history')));
      assert.equal(history.length, 1);
      assert.deepEqual(
        { action: history[0].action, port: history[0].port, pid: history[0].pid, success: history[0].success },
        { action: 'kill', port: killed.port, pid: killed.children[0].pid, success: true },
      );
      await screenshot(browser, 'port-manager-history');
    } finally {
      await app.stop();
    }
  });

  it("marks Pellora's own listener and another user's, and offers no way to end them", async () => {
    // The suite's own user is another user than the application's when the suite runs as root.
    const port = await new Promise((resolve) => {
      const server = net.createServer().listen(0, '127.0.0.1', () => {
        const { port: taken } = server.address();
        server.close(() => resolve(taken));
      });
    });
    const otherUser = process.env.PELLORA_E2E_USER ? await startListener('tcp', port, { asSuite: true }) : null;
    if (otherUser) listeners.push(otherUser);
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      // Under --automation Pellora listens for the test driver.
      const own = browser.$('li*=(Pellora)');
      await own.waitForExist({ timeoutMsg: "Pellora's own listener is not listed" });
      for (const button of await own.$$('button')) {
        assert.equal(await button.getAttribute('aria-disabled'), 'true');
        assert.equal(await button.getAttribute('data-tooltip'), 'This is Pellora itself; it is not ended from here');
      }
      if (otherUser) {
        const row = browser.$(`li*=:${port}`);
        await row.waitForExist({ timeoutMsg: "the other user's listener is not listed" });
        assert.match(await row.getProperty('textContent'), /another user/);
        const buttons = await row.$$('button');
        for (const button of buttons) {
          assert.equal(await button.getAttribute('aria-disabled'), 'true');
          assert.match(await button.getAttribute('data-tooltip'), /another user \(root\)/);
        }
        // A disabled button takes no pointer; pressed anyway, it asks nothing and ends nothing.
        await browser.execute((button) => button.click(), buttons[0]);
        assert.equal(await browser.$('.p-confirmdialog').isExisting(), false);
        assert.ok(isRunning(otherUser));
      }
    } finally {
      await app.stop();
    }
  });
});
