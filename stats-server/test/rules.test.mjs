// The statistics service's rules, against the real service that stats-server/start runs (./test starts
// one and sets PELLORA_STATS_URL, PELLORA_STATS_APP_ID and PELLORA_STATS_MASTER_KEY).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { beforeEach, describe, it } from 'node:test';

const url = process.env.PELLORA_STATS_URL;
const appId = process.env.PELLORA_STATS_APP_ID;
const masterKey = process.env.PELLORA_STATS_MASTER_KEY;
if (!url || !appId || !masterKey) {
  throw new Error(
    'Start the service first (stats-server/start) and set PELLORA_STATS_URL, PELLORA_STATS_APP_ID and PELLORA_STATS_MASTER_KEY',
  );
}
const STATS = `${url}/classes/pellora_tool_stats`;
const TOOL = 'port-manager';

// One request as a client sends it (or, with `master`, as the administrator), answered as
// { status, body }. A string body is sent as it is.
async function request(method, address, body, { master = false, headers = {} } = {}) {
  const response = await fetch(address, {
    method,
    headers: {
      'X-Parse-Application-Id': appId,
      ...(master ? { 'X-Parse-Master-Key': masterKey } : {}),
      ...(body ? { 'Content-Type': 'application/json' } : {}),
      ...headers,
    },
    body: typeof body === 'string' ? body : body ? JSON.stringify(body) : undefined,
  });
  return { status: response.status, body: await response.json() };
}

const increment = (amount, id = TOOL) =>
  request('PUT', `${STATS}/${id}`, { installCount: { __op: 'Increment', amount } });
const stored = async (id = TOOL) => (await request('GET', `${STATS}/${id}`, undefined, { master: true })).body;
const setCount = (installCount, id = TOOL) => request('PUT', `${STATS}/${id}`, { installCount }, { master: true });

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
      {
        objectId: TOOL,
        installCount: 10,
        favoriteCount: 0,
        ratingAvg: 0,
        ratingCount: 0,
        reviews: [],
        createdAt: undefined,
        updatedAt: undefined,
      },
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
      [
        'an increment with another field',
        'PUT',
        `${STATS}/${TOOL}`,
        { installCount: { __op: 'Increment', amount: 1 }, ratingCount: 3 },
      ],
      ['a new field', 'PUT', `${STATS}/${TOOL}`, { installCount: { __op: 'Increment', amount: 1 }, hacked: true }],
      ['an access list', 'PUT', `${STATS}/${TOOL}`, { ACL: {} }],
      ['a created object', 'POST', STATS, { objectId: 'new-tool', installCount: 1 }],
      [
        'an increment of an object that does not exist',
        'PUT',
        `${STATS}/new-tool`,
        { installCount: { __op: 'Increment', amount: 1 } },
      ],
      ['a deletion', 'DELETE', `${STATS}/${TOOL}`],
      [
        'a deletion in a batch',
        'POST',
        `${url}/batch`,
        { requests: [{ method: 'DELETE', path: `/parse/classes/pellora_tool_stats/${TOOL}` }] },
      ],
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

  it("answers every malformed or oversized write as the client's fault (4xx) and leaves the object as it was", async () => {
    const before = await stored();
    const object = `${STATS}/${TOOL}`;
    const nested = (depth) => '['.repeat(depth) + ']'.repeat(depth);
    const inBatch = (...bodies) => ({
      requests: bodies.map((body) => ({ method: 'PUT', path: `/parse/classes/pellora_tool_stats/${TOOL}`, body })),
    });
    const by = (amount) => ({ installCount: { __op: 'Increment', amount } });
    const refused = [
      ['an increment by "1"', 'PUT', object, by('1'), 400],
      ['an increment by nothing', 'PUT', object, { installCount: { __op: 'Increment' } }, 400],
      ['an increment by null', 'PUT', object, by(null), 400],
      ['an Add op on the count', 'PUT', object, { installCount: { __op: 'Add', objects: [1] } }, 400],
      ['an Add op without a list', 'PUT', object, { installCount: { __op: 'Add', objects: 3 } }, 400],
      ['a Batch op without a list', 'PUT', object, { installCount: { __op: 'Batch', ops: 5 } }, 400],
      ['a dotted key without a value', 'PUT', object, { 'installCount.x': null }, 400],
      [
        'a GeoPoint off the globe',
        'PUT',
        object,
        { installCount: { __type: 'GeoPoint', latitude: 500, longitude: 0 } },
        400,
      ],
      [
        'a batch in one transaction holding a +1 and a +5',
        'POST',
        `${url}/batch`,
        { transaction: true, ...inBatch(by(1), by(5)) },
        400,
      ],
      ['a batch holding a malformed op', 'POST', `${url}/batch`, inBatch(by('1')), 400],
      ['a body nested 100,000 deep', 'PUT', object, nested(100_000), 413],
      ['a body nested 10,000 deep', 'PUT', object, nested(10_000), 400],
      ['a body of 1 MB', 'PUT', object, JSON.stringify({ ...by(1), pad: 'x'.repeat(1_000_000) }), 413],
      ['a compressed body', 'PUT', object, JSON.stringify(by(1)), 415, { 'Content-Encoding': 'gzip' }],
      [
        'a query comparing the count with a pattern',
        'GET',
        `${STATS}?where=${encodeURIComponent('{"installCount":{"$regex":"(("}}')}`,
        undefined,
        400,
      ],
    ];
    for (const [what, method, address, body, status, headers] of refused) {
      const answer = await request(method, address, body, { headers });
      assert.equal(answer.status, status, `${what}: ${JSON.stringify(answer.body)}`);
      assert.equal(typeof answer.body.error, 'string', what);
    }
    assert.deepEqual(await stored(), before);
    // A batch answers for each of its requests; the refused one says so, the others are applied.
    const batch = await request('POST', `${url}/batch`, inBatch(by(5), by(1)));
    assert.equal(batch.status, 200);
    assert.match(batch.body[0].error.error, /increment of 1 or -1/);
    assert.equal(batch.body[1].success.installCount, before.installCount + 1);
    assert.equal((await stored()).installCount, before.installCount + 1);
  });

  it('never lets the count go below zero, not even when uninstalls race', async () => {
    await setCount(0);
    const below = await increment(-1);
    assert.equal(below.status, 400);
    assert.match(below.body.error, /cannot go below 0/);
    assert.equal((await stored()).installCount, 0);
    // The administrator's write skips the rules and meets the database's own check.
    const checked = await request(
      'PUT',
      `${STATS}/${TOOL}`,
      { installCount: { __op: 'Increment', amount: -1 } },
      { master: true },
    );
    assert.equal(checked.status, 400);
    assert.match(checked.body.error, /cannot go below 0/);

    for (let round = 0; round < 3; round++) {
      await setCount(1);
      const answers = await Promise.all(Array.from({ length: 20 }, () => increment(-1)));
      assert.equal(answers.filter((a) => a.status === 200).length, 1);
      for (const refusal of answers.filter((a) => a.status !== 200)) {
        assert.equal(refusal.status, 400);
        assert.match(refusal.body.error, /cannot go below 0/);
      }
      assert.equal((await stored()).installCount, 0);
    }
  });
});
