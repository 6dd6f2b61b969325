// The database layer as the running service uses it. Its role reads Parse Server's tables and changes the
// statistics rows, and makes nothing: the seed (seed.js, with the schema owner's role) creates the tables,
// indexes and functions, so starting here skips Parse Server's creation steps. An error the database
// raises for a request it refuses (its check on a column, a value out of range or of the wrong type, a
// right the role lacks) becomes a Parse error, which the client is answered with as its own fault (400),
// not as an internal error (500).
'use strict';

const { PostgresStorageAdapter } = require('parse-server/lib/Adapters/Storage/Postgres/PostgresStorageAdapter');

// Checks made by seed.js, and the refusal each one stands for.
const CHECKS = {
  pellora_install_count_not_negative: 'installCount cannot go below 0',
};

// The PostgreSQL error inside what the database library raised (a batch wraps them).
function databaseError(error) {
  if (typeof error?.code === 'string') return error;
  const inner = error?.first ?? error?.getErrors?.()[0];
  return typeof inner?.code === 'string' ? inner : null;
}

// `Parse` is the SDK Parse Server puts in the global scope, as cloud code uses it.
function asParseError(error) {
  if (error instanceof Parse.Error) return error;
  const cause = databaseError(error);
  let refused = null;
  if (cause?.code === '23514') {
    refused = new Parse.Error(
      Parse.Error.OPERATION_FORBIDDEN,
      CHECKS[cause.constraint] ?? `The value breaks the rule ${cause.constraint}`,
    );
  } else if (cause?.code === '42501') {
    refused = new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'The statistics service does not make that change');
  } else if (cause?.code === '42883' || cause?.code === '42804') {
    refused = new Parse.Error(Parse.Error.INVALID_QUERY, `The query does not fit the field's type: ${cause.message}`);
  } else if (cause?.code?.startsWith('22') || cause?.code === '23502') {
    refused = new Parse.Error(Parse.Error.INVALID_JSON, `The database refused the value: ${cause.message}`);
  }
  if (!refused) return error;
  refused.underlyingError = cause;
  return refused;
}

class ServiceStorageAdapter extends PostgresStorageAdapter {
  // Only what needs no rights beyond the role's: listening for other instances' schema changes.
  async performInitialization() {
    await this._listenToSchema();
  }
  async ensureIndex() {}
  async ensureUniqueness() {}
  async ensureAuthDataUniqueness() {}
  async ensureIdempotencyFunctionExists() {}

  // A batch sent as one transaction is rolled back when one of its requests fails. Parse Server then
  // answers with a plain rejection, which ends as an internal error (500); the rollback's own answer
  // tells the client instead that its batch was refused and nothing of it applied.
  async abortTransactionalSession(transactionalSession) {
    await super.abortTransactionalSession(transactionalSession).catch(() => {});
    throw new Parse.Error(
      Parse.Error.OPERATION_FORBIDDEN,
      'Nothing in the batch was applied: one of its requests was refused',
    );
  }
}

for (const name of Object.getOwnPropertyNames(PostgresStorageAdapter.prototype)) {
  const method =
    Object.getOwnPropertyDescriptor(ServiceStorageAdapter.prototype, name)?.value ??
    Object.getOwnPropertyDescriptor(PostgresStorageAdapter.prototype, name).value;
  if (name === 'constructor' || name.startsWith('_') || typeof method !== 'function') continue;
  ServiceStorageAdapter.prototype[name] = function (...args) {
    let result;
    try {
      result = method.apply(this, args);
    } catch (error) {
      throw asParseError(error);
    }
    return typeof result?.then === 'function' ? result.catch((error) => Promise.reject(asParseError(error))) : result;
  };
}

module.exports = { ServiceStorageAdapter, asParseError };
