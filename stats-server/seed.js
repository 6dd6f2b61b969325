// Creates what the service serves, idempotently, as the schema owner's role: Parse Server's tables, the
// statistics class with its fields and permissions, the database's check that keeps install counts at zero
// or above, and one object of zeros per tool; then gives the service's role exactly the rights it needs and
// checks that it has no others. Existing objects keep their counts. Runs a Parse Server of its own on a
// loopback port for the time it takes, so the service need not be running (nor be able to create tables).
//
//   PELLORA_STATS_OWNER_DATABASE_URI  postgres://owner:password@host:port/database (required): the role
//                                     that owns the database's schema and its tables
//   PELLORA_STATS_SERVICE_ROLE        the role the running service connects as (default
//                                     pellora_stats_service)
//   PELLORA_STATS_APP_ID              the application id (default "pellora")
'use strict';

const { randomBytes } = require('node:crypto');
const http = require('node:http');

process.env.PARSE_SERVER_LOGS_FOLDER ??= 'null';
const { ParseServer } = require('parse-server');
const pgp = require('pg-promise')();
const { BoundedLog } = require('./log');
const { SHARED_SETTINGS } = require('./settings');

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

const ownerUri = process.env.PELLORA_STATS_OWNER_DATABASE_URI;
const serviceRole = process.env.PELLORA_STATS_SERVICE_ROLE || 'pellora_stats_service';
const appId = process.env.PELLORA_STATS_APP_ID || 'pellora';
// Good for this run's own server only, which listens on loopback until the seed is done.
const masterKey = randomBytes(32).toString('hex');

// A Parse Server on the owner's role, on a free loopback port; answers { url, close }.
async function startOwnServer() {
  const parseServer = new ParseServer({
    appId,
    masterKey,
    databaseURI: ownerUri,
    serverURL: 'http://127.0.0.1/parse',
    allowCustomObjectId: true,
    allowClientClassCreation: false,
    enableAnonymousUsers: false,
    ...SHARED_SETTINGS,
    loggerAdapter: new BoundedLog({ level: 'error', timer: false }),
    logsFolder: null,
    logLevel: 'error',
  });
  await parseServer.start();
  const server = http.createServer(parseServer.app);
  await new Promise((resolve, reject) => server.once('error', reject).listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: async () => {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      await parseServer.config.databaseController.adapter.handleShutdown();
    },
  };
}

