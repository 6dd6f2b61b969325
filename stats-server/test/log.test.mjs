// The service's bounded log, on real files in a temporary folder, with a clock of the test's own.
import assert from 'node:assert/strict';
import { chmodSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, it } from 'node:test';

const { BoundedLog } = createRequire(import.meta.url)('../log.js');

// A Parse error as Parse Server hands it to its logger: a client's fault.
class ParseError extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}

describe('the bounded log', () => {
  let dir;
  let file;
  let now;
  const open = (options = {}) => new BoundedLog({ file, timer: false, now: () => now, ...options });
  const lines = (name = file) => readFileSync(name, 'utf8').split('\n').filter(Boolean);
  // The entries, without their time; an internal error's stack frames follow on lines of their own.
  const entries = () =>
    lines()
      .filter((line) => /^\d{4}-/.test(line))
      .map((line) => line.replace(/^\S+ /, ''));

  beforeEach(() => {
    dir = mkdtempSync(path.join(tmpdir(), 'pellora-log-'));
    file = path.join(dir, 'server.log');
    now = Date.parse('2030-01-01T00:00:00Z');
  });
  afterEach(() => rmSync(dir, { recursive: true, force: true }));

  it('rotates at its size, keeps its generations readable by owner and group only, and drops the oldest', () => {
    writeFileSync(file, 'from an earlier run\n');
    chmodSync(file, 0o644);
    const log = open({ maxBytes: 1000, generations: 2 });
    for (let n = 0; n < 100; n++) log.log('warn', `entry ${n} `.padEnd(80, '.'));
    log.close();
    assert.deepEqual(readdirSync(dir).sort(), ['server.log', 'server.log.1', 'server.log.2']);
    for (const name of readdirSync(dir)) {
      const stat = statSync(path.join(dir, name));
      assert.ok(stat.size <= 1000, `${name} holds ${stat.size} bytes`);
      assert.equal(stat.mode & 0o777, 0o640, name);
    }
    assert.match(lines().at(-1), /entry 99 /);
    assert.match(lines(`${file}.1`).at(-1), /entry \d+ /);
    assert.ok(!readdirSync(dir).some((name) => readFileSync(path.join(dir, name), 'utf8').includes('earlier run')));
  });

  it("writes a minute's budget of refused requests, counts the rest, and says how many it left out", () => {
    const log = open({ budgets: { refused: 3, other: 5 } });
    for (let n = 0; n < 1000; n++) log.log('error', 'Parse error: ', new ParseError(119, `refusal ${n}`));
    log.log('error', 'beforeSave failed', { className: 'pellora_tool_stats', error: { code: 119, message: 'no' } });
    log.log('error', 'Uncaught internal server error.', new ParseError(1, 'internal'));
    log.log('warn', 'the database restarted');
    assert.deepEqual(entries(), [
      'error: Parse error:  refusal 0 (code 119)',
      'error: Parse error:  refusal 1 (code 119)',
      'error: Parse error:  refusal 2 (code 119)',
      // Internal errors and everything else have a budget of their own.
      'error: Uncaught internal server error. internal',
      'warn: the database restarted',
    ]);
    assert.match(lines().at(-2), /^ {4}at /);
    now += 60_000;
    log.flush();
    assert.match(
      lines().at(-1),
      /warn: 998 entries about refused requests were left out of the log between 2030-01-01T00:00:00.000Z and 2030-01-01T00:01:00.000Z$/,
    );
    log.log('error', 'Parse error: ', new ParseError(119, 'a new minute'));
    assert.match(lines().at(-1), /a new minute \(code 119\)$/);
    log.close();
  });

  it('keeps every entry on one line of bounded length, and leaves out levels below its own', () => {
    const log = open({ level: 'warn', maxLine: 200 });
    log.log('warn', 'object id from a client: "a\nerror: forged line\r"');
    log.log('error', 'x'.repeat(5000));
    log.log('info', 'not written');
    log.close();
    assert.deepEqual(entries(), [
      'warn: object id from a client: "a\\x0aerror: forged line\\x0d"',
      `error: ${'x'.repeat(200)}… (4800 more characters)`,
    ]);
  });
});
