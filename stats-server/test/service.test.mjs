// How the service that stats-server/start runs is set up: the database role Parse Server connects as, its
// log, and starting it again. Against the instance ./test starts (PELLORA_STATS_DIR is its folder).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import pgPromise from 'pg-promise';

const url = process.env.PELLORA_STATS_URL;
const appId = process.env.PELLORA_STATS_APP_ID;
const masterKey = process.env.PELLORA_STATS_MASTER_KEY;
const dir = process.env.PELLORA_STATS_DIR;
if (!url || !appId || !masterKey || !dir) {
  throw new Error(
    'Start the service first (stats-server/start) and set PELLORA_STATS_URL, PELLORA_STATS_APP_ID, PELLORA_STATS_MASTER_KEY and PELLORA_STATS_DIR',
  );
}
const STATS = `${url}/classes/pellora_tool_stats`;
const pgp = pgPromise();
const secret = (name) => readFileSync(path.join(dir, name), 'utf8').trim();
const pgPort = secret('pg.port');
const connect = (database = 'pellora_stats') =>
  pgp({
    host: '127.0.0.1',
    port: Number(pgPort),
    database,
    user: 'pellora_stats_service',
    password: secret('service-password'),
    max: 1,
  });

async function request(method, address, body, { master = false } = {}) {
  const response = await fetch(address, {
    method,
    headers: {
      'X-Parse-Application-Id': appId,
      ...(master ? { 'X-Parse-Master-Key': masterKey } : {}),
      'Content-Type': 'application/json',
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

// Bytes in the server's log files (server.log and its older generations).
const logBytes = () =>
  readdirSync(dir)
    .filter((name) => /^server\.log(\.\d+)?$/.test(name))
    .reduce((sum, name) => sum + statSync(path.join(dir, name)).size, 0);
const fileBytes = (name) => statSync(path.join(dir, name)).size;

describe('the statistics service as it runs', () => {
  let db;
  before(() => {
    db = connect();
  });
  after(() => pgp.end());

  it('connects to PostgreSQL as its own role, which may read and update rows and change nothing else', async () => {
    // Every session on the database but this test's belongs to the service's role.
    await request('GET', `${STATS}?limit=1`);
    const users = await db.map(
      `SELECT DISTINCT usename FROM pg_stat_activity
        WHERE datname = current_database() AND backend_type = 'client backend' AND pid <> pg_backend_pid()`,
      [],
      (row) => row.usename,
    );
    assert.deepEqual(users, ['pellora_stats_service']);
    const role = await db.one('SELECT rolsuper, rolcreatedb, rolcreaterole FROM pg_roles WHERE rolname = current_user');
    assert.deepEqual(role, { rolsuper: false, rolcreatedb: false, rolcreaterole: false });

    assert.equal(await db.one('SELECT count(*)::int AS n FROM pellora_tool_stats', [], (row) => row.n), 10);
    await db.none(`UPDATE pellora_tool_stats SET "ratingCount" = "ratingCount" WHERE "objectId" = 'qr-code'`);
    const refused = [
      'CREATE TABLE made_by_service (a int)',
      'CREATE TEMPORARY TABLE made_by_service (a int)',
      'CREATE SCHEMA made_by_service',
      `CREATE FUNCTION made_by_service() RETURNS int LANGUAGE sql AS 'SELECT 1'`,
      'ALTER TABLE pellora_tool_stats DROP CONSTRAINT pellora_install_count_not_negative',
      'CREATE INDEX made_by_service ON pellora_tool_stats ("ratingAvg")',
      `INSERT INTO pellora_tool_stats ("objectId") VALUES ('made-by-service')`,
      'DELETE FROM pellora_tool_stats',
      'TRUNCATE pellora_tool_stats',
      `UPDATE "_SCHEMA" SET "isParseClass" = true`,
      `INSERT INTO "_User" ("objectId") VALUES ('made-by-service')`,
    ];
    for (const sql of refused) await assert.rejects(db.none(sql), /permission denied|must be owner/, sql);
    await assert.rejects(connect('postgres').one('SELECT 1'), /permission denied for database/);
  });

  it('refuses, with the master key too, to change the schema or add and remove objects', async () => {
    const attempts = [
      ['POST', `${url}/schemas/MadeByService`, { className: 'MadeByService', fields: { a: { type: 'String' } } }],
      ['POST', STATS, { objectId: 'made-by-service', installCount: 0 }],
      ['DELETE', `${STATS}/quick-notes`],
      ['PUT', `${url}/config`, { params: { a: 1 } }],
    ];
    for (const [method, address, body] of attempts) {
      const answer = await request(method, address, body, { master: true });
      assert.equal(answer.status, 400, `${method} ${address}: ${JSON.stringify(answer.body)}`);
    }
    assert.equal(await db.one(`SELECT to_regclass('"MadeByService"') AS t`, [], (row) => row.t), null);
    assert.equal((await request('GET', `${STATS}/quick-notes`)).status, 200);
    // What the administrator does change still works.
    assert.equal((await request('PUT', `${STATS}/quick-notes`, { ratingAvg: 0 }, { master: true })).status, 200);
  });

  it('keeps its log to its owner and group, and lets no client make it grow by refused requests', async () => {
    assert.equal(statSync(path.join(dir, 'server.log')).mode & 0o777, 0o640);
    assert.equal(statSync(path.join(dir, 'postgres.log')).mode & 0o777, 0o640);
    const logBefore = logBytes();
    const postgresBefore = fileBytes('postgres.log');
    const outBefore = fileBytes('server.out');

    // 2,000 refused writes, eight at a time; then uninstalls racing at 0, each race meeting the database's check.
    const refused = { installCount: { __op: 'Increment', amount: 5 } };
    let sent = 0;
    const client = async () => {
      while (sent < 2000) {
        sent++;
        assert.equal((await request('PUT', `${STATS}/image-tools`, refused)).status, 400);
      }
    };
    await Promise.all(Array.from({ length: 8 }, client));
    for (let round = 0; round < 20; round++) {
      await request('PUT', `${STATS}/image-tools`, { installCount: 1 }, { master: true });
      await Promise.all(
        Array.from({ length: 10 }, () =>
          request('PUT', `${STATS}/image-tools`, { installCount: { __op: 'Increment', amount: -1 } }),
        ),
      );
    }

    // Unbounded, each refusal added about 1 KB to server.log and each lost race about 550 bytes to
    // postgres.log: 2 MB and 100 KB here.
    assert.ok(logBytes() - logBefore < 64 * 1024, `server.log grew by ${logBytes() - logBefore} bytes`);
    assert.ok(
      fileBytes('postgres.log') - postgresBefore < 4 * 1024,
      `postgres.log grew by ${fileBytes('postgres.log') - postgresBefore} bytes`,
    );
    assert.equal(fileBytes('server.out') - outBefore, 0);
  });

  it('changes nothing when started again while it runs', async () => {
    const pid = secret('server.pid');
    const env = readFileSync(path.join(dir, 'stats.env'), 'utf8');
    await request('PUT', `${STATS}/pdf-tools`, { installCount: 7 }, { master: true });
    await promisify(execFile)(path.resolve(import.meta.dirname, '../start'), { env: process.env });
    assert.equal(secret('server.pid'), pid);
    assert.equal(readFileSync(path.join(dir, 'stats.env'), 'utf8'), env);
    assert.equal((await request('GET', `${STATS}/pdf-tools`)).body.installCount, 7);
    const answer = await request('PUT', `${STATS}/pdf-tools`, { installCount: { __op: 'Increment', amount: 1 } });
    assert.equal(answer.body.installCount, 8);
  });
});
