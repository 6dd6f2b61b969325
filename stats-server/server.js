// The usage-statistics service: one Parse Server on PostgreSQL, configured from the environment.
//
//   PELLORA_STATS_DATABASE_URI  postgres://user:password@host:port/database (required)
//   PELLORA_STATS_MASTER_KEY    the administrator's key (required; never given to the application)
//   PELLORA_STATS_APP_ID        application id the clients send (default "pellora")
//   PELLORA_STATS_HOST          address to listen on (default 127.0.0.1)
//   PELLORA_STATS_PORT          port to listen on (default 1337); the API is under /parse
//   PELLORA_STATS_PUBLIC_URL    the address clients use, when it differs (behind a load balancer)
//   PELLORA_STATS_MASTER_KEY_IPS  comma-separated addresses allowed to use the master key (default loopback)
//   PELLORA_STATS_TRUST_PROXY   express "trust proxy" value for a load balancer in front (default off)
'use strict';

const path = require('node:path');

// Log lines go to standard output (the start script keeps them), never to a log folder of its own; the
// library reads this when it is loaded.
process.env.PARSE_SERVER_LOGS_FOLDER ??= 'null';
const { ParseServer } = require('parse-server');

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

ParseServer.startApp({
  appId: process.env.PELLORA_STATS_APP_ID || 'pellora',
  masterKey: required('PELLORA_STATS_MASTER_KEY'),
  databaseURI: required('PELLORA_STATS_DATABASE_URI'),
  cloud: path.join(__dirname, 'cloud.js'),
  host,
  port,
  mountPath: '/parse',
  serverURL: localUrl,
  publicServerURL: process.env.PELLORA_STATS_PUBLIC_URL || localUrl,
  ...(masterKeyIps ? { masterKeyIps: masterKeyIps.split(',').map((ip) => ip.trim()) } : {}),
  ...(trustProxy ? { trustProxy: /^\d+$/.test(trustProxy) ? Number(trustProxy) : trustProxy } : {}),
  // The statistics objects are named by the tool id, and only the seed creates them.
  allowCustomObjectId: true,
  allowClientClassCreation: false,
  enableAnonymousUsers: false,
  fileUpload: {
    enableForPublic: false,
    enableForAnonymousUser: false,
    enableForAuthenticatedUser: false,
    allowedFileUrlDomains: [],
  },
  // Settings whose defaults are due to change, fixed now at their safer values.
  readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
  allowAggregationForReadOnlyMasterKey: false,
  pages: { encodePageParamHeaders: true },
  requestComplexity: {
    includeDepth: 10,
    includeCount: 100,
    subqueryDepth: 10,
    queryDepth: 10,
    graphQLDepth: 20,
    graphQLFields: 200,
    batchRequestLimit: 100,
  },
  protectedFieldsOwnerExempt: false,
  protectedFieldsTriggerExempt: true,
  protectedFieldsSaveResponseExempt: false,
  installation: { duplicateDeviceTokenActionEnforceAuth: true },
  logsFolder: null,
  logLevel: process.env.PELLORA_STATS_LOG_LEVEL || 'warn',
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
    process.exit(1);
  });
