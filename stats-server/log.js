// The service's log: one line per entry, in a file rotated by size (a few older generations kept, readable
// by its owner and group only), or on standard output when no file is named. Entries fall in two kinds,
// each with its own budget per minute: those about a refused request (a client's fault, which anyone can
// cause as often as they like) and all others. What goes over a budget is counted, and one line per minute
// says how many entries were left out, so no client can make the log grow by more than a few lines a
// minute, and the file never holds more than (generations + 1) × its size.
'use strict';

const fs = require('node:fs');

const LEVELS = ['error', 'warn', 'info', 'verbose', 'debug', 'silly'];
const DEFAULTS = {
  file: null,
  maxBytes: 1024 * 1024,
  generations: 3,
  level: 'info',
  windowMs: 60_000,
  budgets: { refused: 20, other: 200 },
  maxLine: 2000,
  now: Date.now,
};
const INTERNAL_SERVER_ERROR = 1;

// Control characters of outside text (a client's object id, a value it sent) never start a new line.
function escape(text) {
  return String(text).replace(
    /[\u0000-\u001f\u007f\u2028\u2029]/g,
    (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`,
  );
}

function isParseError(value) {
  return value instanceof Error && typeof value.code === 'number';
}

// A client's fault: a Parse error other than an internal one (also as the `error` of a trigger's details),
// or an HTTP error in the 400s.
function isRefusal(args) {
  return args.some((arg) => {
    if (!arg || typeof arg !== 'object') return false;
    if (isParseError(arg)) return arg.code !== INTERNAL_SERVER_ERROR;
    if (arg instanceof Error) return arg.status >= 400 && arg.status < 500;
    const inner = arg.error;
    return inner && typeof inner === 'object' && typeof inner.code === 'number' && inner.code !== INTERNAL_SERVER_ERROR;
  });
}

function describe(arg) {
  if (typeof arg === 'string') return escape(arg);
  if (isParseError(arg) && arg.code !== INTERNAL_SERVER_ERROR) return `${escape(arg.message)} (code ${arg.code})`;
  if (arg instanceof Error) {
    const frames = String(arg.stack ?? '')
      .split('\n')
      .slice(1, 9)
      .map((frame) => `\n    ${escape(frame.trim())}`);
    return `${escape(arg.message)}${frames.join('')}`;
  }
  try {
    return escape(JSON.stringify(arg));
  } catch {
    return escape(String(arg));
  }
}

class BoundedLog {
  constructor(options = {}) {
    this.options = { ...DEFAULTS, ...options, budgets: { ...DEFAULTS.budgets, ...options.budgets } };
    this.threshold = LEVELS.indexOf(this.options.level);
    if (this.threshold < 0) this.threshold = LEVELS.indexOf('info');
    this.windows = {};
    this.fd = null;
    this.size = 0;
    if (this.options.file) this.open();
    if (options.timer !== false) {
      this.timer = setInterval(() => this.flush(), this.options.windowMs);
      this.timer.unref();
    }
  }

  // Parse Server's logger adapter interface: log(level, message, ...details).
  log(level, ...args) {
    const rank = LEVELS.indexOf(level);
    if (rank < 0 || rank > this.threshold) return;
    const kind = isRefusal(args) ? 'refused' : 'other';
    const now = this.options.now();
    const window = this.window(kind, now);
    if (window.count >= this.options.budgets[kind]) {
      window.dropped++;
      return;
    }
    window.count++;
    this.writeEntry(now, level, args.map(describe).join(' '));
  }

  // Writes the line that says how many entries each kind left out, for every window that has ended.
  flush() {
    const now = this.options.now();
    for (const kind of Object.keys(this.windows)) this.window(kind, now);
  }

  close() {
    clearInterval(this.timer);
    this.flush();
    if (this.fd !== null) fs.closeSync(this.fd);
    this.fd = null;
  }

  window(kind, now) {
    let window = this.windows[kind];
    if (window && now - window.start < this.options.windowMs) return window;
    if (window?.dropped) {
      const what = kind === 'refused' ? 'entries about refused requests' : 'other entries';
      this.writeEntry(
        now,
        'warn',
        `${window.dropped} ${what} were left out of the log between ${new Date(window.start).toISOString()} and ${new Date(now).toISOString()}`,
      );
    }
    window = { start: now, count: 0, dropped: 0 };
    this.windows[kind] = window;
    return window;
  }

  writeEntry(now, level, text) {
    const { maxLine } = this.options;
    const cut = text.length > maxLine ? `${text.slice(0, maxLine)}… (${text.length - maxLine} more characters)` : text;
    const line = Buffer.from(`${new Date(now).toISOString()} ${level}: ${cut}\n`);
    if (!this.options.file) {
      process.stdout.write(line);
      return;
    }
    try {
      if (this.fd === null) this.open();
      if (this.size > 0 && this.size + line.length > this.options.maxBytes) this.rotate();
      fs.writeSync(this.fd, line);
      this.size += line.length;
    } catch {
      // A full disk or a removed folder costs log lines, never the service.
    }
  }

  open() {
    this.fd = fs.openSync(this.options.file, 'a', 0o640);
    fs.fchmodSync(this.fd, 0o640);
    this.size = fs.fstatSync(this.fd).size;
  }

  // server.log becomes server.log.1, server.log.1 becomes server.log.2, and so on; the oldest goes.
  rotate() {
    const { file, generations } = this.options;
    fs.closeSync(this.fd);
    this.fd = null;
    for (let n = generations; n >= 1; n--) {
      try {
        fs.renameSync(n === 1 ? file : `${file}.${n - 1}`, `${file}.${n}`);
      } catch (error) {
        if (error.code !== 'ENOENT') throw error;
      }
    }
    if (generations === 0) fs.truncateSync(file, 0);
    this.open();
  }
}

// Sends what the libraries print with console.* through the log as well, so nothing reaches the disk
// around its bounds.
function captureConsole(log) {
  const levels = { error: 'error', warn: 'warn', info: 'info', log: 'info', debug: 'debug' };
  for (const [method, level] of Object.entries(levels)) console[method] = (...args) => log.log(level, ...args);
}

module.exports = { BoundedLog, captureConsole };
