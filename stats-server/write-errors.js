// Parse Server turns a write's values into SDK objects before the class's beforeSave rules see them. A
// value the SDK cannot take there (an increment by "1" or by nothing, an Add to a number, a key "a.b" with
// no value) throws a plain error, which the server answers as an internal error (500). Such a value is
// the client's fault: it is answered as invalid JSON (400), as Parse Server answers it where no rules run.
'use strict';

const RestWrite = require('parse-server/lib/RestWrite');

function answerBadValuesAsClientErrors() {
  const build = RestWrite.prototype.buildParseObjects;
  RestWrite.prototype.buildParseObjects = function (...args) {
    try {
      return build.apply(this, args);
    } catch (error) {
      if (error instanceof Parse.Error) throw error;
      throw new Parse.Error(Parse.Error.INVALID_JSON, `Invalid value in the request: ${error.message}`);
    }
  };
}

module.exports = { answerBadValuesAsClientErrors };
