// A web address as people type it ("example.org", "localhost:3000") made into one a browser is given:
// the scheme is added where it is missing, so the field can show what will be opened before it opens.

// "name:" or "name://" at the start: a scheme of its own ("https://", "mailto:", "javascript:").
const SCHEME = /^[a-z][a-z0-9+.-]*:/i;
// A host and a port and nothing before them ("devbox:8080", "[::1]:3000"), which a scheme test would
// take for the scheme "devbox".
const HOST_AND_PORT = /^(\[[0-9a-f:.]+\]|[^\s/?#@:[\]]+):(\d{1,5})(?=[/?#]|$)/i;

/** Whether the host is this machine: localhost (and names below it) or a loopback address. */
function isLoopback(host: string): boolean {
  const name = host.toLowerCase();
  return (
    name === 'localhost' ||
    name.endsWith('.localhost') ||
    /^127(?:\.\d{1,3}){3}$/.test(name) ||
    name === '[::1]'
  );
}

/**
 * The address as it is opened: blanks around it dropped; without a scheme, "http://" before localhost, a
 * loopback address or a host given with a port (a development server; port 443 takes "https://"), and
 * "https://" before anything else. An address with a scheme of its own is left as typed, for the core to
 * accept or refuse.
 */
export function completeWebAddress(typed: string): string {
  const text = typed.trim();
  if (text === '') return '';
  const hostAndPort = HOST_AND_PORT.exec(text);
  if (hostAndPort) return `${hostAndPort[2] === '443' ? 'https' : 'http'}://${text}`;
  if (SCHEME.test(text)) return text;
  const host = text.split(/[/?#]/, 1)[0].replace(/^.*@/, '');
  return `${isLoopback(host) ? 'http' : 'https'}://${text}`;
}
