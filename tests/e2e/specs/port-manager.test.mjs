// The port manager in the real window, against listeners the test starts.
import assert from 'node:assert/strict';
import net from 'node:net';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp, waitForStoredKey } from '../support/app.mjs';
import { isRunning, startListener, stopListeners } from '../support/listeners.mjs';
import { answerConfirmation, openView } from '../support/window.mjs';

// Development ports of the view's table: 5173 "Vite" (held twice: TCP and UDP, a conflict) and
// 3001 "React (alt)" (the process the test ends from the window).
const VITE = 5173;
const REACT_ALT = 3001;

// A port that was free a moment ago.
function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Whether every kill button of the row is disabled, and the reasons they give.
async function disabledButtons(row) {
  const buttons = await row.$$('button');
  const states = [];
  for (const button of buttons) {
    states.push({ disabled: await button.getAttribute('aria-disabled'), reason: await button.getAttribute('data-tooltip') });
  }
  return states;
}

describe('the port manager', () => {
  const listeners = [];
  let vite, viteUdp, reactAlt, home;

  before(async () => {
    vite = await startListener('tcp', VITE);
    viteUdp = await startListener('udp', VITE);
    reactAlt = await startListener('tcp', REACT_ALT);
    listeners.push(vite, viteUdp, reactAlt);
    home = makeHome('ports');
  });
  after(async () => stopListeners(listeners));

  const openPortManager = (browser) => openView(browser, 'pellora://app/tools/port', 'app-port-manager');

  it('lists the listeners with their labels and conflicts, ends one after asking, and records it', async () => {
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      await browser.$(`li*=:${REACT_ALT}`).waitForExist({ timeoutMsg: 'no test listener listed' });

      const viteRows = await browser.$$(`li*=:${VITE}`);
      assert.equal(viteRows.length, 2, 'a TCP and a UDP entry on the Vite port');
      for (const row of viteRows) {
        const text = await row.getProperty('textContent');
        assert.match(text, /CONFLICT/);
        assert.match(text, /Vite/);
      }
      const reactRow = browser.$(`li*=:${REACT_ALT}`);
      const reactText = await reactRow.getProperty('textContent');
      assert.match(reactText, new RegExp(`PID ${reactAlt.pid}[\\s\\S]*React \\(alt\\)`));
      assert.doesNotMatch(reactText, /CONFLICT/);

      await reactRow.$(`#port-kill-${reactAlt.pid}`).click();
      const question = await answerConfirmation(browser, 'Kill');
      assert.match(question, new RegExp(`Kill "node" \\(PID ${reactAlt.pid}\\) on port ${REACT_ALT}\\?`));

      await browser.waitUntil(() => !isRunning(reactAlt), { timeoutMsg: 'the process still runs' });
      await browser.$('.p-toast*=Process Killed').waitForDisplayed();
      await browser.$(`li*=:${REACT_ALT}`).waitForExist({ reverse: true });
      assert.ok(isRunning(vite) && isRunning(viteUdp), 'only the chosen process ends');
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
      assert.match(shown, new RegExp(`Killed\\s*:${REACT_ALT}\\s*node\\s*PID ${reactAlt.pid}`));
      const history = await browser.execute(() => JSON.parse(localStorage.getItem('pellora-port-history')));
      assert.equal(history.length, 1);
      assert.deepEqual(
        { action: history[0].action, port: history[0].port, pid: history[0].pid, success: history[0].success },
        { action: 'kill', port: REACT_ALT, pid: reactAlt.pid, success: true },
      );
      await screenshot(browser, 'port-manager-history');
    } finally {
      await app.stop();
    }
  });

  it("marks Pellora's own listener and another user's, and offers no way to end them", async () => {
    // The suite's own user is another user than the application's when the suite runs as root.
    const port = await freePort();
    const otherUser = process.env.PELLORA_E2E_USER ? await startListener('tcp', port, { asSuite: true }) : null;
    if (otherUser) listeners.push(otherUser);
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      // Under --automation Pellora listens for the test driver.
      const own = browser.$('li*=(Pellora)');
      await own.waitForExist({ timeoutMsg: "Pellora's own listener is not listed" });
      for (const state of await disabledButtons(own)) {
        assert.deepEqual(state, { disabled: 'true', reason: 'This is Pellora itself; it is not ended from here' });
      }
      if (otherUser) {
        const row = browser.$(`li*=:${port}`);
        await row.waitForExist({ timeoutMsg: "the other user's listener is not listed" });
        assert.match(await row.getProperty('textContent'), /another user/);
        for (const state of await disabledButtons(row)) {
          assert.equal(state.disabled, 'true');
          assert.match(state.reason, /another user \(root\)/);
        }
        await row.$('button').click();
        assert.equal(await browser.$('.p-confirmdialog').isExisting(), false);
        assert.ok(isRunning(otherUser));
      }
    } finally {
      await app.stop();
    }
  });
});
