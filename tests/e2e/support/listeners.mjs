// Listening processes for the port manager's tests, run as the application's user so that its port
// tools may see them and end them.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';

const user = process.env.PELLORA_E2E_USER;

const scripts = {
  tcp: (port) =>
    `require('net').createServer().listen(${port}, '127.0.0.1', () => console.log('ready'));`,
  udp: (port) =>
    `const s = require('dgram').createSocket('udp4'); s.bind(${port}, '127.0.0.1', () => console.log('ready'));`,
};

// Starts `node` holding one socket (kind "tcp" or "udp") on the port; resolves once it listens. With
// `asSuite`, it runs as the suite's own user rather than the application's (another user's listener, when
// the two differ).
export function startListener(kind, port, { asSuite = false } = {}) {
  const code = `${scripts[kind](port)} setInterval(() => {}, 1 << 30);`;
  // setpriv changes the user and then runs node itself, so the child's pid is node's.
  const [command, args] = user && !asSuite
    ? ['setpriv', ['--reuid', user, '--regid', user, '--init-groups', '--', process.execPath, '-e', code]]
    : [process.execPath, ['-e', code]];
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let errors = '';
    child.stderr.on('data', (chunk) => (errors += chunk));
    child.stdout.once('data', () => resolve(child));
    child.once('exit', (code) => reject(new Error(`listener on ${kind} ${port} ended (${code}): ${errors}`)));
  });
}

// Starts `node -e code` as the application's user (or, with `asSuite`, the suite's own) with its working
// folder `cwd`; resolves to { child, line } once it has printed its first line.
export function startNode(code, { asSuite = false, cwd } = {}) {
  const [command, args] = user && !asSuite
    ? ['setpriv', ['--reuid', user, '--regid', user, '--init-groups', '--', process.execPath, '-e', code]]
    : [process.execPath, ['-e', code]];
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], cwd });
  return new Promise((resolve, reject) => {
    let errors = '';
    let out = '';
    child.stderr.on('data', (chunk) => (errors += chunk));
    const onData = (chunk) => {
      out += chunk;
      const end = out.indexOf('\n');
      if (end < 0) return;
      child.stdout.off('data', onData);
      resolve({ child, line: out.slice(0, end) });
    };
    child.stdout.on('data', onData);
    child.once('exit', (code) => reject(new Error(`node ended (${code}): ${errors}`)));
  });
}

// Whether the process with this number has ended: gone from the process table, or ended and waiting to be
// collected.
export function hasEnded(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return /\) [ZX] /.test(stat);
  } catch {
    return true;
  }
}

export function isRunning(child) {
  return child.exitCode === null && child.signalCode === null;
}

export async function stopListeners(children) {
  for (const child of children) {
    if (isRunning(child)) {
      child.kill('SIGKILL');
      await new Promise((resolve) => child.once('exit', resolve));
    }
  }
}
