import { completeWebAddress } from './web-address';

describe('completeWebAddress', () => {
  it.each([
    ['a name', 'example.org', 'https://example.org'],
    [
      'a name with a path and blanks around it',
      '  example.org/a?b#c ',
      'https://example.org/a?b#c',
    ],
    ['localhost with a port', 'localhost:3000', 'http://localhost:3000'],
    ['localhost alone', 'localhost', 'http://localhost'],
    ['a name below localhost', 'app.localhost/x', 'http://app.localhost/x'],
    ['a loopback address', '127.0.0.1/status', 'http://127.0.0.1/status'],
    ['the IPv6 loopback address with a port', '[::1]:8080', 'http://[::1]:8080'],
    ['any host with a port', 'devbox:8080/admin', 'http://devbox:8080/admin'],
    ['a host on the https port', 'example.org:443', 'https://example.org:443'],
    ['an address with https', 'https://example.org', 'https://example.org'],
    ['an address with http in capitals', 'HTTP://example.org', 'HTTP://example.org'],
    ['another scheme, left for the core to refuse', 'javascript:alert(1)', 'javascript:alert(1)'],
    ['a mail address', 'mailto:ann@example.org', 'mailto:ann@example.org'],
    ['nothing', '   ', ''],
  ])('completes %s', (_case, typed, opened) => {
    expect(completeWebAddress(typed)).toBe(opened);
  });
});
