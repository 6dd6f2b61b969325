// Starting the real Pellora window under WebKitWebDriver, and the small helpers the specs share.
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { remote } from 'webdriverio';

const runDir = process.env.PELLORA_E2E_RUN_DIR;
const user = process.env.PELLORA_E2E_USER; // set when the suite runs as root
const outDir = process.env.PELLORA_E2E_OUT;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function waitForPort(port, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`WebKitWebDriver did not listen on port ${port}`);
}

// Hands files made by the suite to the user the application runs as.
export function giveToAppUser(target) {
  if (user) execFileSync('chown', ['-R', `${user}:`, target]);
}

// A fresh home folder for one test, owned by the application's user. `setup(home)` may fill it first.
export function makeHome(name, setup) {
  const home = mkdtempSync(path.join(runDir, `${name}-`));
  mkdirSync(home, { recursive: true });
  if (setup) setup(home);
  giveToAppUser(home);
  return home;
}

export function writeFile(file, content = '') {
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, content);
}

// Starts the application with its own WebKitWebDriver and returns { browser, stop }. `args` follow
// "--automation" on the application's command line (links it is started on).
export async function startApp({ home, env = {}, args = [] }) {
  const port = await freePort();
  const vars = {
    PATH: process.env.PATH,
    DISPLAY: process.env.DISPLAY,
    HOME: home,
    LANG: 'C.UTF-8',
    NO_AT_BRIDGE: '1',
    ...env,
  };
  const command = user
    ? ['runuser', ['-u', user, '--', 'env', '-i', ...Object.entries(vars).map(([k, v]) => `${k}=${v}`),
        'WebKitWebDriver', `--port=${port}`]]
    : ['WebKitWebDriver', [`--port=${port}`]];
  const driver = spawn(command[0], command[1], {
    env: user ? process.env : { ...process.env, ...vars },
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let driverErrors = '';
  driver.stderr.on('data', (chunk) => (driverErrors += chunk));
  try {
    await waitForPort(port, 10000);
    const browser = await remote({
      hostname: '127.0.0.1',
      port,
      logLevel: 'silent',
      connectionRetryCount: 0,
      // How long a wait for a state of the page may take before it fails; the waits end as soon as
      // the state is there, so this only matters on a machine that is very busy.
      waitforTimeout: 20000,
      capabilities: {
        'webkitgtk:browserOptions': { binary: process.env.PELLORA_E2E_BINARY, args: ['--automation', ...args] },
        'wdio:enforceWebDriverClassic': true,
      },
    });
    await browser.waitUntil(() => browser.execute(() => document.readyState === 'complete'), {
      timeout: 30000,
      timeoutMsg: 'the interface did not load',
    });
    const stop = async () => {
      // Ending the session closes the application; the driver answers "no such window" when the
      // window went first, which is no failure here.
      await browser.deleteSession().catch(() => {});
      try {
        process.kill(-driver.pid, 'SIGTERM');
      } catch {}
      await new Promise((resolve) => (driver.exitCode !== null ? resolve() : driver.once('exit', resolve)));
    };
    return { browser, stop };
  } catch (error) {
    try {
      process.kill(-driver.pid, 'SIGKILL');
    } catch {}
    throw new Error(`${error.message}\n${driverErrors}`);
  }
}

// Runs the command `pellora` with these arguments as the application's user would from a terminal or the
// desktop (a clicked link): { status, stdout, stderr } once it has ended.
export function runCommand({ home, args = [], env = {} }) {
  const vars = { PATH: process.env.PATH, DISPLAY: process.env.DISPLAY, HOME: home, LANG: 'C.UTF-8', ...env };
  const assignments = Object.entries(vars).map(([k, v]) => `${k}=${v}`);
  const [command, argv] = user
    ? ['runuser', ['-u', user, '--', 'env', '-i', ...assignments, process.env.PELLORA_E2E_BINARY, ...args]]
    : ['env', ['-i', ...assignments, process.env.PELLORA_E2E_BINARY, ...args]];
  const ran = spawnSync(command, argv, { encoding: 'utf8', timeout: 60000 });
  return { status: ran.status, stdout: ran.stdout, stderr: ran.stderr };
}

// Opens a link the way another program on the desktop does, through xdg-open, as the application's user in
// that home: { status, stdout, stderr } once xdg-open has ended.
export function runXdgOpen({ home, link, env = {} }) {
  const vars = { PATH: process.env.PATH, DISPLAY: process.env.DISPLAY, HOME: home, LANG: 'C.UTF-8', BROWSER: '/bin/false', ...env };
  const assignments = Object.entries(vars).map(([k, v]) => `${k}=${v}`);
  const [command, argv] = user
    ? ['runuser', ['-u', user, '--', 'env', '-i', ...assignments, '/usr/bin/xdg-open', link]]
    : ['env', ['-i', ...assignments, '/usr/bin/xdg-open', link]];
  const ran = spawnSync(command, argv, { encoding: 'utf8', timeout: 60000 });
  return { status: ran.status, stdout: ran.stdout, stderr: ran.stderr };
}

// Calls a command through the page's bridge: { result } or { error } with the error text.
export async function invoke(browser, command, args) {
  // The automation takes an answer object with an "error" member for a failed script, so the page
  // answers in another shape.
  const answer = await browser.executeAsync(
    (command, args, done) => {
      window.__pellora.invoke(command, args).then(
        (result) => done({ result }),
        (reason) => done({ rejected: reason instanceof Error ? reason.message : String(reason) }),
      );
    },
    command,
    args ?? null,
  );
  return 'rejected' in answer ? { error: answer.rejected } : answer;
}

// Resolves once the page has drawn two more frames, so what was just changed is on screen.
export async function drawn(browser) {
  await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
}

export async function screenshot(browser, name) {
  if (!outDir) return;
  mkdirSync(outDir, { recursive: true });
  // Nothing fades under automation: once drawn, the colours are the final ones.
  await drawn(browser);
  await browser.saveScreenshot(path.join(outDir, `${name}.png`));
}

export const byId = (browser, id) => browser.$(`#${id}`);

// Waits until the window's local storage has written `key` to disk: the page's writes reach the files
// a moment after it makes them, and an application stopped before that starts without them.
export async function waitForStoredKey(browser, home, key) {
  const folder = path.join(home, '.local/share/pellora/webkit/localstorage');
  const forms = [Buffer.from(key), Buffer.from(key, 'utf16le')];
  const written = () => {
    try {
      return readdirSync(folder).some((file) => {
        const bytes = readFileSync(path.join(folder, file));
        return forms.some((form) => bytes.includes(form));
      });
    } catch {
      return false;
    }
  };
  await browser.waitUntil(written, { timeoutMsg: `${key} did not reach the local storage files` });
}
