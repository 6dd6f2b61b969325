// The usage-statistics service: one Parse Server on PostgreSQL, configured from the environment.
//
//   PELLORA_STATS_DATABASE_URI  postgres://user:password@host:port/database (required), as the service's
//                               own role: it reads and updates rows and makes no tables (seed.js does)
//   PELLORA_STATS_MASTER_KEY    the administrator's key (required; never given to the application)
//   PELLORA_STATS_APP_ID        application id the clients send (default "pellora")
//   PELLORA_STATS_HOST          address to listen on (default 127.0.0.1)
//   PELLORA_STATS_PORT          port to listen on (default 1337); the API is under /parse
//   PELLORA_STATS_PUBLIC_URL    the address clients use, when it differs (behind a load balancer)
//   PELLORA_STATS_MASTER_KEY_IPS  comma-separated addresses allowed to use the master key (default loopback)
//   PELLORA_STATS_TRUST_PROXY   express "trust proxy" value for a load balancer in front (default off)
//   PELLORA_STATS_LOG_FILE      the log file, rotated at 1 MiB with three older generations kept
//                               (default: standard output)
//   PELLORA_STATS_LOG_LEVEL     error, warn (default), info, verbose or debug
'use strict';

const path = require('node:path');

// The library's own logger until the service's is in place writes nowhere; it reads this when loaded.
process.env.PARSE_SERVER_LOGS_FOLDER ??= 'null';
const { ParseServer } = require('parse-server');
const { bodyLimits } = require('./body-limits');
const { checkOperations } = require('./operations');
const { SHARED_SETTINGS } = require('./settings');
const { BoundedLog, captureConsole } = require('./log');
const { ServiceStorageAdapter } = require('./storage');
const { answerBadValuesAsClientErrors } = require('./write-errors');

function required(name) {
  const value = process.env[name];
  if (!value) {
    console.error(`${name} is not set`);
    process.exit(2);
  }
  return value;
}

const host = process.env.PELLORA_STATS_HOST || '127.0.0.1';
const port = Number(process.env.PELLORA_STATS_PORT || 1337);
const localUrl = `http://${host.includes(':') ? `[${host}]` : host}:${port}/parse`;
const masterKeyIps = process.env.PELLORA_STATS_MASTER_KEY_IPS;
const trustProxy = process.env.PELLORA_STATS_TRUST_PROXY;
const logLevel = process.env.PELLORA_STATS_LOG_LEVEL || 'warn';

// The largest request a client sends is a batch of 100 increments (about 15 KB); nothing nests deeper
// than a handful of levels.
const MAX_BODY_BYTES = 64 * 1024;
const MAX_BODY_DEPTH = 32;

const log = new BoundedLog({ file: process.env.PELLORA_STATS_LOG_FILE || null, level: logLevel });
captureConsole(log);
answerBadValuesAsClientErrors();

// The service keeps no files (uploads are closed to everyone); Parse Server still wants an adapter.
const refuseFiles = () =>
  Promise.reject(new Parse.Error(Parse.Error.FILE_SAVE_ERROR, 'The statistics service keeps no files'));
const noFiles = {
  createFile: refuseFiles,
  deleteFile: refuseFiles,
  getFileData: refuseFiles,
  getFileLocation: (config, filename) =>
    `${config.mount}/files/${config.applicationId}/${encodeURIComponent(filename)}`,
};

ParseServer.startApp({
  appId: process.env.PELLORA_STATS_APP_ID || 'pellora',
  masterKey: required('PELLORA_STATS_MASTER_KEY'),
  databaseAdapter: new ServiceStorageAdapter({ uri: required('PELLORA_STATS_DATABASE_URI') }),
  filesAdapter: noFiles,
  loggerAdapter: log,
  cloud: path.join(__dirname, 'cloud.js'),
  host,
  port,
  mountPath: '/parse',
  middleware: [bodyLimits({ maxBytes: MAX_BODY_BYTES, maxDepth: MAX_BODY_DEPTH }), checkOperations],
  maxUploadSize: `${MAX_BODY_BYTES / 1024}kb`,
  serverURL: localUrl,
  publicServerURL: process.env.PELLORA_STATS_PUBLIC_URL || localUrl,
  ...(masterKeyIps ? { masterKeyIps: masterKeyIps.split(',').map((ip) => ip.trim()) } : {}),
  ...(trustProxy ? { trustProxy: /^\d+$/.test(trustProxy) ? Number(trustProxy) : trustProxy } : {}),
  // The statistics objects are named by the tool id, and only the seed creates them.
  allowCustomObjectId: true,
  allowClientClassCreation: false,
  enableAnonymousUsers: false,
  ...SHARED_SETTINGS,
  logsFolder: null,
  logLevel,
})
  .then((parseServer) => {
    // Keep idle connections open longer than clients and load balancers keep theirs (about 60 s), so a
    // client never sends a request on a connection the server is closing at that moment.
    parseServer.server.keepAliveTimeout = 65_000;
    parseServer.server.headersTimeout = 66_000;
    // The library answers an error of its own with a 500 and then hands it on; express's last handler
    // would close the connection under the client's next request. The answer is already sent: stop here.
    parseServer.expressApp.use((error, request, response, next) => {
      if (!response.headersSent) next(error);
    });
  })
  .catch((error) => {
    console.error('The statistics service did not start:', error?.message ?? error);
    log.close();
    process.exit(1);
  });