async function call(serverUrl, method, path, body) {
  const response = await fetch(serverUrl + path, {
    method,
    headers: { 'X-Parse-Application-Id': appId, 'X-Parse-Master-Key': masterKey, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json().catch(() => ({}));
  if (response.status >= 300)
    throw new Error(`${method} ${path}: ${response.status} ${answer.error ?? JSON.stringify(answer)}`);
  return answer;
}

async function ensureClasses(serverUrl) {
  const { results } = await call(serverUrl, 'GET', '/schemas');
  const present = new Set(results.map((schema) => schema.className));
  const ensure = (className, classLevelPermissions, fields) =>
    present.has(className)
      ? call(serverUrl, 'PUT', `/schemas/${className}`, { classLevelPermissions })
      : call(serverUrl, 'POST', `/schemas/${className}`, { className, fields, classLevelPermissions });
  await ensure(STATS_CLASS, STATS_PERMISSIONS, FIELDS);
  for (const className of ['_User', '_Role', '_Installation']) await ensure(className, CLOSED, {});
}

async function ensureObjects(serverUrl) {
  const { results } = await call(serverUrl, 'GET', `/classes/${STATS_CLASS}?limit=1000&keys=objectId`);
  const present = new Set(results.map((o) => o.objectId));
  for (const objectId of TOOL_IDS.filter((id) => !present.has(id))) {
    await call(serverUrl, 'POST', `/classes/${STATS_CLASS}`, {
      objectId,
      installCount: 0,
      favoriteCount: 0,
      ratingAvg: 0,
      ratingCount: 0,
      reviews: [],
    });
  }
}

async function ensureNotNegative(db) {
  await db.none(
    `DO $$ BEGIN
       IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'pellora_install_count_not_negative') THEN
         ALTER TABLE "${STATS_CLASS}" ADD CONSTRAINT pellora_install_count_not_negative CHECK ("installCount" >= 0);
       END IF;
     END $$`,
  );
}

// The service reads Parse Server's tables (its schema, and the users, sessions, roles and settings it looks
// up to answer any request) and updates the statistics rows. It creates, inserts and deletes nothing, and
// no role gets temporary tables from the database's defaults.
async function grantServiceRights(db) {
  await db.tx(async (t) => {
    const database = await t.one('SELECT current_database() AS name', [], (row) => row.name);
    await t.none('REVOKE TEMPORARY ON DATABASE $1:name FROM PUBLIC', [database]);
    await t.none('GRANT CONNECT ON DATABASE $1:name TO $2:name', [database, serviceRole]);
    // Only the schema's owner can do this (on PostgreSQL 15 and later, the database's owner); the check
    // below says what to do otherwise.
    await t.none('REVOKE CREATE ON SCHEMA public FROM PUBLIC');
    await t.none('GRANT USAGE ON SCHEMA public TO $1:name', [serviceRole]);
    await t.none('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM $1:name', [serviceRole]);
    await t.none('GRANT SELECT ON ALL TABLES IN SCHEMA public TO $1:name', [serviceRole]);
    await t.none('GRANT UPDATE ON $1:name TO $2:name', [STATS_CLASS, serviceRole]);
  });
}

// Fails, naming what to change, when the service's role could change the database's structure.
async function checkServiceRights(db) {
  const role = await db.oneOrNone(
    `SELECT rolsuper, rolcreatedb, rolcreaterole, rolreplication, rolbypassrls,
            has_database_privilege(rolname, current_database(), 'CREATE') AS create_schema,
            has_database_privilege(rolname, current_database(), 'TEMPORARY') AS temporary,
            has_schema_privilege(rolname, 'public', 'CREATE') AS create_table,
            pg_has_role(rolname, current_user, 'MEMBER') AS owner_member,
            (SELECT count(*) FROM pg_class c WHERE c.relowner = r.oid)::int AS owned
       FROM pg_roles r WHERE rolname = $1`,
    [serviceRole],
  );
  if (!role) throw new Error(`The service's role ${serviceRole} does not exist`);
  const faults = [
    [role.rolsuper, 'is a superuser'],
    [role.rolcreatedb, 'may create databases'],
    [role.rolcreaterole, 'may create roles'],
    [role.rolreplication || role.rolbypassrls, 'may replicate or bypass row security'],
    [role.create_schema || role.temporary, 'may create schemas or temporary tables in the database'],
    [
      role.create_table,
      'may create tables in schema public (REVOKE CREATE ON SCHEMA public FROM PUBLIC, as its owner)',
    ],
    [role.owner_member, 'is the owner or a member of the owner role'],
    [role.owned > 0, 'owns tables'],
  ].filter(([fault]) => fault);
  if (faults.length) throw new Error(`The service's role ${serviceRole} ${faults.map(([, text]) => text).join('; ')}`);
}

async function main() {
  if (!ownerUri) throw new Error('PELLORA_STATS_OWNER_DATABASE_URI is not set');
  const own = await startOwnServer();
  try {
    await ensureClasses(own.url);
    await ensureObjects(own.url);
  } finally {
    await own.close();
  }
  const db = pgp(ownerUri);
  try {
    await ensureNotNegative(db);
    await grantServiceRights(db);
    await checkServiceRights(db);
  } finally {
    await db.$pool.end();
  }
}

main().then(
  () => process.exit(0),
  (error) => {
    console.error('Seeding the statistics service failed:', error.message);
    process.exit(1);
  },
);
