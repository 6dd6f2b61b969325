// Creates what the service serves, idempotently: the statistics class with its fields and permissions,
// the database's check that keeps install counts at zero or above, and one object of zeros per tool.
// Existing objects keep their counts. Needs the same environment as server.js, and the server running.
'use strict';

const pgp = require('pg-promise')();

const STATS_CLASS = 'pellora_tool_stats';

// The catalogue's tool ids, in catalogue order.
const TOOL_IDS = [
  'text-tools',
  'qr-code',
  'image-tools',
  'pdf-tools',
  'password-gen',
  'color-picker',
  'batch-rename',
  'clipboard-history',
  'port-manager',
  'quick-notes',
];

const FIELDS = {
  installCount: { type: 'Number', required: true, defaultValue: 0 },
  favoriteCount: { type: 'Number', defaultValue: 0 },
  ratingAvg: { type: 'Number', defaultValue: 0 },
  ratingCount: { type: 'Number', defaultValue: 0 },
  reviews: { type: 'Array', defaultValue: [] },
};

// Anyone may read the statistics and send an increment (the cloud rules check it); nothing else.
const STATS_PERMISSIONS = {
  find: { '*': true },
  get: { '*': true },
  update: { '*': true },
  count: {},
  create: {},
  delete: {},
  addField: {},
  protectedFields: { '*': [] },
};

// The service keeps no users, roles or devices: only the master key may write them.
const CLOSED = { find: {}, get: {}, count: {}, create: {}, update: {}, delete: {}, addField: {}, protectedFields: {} };

const port = Number(process.env.PELLORA_STATS_PORT || 1337);
const serverUrl = process.env.PELLORA_STATS_SEED_URL || `http://127.0.0.1:${port}/parse`;
const headers = {
  'X-Parse-Application-Id': process.env.PELLORA_STATS_APP_ID || 'pellora',
  'X-Parse-Master-Key': process.env.PELLORA_STATS_MASTER_KEY || '',
  'Content-Type': 'application/json',
};

async function call(method, path, body) {
  const response = await fetch(serverUrl + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json().catch(() => ({}));
  return { status: response.status, answer };
}

async function must(method, path, body) {
  const { status, answer } = await call(method, path, body);
  if (status >= 300) throw new Error(`${method} ${path}: ${status} ${answer.error ?? JSON.stringify(answer)}`);
  return answer;
}

async function ensureClasses() {
  const { results } = await must('GET', '/schemas');
  const present = new Set(results.map((schema) => schema.className));
  const ensure = (className, classLevelPermissions, fields) =>
    present.has(className)
      ? must('PUT', `/schemas/${className}`, { classLevelPermissions })
      : must('POST', `/schemas/${className}`, { className, fields, classLevelPermissions });
  await ensure(STATS_CLASS, STATS_PERMISSIONS, FIELDS);
  for (const className of ['_User', '_Role', '_Installation']) await ensure(className, CLOSED, {});
}

async function ensureNotNegative() {
  const db = pgp(process.env.PELLORA_STATS_DATABASE_URI);
  try {
    await db.none(
      `DO $$ BEGIN
         IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'pellora_install_count_not_negative') THEN
           ALTER TABLE "${STATS_CLASS}" ADD CONSTRAINT pellora_install_count_not_negative CHECK ("installCount" >= 0);
         END IF;
       END $$`,
    );
  } finally {
    await db.$pool.end();
  }
}

async function ensureObjects() {
  const { results } = await must('GET', `/classes/${STATS_CLASS}?limit=1000&keys=objectId`);
  const present = new Set(results.map((o) => o.objectId));
  for (const objectId of TOOL_IDS.filter((id) => !present.has(id))) {
    await must('POST', `/classes/${STATS_CLASS}`, {
      objectId,
      installCount: 0,
      favoriteCount: 0,
      ratingAvg: 0,
      ratingCount: 0,
      reviews: [],
    });
  }
}

async function main() {
  await ensureClasses();
  await ensureNotNegative();
  await ensureObjects();
}

main().catch((error) => {
  console.error('Seeding the statistics service failed:', error.message);
  process.exit(1);
});
