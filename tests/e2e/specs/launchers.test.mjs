// A profile's launcher among the desktop's applications, made from its row menu in the real window: the
// entry the desktop's validator accepts, the icons the window drew at each size, and a start from the
// entry through GLib that opens chromium on that profile with the window class the entry names.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { makeHome, runAsAppUser, screenshot, startApp } from '../support/app.mjs';
import { endProcesses, processesNaming } from '../support/processes.mjs';
import { fillProfilesHome } from '../support/profiles-home.mjs';
import { chooseMenuItem, clickId, openView, waitForToast } from '../support/window.mjs';

const SIZES = [16, 24, 32, 48, 64, 128, 256];

async function rowIndex(browser, name) {
  await browser.waitUntil(
    () =>
      browser.execute(
        (name) => [...document.querySelectorAll('.profile-name')].some((cell) => cell.textContent.trim() === name),
        name,
      ),
    { timeoutMsg: `${name} was not listed` },
  );
  return browser.execute(
    (name) => [...document.querySelectorAll('.profile-name')].findIndex((cell) => cell.textContent.trim() === name),
    name,
  );
}

async function chooseRowMenu(browser, name, label) {
  await clickId(browser, `home-profile-${await rowIndex(browser, name)}-more-btn`);
  await chooseMenuItem(browser, label);
}

// The side of a PNG file, from its header; null for anything that is not a PNG.
function pngSide(file) {
  const bytes = readFileSync(file);
  if (bytes.subarray(0, 8).toString('latin1') !== '\x89PNG\r\n\x1a\n') return null;
  const width = bytes.readUInt32BE(16);
  return width === bytes.readUInt32BE(20) ? width : null;
}

// The classes (WM_CLASS's second string) of the display's top-level windows.
function windowClasses() {
  const tree = runAsAppUser({ home: '/', argv: ['xwininfo', '-root', '-children'] }).stdout ?? '';
  const classes = new Set();
  for (const id of tree.match(/0x[0-9a-f]+/g) ?? []) {
    const prop = runAsAppUser({ home: '/', argv: ['xprop', '-id', id, 'WM_CLASS'] }).stdout ?? '';
    const found = /"[^"]*", "([^"]*)"/.exec(prop);
    if (found) classes.add(found[1]);
  }
  return classes;
}

describe('launchers among the applications', () => {
  let app, home;
  before(async () => {
    home = makeHome('launchers', fillProfilesHome);
    app = await startApp({ home });
    await openView(app.browser, 'pellora://app/', 'app-home');
  });
  after(async () => {
    await app?.stop();
    // The browsers the entry started, by the data folder they run on (the window's own command line
    // names the home too).
    if (home) await endProcesses(processesNaming(path.join(home, '.config/chromium')).map(({ pid }) => pid));
  });

  it('adds a profile with its icon, starts its browser from the entry under its own class, and removes it', async () => {
    const { browser } = app;
    const applications = path.join(home, '.local/share/applications');
    await chooseRowMenu(browser, 'Chromium - Profile 1', 'Add to applications menu');
    await waitForToast(browser, 'applications menu');
    const entries = readdirSync(applications).filter((name) => name.startsWith('pellora-profile-'));
    assert.equal(entries.length, 1, `one launcher: ${entries}`);
    const entry = path.join(applications, entries[0]);
    const name = entries[0].replace(/\.desktop$/, '');
    const text = readFileSync(entry, 'utf8');
    assert.match(text, /\nName=Chromium - Profile 1\n/);
    assert.match(text, new RegExp(`\\nStartupWMClass=${name}\\n`));
    const validated = runAsAppUser({ home, argv: ['desktop-file-validate', entry] });
    assert.equal(validated.status, 0, validated.stdout + validated.stderr);
    for (const size of SIZES) {
      const icon = path.join(home, `.local/share/icons/hicolor/${size}x${size}/apps/${name}.png`);
      assert.equal(pngSide(icon), size, icon);
    }
    // The drawn icon, for people to look at beside the screenshots.
    copyFileSync(
      path.join(home, `.local/share/icons/hicolor/256x256/apps/${name}.png`),
      path.join(process.env.PELLORA_E2E_OUT, 'launcher-icon-256.png'),
    );
    await screenshot(browser, 'launcher-added');

    // Started from the entry as the desktop starts it: chromium runs on that profile, and its window
    // carries the class the entry names.
    const started = runAsAppUser({ home, argv: ['gio', 'launch', entry] });
    assert.equal(started.status, 0, started.stderr);
    const userData = path.join(home, '.config/chromium');
    await browser.waitUntil(() => windowClasses().has(name), {
      timeout: 90000,
      timeoutMsg: `no window of class ${name}: ${[...windowClasses()]}`,
    });
    assert.ok(
      processesNaming(userData).some(({ args }) => args.includes('--profile-directory=Profile 1')),
      'chromium runs on Profile 1',
    );
    await endProcesses(processesNaming(userData).map(({ pid }) => pid));

    await chooseRowMenu(browser, 'Chromium - Profile 1', 'Remove from applications menu');
    await waitForToast(browser, 'left the applications menu');
    assert.equal(existsSync(entry), false);
    assert.equal(existsSync(path.join(home, `.local/share/icons/hicolor/48x48/apps/${name}.png`)), false);
  });
});
