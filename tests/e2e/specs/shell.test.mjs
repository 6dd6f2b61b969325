// The window, its bridge and its lock-down, on the built-in interface.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { invoke, makeHome, startApp } from '../support/app.mjs';

describe('the window', () => {
  let app;
  before(async () => {
    app = await startApp({ home: makeHome('shell') });
  });
  after(async () => app?.stop());

  it('shows the application page titled Pellora', async () => {
    assert.equal(await app.browser.getTitle(), 'Pellora');
    assert.match(await app.browser.getUrl(), /^pellora:\/\/app\//);
  });

  it('answers commands from the page and rejects refused ones with their error text', async () => {
    const browsers = await invoke(app.browser, 'list_installed_browsers');
    assert.ok(Array.isArray(browsers.result), JSON.stringify(browsers));
    const refused = await invoke(app.browser, 'scan_profiles_shared', { path: '/' });
    assert.deepEqual(refused, { error: 'Path must be within home directory or mounted volumes' });
    const unknown = await invoke(app.browser, 'no_such_command', {});
    assert.deepEqual(unknown, { error: 'Unknown command: no_such_command' });
    const info = await invoke(app.browser, 'shell.app_info');
    assert.deepEqual(info.result, { name: 'Pellora', version: '0.1.0', identifier: 'com.pellora.desktop', shell: 'WebKitGTK' });
  });

  it('refuses to leave the application for another origin', async () => {
    await app.browser.execute(() => {
      window.location.href = 'https://example.org/';
    });
    await app.browser.pause(1000);
    assert.match(await app.browser.getUrl(), /^pellora:\/\/app\//);
    assert.equal(typeof (await app.browser.execute(() => typeof window.__pellora)), 'string');
  });
});
