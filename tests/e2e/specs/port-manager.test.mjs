// The port manager in the real window, against listeners the test starts.
import assert from 'node:assert/strict';
import dgram from 'node:dgram';
import net from 'node:net';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp, waitForStoredKey } from '../support/app.mjs';
import { spawn } from 'node:child_process';
import { mkdtempSync, realpathSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

import { giveToAppUser } from '../support/app.mjs';
import { hasEnded, isRunning, startListener, startNode, stopListeners } from '../support/listeners.mjs';
import { answerConfirmation, openView, waitFor, waitForToast } from '../support/window.mjs';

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
// For the process tree, the listener that ignores the terminate signal and the watched port.
const TREE_PORTS = [
  [4200, 'Angular CLI'],
  [8000, 'Django / PHP'],
  [5000, 'Flask / Vite preview'],
  [8888, 'Jupyter Notebook'],
];
const STUBBORN_PORTS = [
  [8443, 'HTTPS dev'],
  [9000, 'SonarQube / PHP-FPM'],
  [6006, 'Storybook'],
  [1433, 'SQL Server'],
];
const WATCHED_PORTS = [
  [8080, 'Spring Boot / Tomcat'],
  [3306, 'MySQL'],
  [27017, 'MongoDB'],
  [9229, 'Node.js debugger'],
];

// A dev server of the kind the port manager ends as a tree: it starts two children that listen on ports
// of their own, then listens itself and prints {"children": [pids]}.
const treeServer = (port) => `
  const net = require('net');
  const { spawn } = require('child_process');
  const code = "require('net').createServer().listen(0, '127.0.0.1', () => console.log('ready')); setInterval(() => {}, 1 << 30);";
  const children = [0, 1].map(() => spawn(process.execPath, ['-e', code], { stdio: ['ignore', 'pipe', 'inherit'] }));
  Promise.all(children.map((c) => new Promise((r) => c.stdout.once('data', r)))).then(() =>
    net.createServer().listen(${port}, '127.0.0.1', () =>
      console.log(JSON.stringify({ children: children.map((c) => c.pid) }))));
  setInterval(() => {}, 1 << 30);`;

// A listener that ignores the terminate signal.
const stubbornServer = (port) => `
  process.on('SIGTERM', () => {});
  require('net').createServer().listen(${port}, '127.0.0.1', () => console.log('ready'));
  setInterval(() => {}, 1 << 30);`;

// The first of the candidates that nothing uses.
async function freeDevPort(candidates) {
  for (const [port, label] of candidates) if (await unused(port)) return { port, label };
  throw new Error(`none of the ports ${candidates.map(([port]) => port).join(', ')} is free`);
}

// A private session bus with a notification service of the test's own on it, both run as the
// application's user (a session bus takes only its own user); resolves to { address, notifications,
// next(predicate), stop }.
async function privateNotificationBus() {
  const user = process.env.PELLORA_E2E_USER;
  const asAppUser = (command, args, env = {}) =>
    user
      ? spawn('setpriv', ['--reuid', user, '--regid', user, '--init-groups', '--', 'env', ...Object.entries(env).map(([k, v]) => `${k}=${v}`), command, ...args], { stdio: ['pipe', 'pipe', 'inherit'] })
      : spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, ...env } });
  const bus = asAppUser('dbus-daemon', ['--session', '--nofork', '--print-address']);
  const address = await new Promise((resolve, reject) => {
    createInterface({ input: bus.stdout }).once('line', resolve);
    bus.once('exit', (code) => reject(new Error(`dbus-daemon ended (${code})`)));
  });
  const listener = asAppUser(process.env.PELLORA_E2E_NOTIFICATION_LISTENER, [], { DBUS_SESSION_BUS_ADDRESS: address });
  const notifications = [];
  const waiting = new Set();
  const lines = createInterface({ input: listener.stdout });
  await new Promise((resolve, reject) => {
    lines.on('line', (line) => {
      if (line === 'ready') return resolve();
      notifications.push(JSON.parse(line));
      for (const wake of waiting) wake();
    });
    listener.once('exit', (code) => reject(new Error(`the notification listener ended (${code})`)));
  });
  // Waits for a notification that passes `accept`: woken by each one that arrives.
  const next = (accept, what) =>
    new Promise((resolve, reject) => {
      const check = () => {
        const found = notifications.find(accept);
        if (!found) return;
        waiting.delete(check);
        clearTimeout(timer);
        resolve(found);
      };
      const timer = setTimeout(() => {
        waiting.delete(check);
        reject(new Error(`no notification ${what}; seen: ${JSON.stringify(notifications)}`));
      }, 30000);
      waiting.add(check);
      check();
    });
  const stop = async () => {
    for (const child of [listener, bus]) {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        await new Promise((resolve) => child.once('exit', resolve));
      }
    }
  };
  return { address, notifications, next, stop };
}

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
  // Processes the test's listeners started: ended by number only while their parent still runs (their
  // numbers are still theirs then).
  const stragglers = [];
  let conflict, killed, home;

  before(async () => {
    conflict = await listenOnFreeDevPort(['tcp', 'udp'], CONFLICT_PORTS);
    listeners.push(...conflict.children);
    killed = await listenOnFreeDevPort(['tcp'], KILL_PORTS);
    listeners.push(...killed.children);
    home = makeHome('ports');
  });
  after(async () => {
    for (const { parent, children } of stragglers) {
      if (!isRunning(parent)) continue;
      for (const pid of children) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {}
      }
    }
    await stopListeners(listeners);
  });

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
      const killButtons = (row) => row.$$('button[id^="port-kill-"], button[id^="port-force-kill-"]');
      for (const button of await killButtons(own)) {
        assert.equal(await button.getAttribute('aria-disabled'), 'true');
        assert.equal(await button.getAttribute('data-tooltip'), 'This is Pellora itself; it is not ended from here');
      }
      if (otherUser) {
        // Another user's listeners are folded away with the system's until asked for.
        await byId(browser, 'port-system-fold').click();
        const row = browser.$(`li*=:${port}`);
        await row.waitForExist({ timeoutMsg: "the other user's listener is not listed" });
        assert.match(await row.getProperty('textContent'), /another user/);
        const buttons = await killButtons(row);
        assert.equal(buttons.length, 2);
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
  it('ends a dev server with the children it started in one click, and offers Force Kill for one that stays', async () => {
    const tree = await freeDevPort(TREE_PORTS);
    const { child: parent, line } = await startNode(treeServer(tree.port));
    listeners.push(parent);
    const { children } = JSON.parse(line);
    stragglers.push({ parent, children });
    const stubborn = await freeDevPort(STUBBORN_PORTS);
    const { child: stays } = await startNode(stubbornServer(stubborn.port));
    listeners.push(stays);

    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      await waitFor(browser, () => rowsOf(browser, parent.pid), (rows) => rows.length === 1, 'the dev server is not listed');
      await byId(browser, `port-kill-${parent.pid}`).click();
      await answerConfirmation(browser, 'Kill');
      await browser.waitUntil(() => !isRunning(parent), { timeoutMsg: 'the dev server still runs' });
      await browser.waitUntil(() => children.every(hasEnded), { timeoutMsg: 'a child of the dev server still runs' });
      await waitForToast(browser, `node (PID ${parent.pid}) on port ${tree.port} with 2 processes it started`);

      await waitFor(browser, () => rowsOf(browser, stays.pid), (rows) => rows.length === 1, 'the stubborn server is not listed');
      await byId(browser, `port-kill-${stays.pid}`).click();
      await answerConfirmation(browser, 'Kill');
      const question = await answerConfirmation(browser, 'Force Kill');
      assert.match(question, new RegExp(`node \\(PID ${stays.pid}\\) is still listening on :${stubborn.port} — Force Kill\\?`));
      await browser.waitUntil(() => !isRunning(stays), { timeoutMsg: 'the force kill left it running' });
      assert.equal(stays.signalCode, 'SIGKILL');
      await screenshot(browser, 'port-manager-killed-tree');
    } finally {
      await app.stop();
    }
  });

  it("folds the system's listeners into one line, and tells a listener's folder and connections", async () => {
    const folder = realpathSync(mkdtempSync(path.join(os.tmpdir(), 'pellora-shop-')));
    giveToAppUser(folder);
    const { port } = await freeDevPort(TREE_PORTS);
    const { child: server } = await startNode(
      `require('net').createServer().listen(${port}, '127.0.0.1', () => console.log('ready')); setInterval(() => {}, 1 << 30);`,
      { cwd: folder },
    );
    listeners.push(server);
    const client = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
    });
    // Another user's listener, when the suite's own user is another than the application's.
    const other = process.env.PELLORA_E2E_USER ? await startListener('tcp', 0, { asSuite: true }).catch(() => null) : null;
    if (other) listeners.push(other);
    const app = await startApp({ home });
    try {
      const { browser } = app;
      await openPortManager(browser);
      const [row] = await waitFor(browser, () => rowsOf(browser, server.pid), (rows) => rows.length === 1 && /1 connection\b/.test(rows[0]), 'the server with its connection is not listed');
      assert.ok(row.includes(folder), `the folder ${folder} is shown: ${row}`);
      const fold = byId(browser, 'port-system-fold');
      if (other) {
        await fold.waitForExist({ timeoutMsg: 'no fold of system listeners' });
        assert.match(await fold.getProperty('textContent'), /\d+ system listeners?/);
        const manager = browser.$('app-port-manager');
        assert.equal(await manager.$$('li*=another user').length, 0, "another user's listener is folded away");
        await fold.click();
        await manager.$('li*=another user').waitForExist();
        assert.equal(await byId(browser, 'port-hide-system').getProperty('checked'), false);
      }
      await screenshot(browser, 'port-manager-owners');
    } finally {
      client.destroy();
      await app.stop();
    }
  });

  it('tells with a desktop notification when a starred port stops and starts listening', async () => {
    const watched = await freeDevPort(WATCHED_PORTS);
    const code = `require('net').createServer().listen(${watched.port}, '127.0.0.1', () => console.log('ready')); setInterval(() => {}, 1 << 30);`;
    const { child: first } = await startNode(code);
    listeners.push(first);
    const bus = await privateNotificationBus();
    const app = await startApp({ home, env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
    try {
      const { browser } = app;
      await openPortManager(browser);
      await waitFor(browser, () => rowsOf(browser, first.pid), (rows) => rows.length === 1, 'the server is not listed');
      await byId(browser, `port-watch-${first.pid}`).click();
      assert.equal(await byId(browser, `port-watch-${first.pid}`).getAttribute('aria-pressed'), 'true');
      await stopListeners([first]);
      const stopped = await bus.next((n) => n.summary === `Port ${watched.port} stopped listening`, 'of the port stopping');
      assert.equal(stopped.app, 'Pellora');

      // The Dev Ports tab keeps the watched port, free now.
      await byId(browser, 'port-tab-dev').click();
      await byId(browser, 'port-btn-refresh').click();
      await browser.$(`li[data-free-port="${watched.port}"]*=free`).waitForExist({ timeoutMsg: 'the watched port is not listed as free' });

      const { child: second } = await startNode(code);
      listeners.push(second);
      const started = await bus.next((n) => n.summary === `Port ${watched.port} is listening`, 'of the port starting');
      assert.match(started.body, new RegExp(`node \\(PID ${second.pid}\\)`));
      await screenshot(browser, 'port-manager-watched');
    } finally {
      await app.stop();
      await bus.stop();
    }
  });
});
