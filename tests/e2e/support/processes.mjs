// The processes a test caused to run that are not its own children, such as the browsers the
// application starts on a test's profile: found by an argument that names a folder the test made, and
// ended by their pids. Nothing else on the machine is ever signalled.
import { readFileSync, readdirSync } from 'node:fs';

// The argument lists of the live processes, by pid.
function liveProcesses() {
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const args = readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0').filter(Boolean);
      if (args.length > 0) found.push({ pid: Number(name), args });
    } catch {
      // Ended while the table was read.
    }
  }
  return found;
}

// Processes one of whose arguments holds the folder's path (as "--user-data-dir=FOLDER" or
// "--database=FOLDER/Crashpad" do): { pid, args }.
export function processesNaming(folder) {
  return liveProcesses().filter(({ args }) => args.some((arg) => arg.includes(folder)));
}

function isGone(pid) {
  try {
    // A process that ended but was not yet reaped by its parent counts as gone.
    return readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').startsWith('Z');
  } catch {
    return true;
  }
}

async function waitUntilGone(pids, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (pids.some((pid) => !isGone(pid)) && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return pids.filter((pid) => !isGone(pid));
}

function signal(pid, name) {
  try {
    process.kill(pid, name);
  } catch {
    // Already gone.
  }
}

// Asks the processes to end (SIGTERM), and ends those still there after a while (SIGKILL). Resolves
// once all of them are gone.
export async function endProcesses(pids, { graceMs = 10000 } = {}) {
  for (const pid of pids) signal(pid, 'SIGTERM');
  const left = await waitUntilGone(pids, graceMs);
  for (const pid of left) signal(pid, 'SIGKILL');
  const stuck = await waitUntilGone(left, 10000);
  if (stuck.length > 0) throw new Error(`processes ${stuck.join(', ')} did not end`);
}
