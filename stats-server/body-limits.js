// Reads a request's JSON body before Parse Server does, within limits: at most `maxBytes`, nested at most
// `maxDepth` levels, not compressed, UTF-8. Parse Server's own reader takes up to 20 MB (or what a small
// compressed body inflates to) and hands deep structures to recursive code that overflows the stack, an
// internal error. A body read here is left as req.body, and Parse Server's reader then skips the request.
// Form and multipart bodies stay with Parse Server, which bounds them itself (its form reader's limit and
// maxUploadSize); those are flat.
'use strict';

const INVALID_JSON = 107;

// Answers a request as Parse Server answers invalid JSON, with the status given.
function refuse(request, response, status, message) {
  response.statusCode = status;
  response.setHeader('Content-Type', 'application/json; charset=utf-8');
  // The answer comes before Parse Server's own headers are set; browsers still may read it.
  response.setHeader('Access-Control-Allow-Origin', '*');
  // What the client still sends of a body that is too large is not read: the connection ends.
  if (!request.complete) response.setHeader('Connection', 'close');
  response.end(JSON.stringify({ code: INVALID_JSON, error: message }));
}

// Whether JSON text nests objects and arrays deeper than `limit`, without parsing it.
function nestsDeeperThan(text, limit) {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++;
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) {
      inString = true;
    } else if (c === 0x7b || c === 0x5b) {
      if (++depth > limit) return true;
    } else if (c === 0x7d || c === 0x5d) {
      depth--;
    }
  }
  return false;
}

function bodyLimits({ maxBytes, maxDepth }) {
  return (request, response, next) => {
    const headers = request.headers;
    if (headers['transfer-encoding'] === undefined && headers['content-length'] === undefined) return next();
    const type = String(headers['content-type'] ?? '').toLowerCase();
    const mediaType = type.split(';')[0].trim();
    if (mediaType.startsWith('multipart/') || mediaType === 'application/x-www-form-urlencoded') return next();

    const encoding = String(headers['content-encoding'] ?? 'identity')
      .toLowerCase()
      .trim();
    if (encoding !== 'identity') return refuse(request, response, 415, 'Request bodies are not accepted compressed');
    const charset = /;\s*charset\s*=\s*"?([^";\s]+)/.exec(type)?.[1];
    if (charset && charset !== 'utf-8' && charset !== 'utf8')
      return refuse(request, response, 415, `Request bodies are accepted in UTF-8 only, not ${charset}`);
    const tooLarge = `Request bodies are limited to ${maxBytes} bytes`;
    if (Number(headers['content-length']) > maxBytes) return refuse(request, response, 413, tooLarge);

    const chunks = [];
    let size = 0;
    let done = false;
    const finish = (status, message) => {
      done = true;
      request.removeListener('data', onData);
      request.removeListener('end', onEnd);
      if (status) refuse(request, response, status, message);
    };
    const onData = (chunk) => {
      size += chunk.length;
      if (size > maxBytes) return finish(413, tooLarge);
      chunks.push(chunk);
    };
    const onEnd = () => {
      if (done) return;
      finish();
      const text = new TextDecoder('utf-8').decode(Buffer.concat(chunks)).trim();
      if (text === '') {
        request.body = {};
        return next();
      }
      if (text[0] !== '{' && text[0] !== '[')
        return refuse(request, response, 400, 'The request body is not a JSON object or array');
      if (nestsDeeperThan(text, maxDepth))
        return refuse(request, response, 400, `The request body nests deeper than ${maxDepth} levels`);
      try {
        request.body = JSON.parse(text);
      } catch (error) {
        return refuse(request, response, 400, `The request body is not valid JSON: ${error.message}`);
      }
      next();
    };
    request.on('data', onData);
    request.on('end', onEnd);
    // A client that goes away mid-body gets no answer; nothing is left waiting.
    request.on('error', () => finish());
  };
}

module.exports = { bodyLimits, nestsDeeperThan, refuse };
