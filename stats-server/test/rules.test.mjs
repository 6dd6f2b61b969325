// The statistics service's rules, against the real service that stats-server/start runs (./test starts
// one and sets PELLORA_STATS_URL, PELLORA_STATS_APP_ID and PELLORA_STATS_MASTER_KEY).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { beforeEach, describe, it } from 'node:test';

const url = process.env.PELLORA_STATS_URL;
const appId = process.env.PELLORA_STATS_APP_ID;
const masterKey = process.env.PELLORA_STATS_MASTER_KEY;
if (!url || !appId || !masterKey) {
  throw new Error('Start the service first (stats-server/start) and set PELLORA_STATS_URL, PELLORA_STATS_APP_ID and PELLORA_STATS_MASTER_KEY');
}
const STATS = `${url}/classes/pellora_tool_stats`;
const TOOL = 'port-manager';

// One request as a client sends it (or, with `master`, as the administrator), answered as
// { status, body }.
async function request(method, address, body, { master = false } = {}) {
  const response = await fetch(address, {
    method,
    headers: {
      'X-Parse-Application-Id': appId,
      ...(master ? { 'X-Parse-Master-Key': masterKey } : {}),
      ...(body ? { 'Content-Type': 'application/json' } : {}),
    },
    body: body ? JSON.stringify(body) : undefined,
  });
  return { status: response.status, body: await response.json() };
}

const increment = (amount, id = TOOL) =>
  request('PUT', `${STATS}/${id}`, { installCount: { __op: 'Increment', amount } });
const stored = async (id = TOOL) => (await request('GET', `${STATS}/${id}`, undefined, { master: true })).body;
const setCount = (installCount, id = TOOL) =>
  request('PUT', `${STATS}/${id}`, { installCount }, { master: true });

// The catalogue's ids, as the interface lists them.
const catalogueIds = [
  ...readFileSync(new URL('../../ui/src/app/core/tool-catalog.ts', import.meta.url), 'utf8').matchAll(
    /^ {4}id: '([^']+)'/gm,
  ),
].map((m) => m[1]);

describe('the statistics service', () => {
  beforeEach(async () => {
    assert.equal((await setCount(10)).status, 200);
  });

  it('lets anyone read one object of statistics per catalogue tool', async () => {
    const { status, body } = await request('GET', `${STATS}?limit=1000`);
    assert.equal(status, 200);
    assert.equal(catalogueIds.length, 10);
    assert.deepEqual(body.results.map((o) => o.objectId).sort(), [...catalogueIds].sort());
    const one = body.results.find((o) => o.objectId === TOOL);
    assert.deepEqual(
      { ...one, createdAt: undefined, updatedAt: undefined },
      { objectId: TOOL, installCount: 10, favoriteCount: 0, ratingAvg: 0, ratingCount: 0, reviews: [], createdAt: undefined, updatedAt: undefined },
    );
  });

  it('moves the stored count by exactly one for an install and an uninstall', async () => {
    const up = await increment(1);
    assert.equal(up.status, 200);
    assert.equal(up.body.installCount, 11);
    assert.equal((await stored()).installCount, 11);
    assert.equal((await increment(-1)).status, 200);
    assert.equal((await stored()).installCount, 10);
  });

  it('counts 50 installs sent at once by as many clients exactly', async () => {
    const answers = await Promise.all(Array.from({ length: 50 }, () => increment(1)));
    assert.deepEqual(new Set(answers.map((a) => a.status)), new Set([200]));
    assert.equal((await stored()).installCount, 60);
  });

  it('refuses every other change from a client and leaves the object as it was', async () => {
    const before = await stored();
    const refused = [
      ['an increment by 5', 'PUT', `${STATS}/${TOOL}`, { installCount: { __op: 'Increment', amount: 5 } }],
      ['an increment by 0', 'PUT', `${STATS}/${TOOL}`, { installCount: { __op: 'Increment', amount: 0 } }],
      ['a set count', 'PUT', `${STATS}/${TOOL}`, { installCount: 11 }],
      ['a set rating', 'PUT', `${STATS}/${TOOL}`, { ratingAvg: 5 }],
      ['an increment of another field', 'PUT', `${STATS}/${TOOL}`, { favoriteCount: { __op: 'Increment', amount: 1 } }],
      ['an increment with another field', 'PUT', `${STATS}/${TOOL}`, { installCount: { __op: 'Increment', amount: 1 }, ratingCount: 3 }],
      ['a new field', 'PUT', `${STATS}/${TOOL}`, { installCount: { __op: 'Increment', amount: 1 }, hacked: true }],
      ['an access list', 'PUT', `${STATS}/${TOOL}`, { ACL: {} }],
      ['a created object', 'POST', STATS, { objectId: 'new-tool', installCount: 1 }],
      ['an increment of an object that does not exist', 'PUT', `${STATS}/new-tool`, { installCount: { __op: 'Increment', amount: 1 } }],
      ['a deletion', 'DELETE', `${STATS}/${TOOL}`],
      ['a deletion in a batch', 'POST', `${url}/batch`, { requests: [{ method: 'DELETE', path: `/parse/classes/pellora_tool_stats/${TOOL}` }] }],
      ['a new class', 'POST', `${url}/classes/Other`, { a: 1 }],
      ['a sign-up', 'POST', `${url}/users`, { username: 'someone', password: 'secret' }],
    ];
    for (const [what, method, address, body] of refused) {
      const answer = await request(method, address, body);
      const failed = answer.status >= 400 || (Array.isArray(answer.body) && answer.body.every((r) => r.error));
      assert.ok(failed, `${what} was accepted: ${JSON.stringify(answer.body)}`);
    }
    assert.deepEqual(await stored(), before);
    assert.equal((await request('GET', `${STATS}/new-tool`, undefined, { master: true })).status, 404);
  });

  it('never lets the count go below zero, not even when uninstalls race', async () => {
    await setCount(0);
    const below = await increment(-1);
    assert.equal(below.status, 400);
    assert.match(below.body.error, /cannot go below 0/);
    assert.equal((await stored()).installCount, 0);

    await setCount(1);
    const answers = await Promise.all(Array.from({ length: 10 }, () => increment(-1)));
    assert.equal(answers.filter((a) => a.status === 200).length, 1);
    assert.equal((await stored()).installCount, 0);
  });
});
