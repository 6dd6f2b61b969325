// Links opened in a chosen profile in the real window: Pellora started on a link asks which profile opens
// it (the link unwrapped from its redirector) and starts the real browser there; "Always open here" makes
// a rule, after which a click on such a link starts that profile at once without the window asking; the
// rules are kept in Settings → Links; a profile opens a private window from its row menu; a library
// profile is cloned from its row menu.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, runCommand, runXdgOpen, screenshot, startApp, writeFile } from '../support/app.mjs';
import { endProcesses, processesNaming } from '../support/processes.mjs';
import {
  chooseMenuItem,
  chooseOption,
  clickId,
  closeToasts,
  dragOnto,
  openView,
  typeInto,
  waitFor,
  waitForGone,
  waitForToast,
} from '../support/window.mjs';

const wrapped = 'https://www.google.com/url?q=https%3A%2F%2Fdocs.example.org%2Fclicked%3Ffrom%3Dmail&sa=D';
const link = 'https://docs.example.org/clicked?from=mail';
const alphaId = '0c8f6a2e-0000-4000-8000-000000000001';
const workId = '0c8f6a2e-0000-4000-8000-000000000002';

// Two library profiles: Work is pinned, so it comes first although Alpha sorts before it.
function fillLibrary(home) {
  const library = path.join(home, '.local/share/pellora/profiles');
  const profile = (id, name, metadata) => {
    writeFile(path.join(library, id, '.profile-name'), name);
    writeFile(path.join(library, id, '.profile-meta.json'), JSON.stringify({ browser: 'chromium', ...metadata }));
    writeFile(path.join(library, id, 'Default/Preferences'), '{"kept":true}');
  };
  profile(alphaId, 'Alpha', {});
  profile(workId, 'Work', { isPinned: true });
}

// The names the picker lists, in order.
function pickerNames(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('[id^="link-picker-item-"]')].map((item) => item.textContent.replace(/\s+/g, ' ').trim()),
  );
}

// The rules as the window lists them, each as its text.
function ruleRows(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll('#links-rules-list > li[id^="links-rule-"]')].map((li) => li.textContent.replace(/\s+/g, ' ').trim()),
  );
}

describe('opening a link in a chosen profile', () => {
  let app, home, library, rulesFile;
  const folder = (id) => path.join(library, id);
  const startedOn = (id) => processesNaming(`--user-data-dir=${folder(id)}`);
  const endBrowsersOf = async (id) => endProcesses(startedOn(id).map(({ pid }) => pid));
  const storedRules = () => JSON.parse(readFileSync(rulesFile, 'utf8')).rules;

  before(async () => {
    home = makeHome('open-link', fillLibrary);
    library = path.join(home, '.local/share/pellora/profiles');
    rulesFile = path.join(home, '.local/share/pellora/link_rules.json');
    app = await startApp({ home, args: [wrapped] });
  });
  after(async () => {
    await app?.stop();
    await endProcesses(processesNaming(library).map(({ pid }) => pid));
  });

  it('asks which profile opens the link it leads to, opens it there, and always opens its host there from then on', async () => {
    const { browser } = app;
    await byId(browser, 'link-picker-dialog').waitForDisplayed({ timeoutMsg: 'the picker did not show' });
    // The wrapper of the redirector is taken off before the question.
    await waitFor(browser, () => byId(browser, 'link-picker-url').getValue(), (value) => value === link, 'the picker did not show the unwrapped link');
    await browser.waitUntil(async () => (await pickerNames(browser)).length === 2, {
      timeoutMsg: 'the picker did not list both profiles',
    });
    const names = await pickerNames(browser);
    assert.match(names[0], /^1 ?Work/);
    assert.match(names[1], /^2 ?Alpha/);
    assert.equal((await byId(browser, 'link-picker-always-label').getText()).trim(), 'Always open docs.example.org here');
    await clickId(browser, 'link-picker-always-option');
    await screenshot(browser, 'open-link-picker');

    // The filter has the keys: typing narrows the list, Enter opens the highlighted profile.
    await byId(browser, 'link-picker-filter').click();
    await browser.keys([...'alp']);
    await browser.waitUntil(async () => (await pickerNames(browser)).length === 1, {
      timeoutMsg: 'typing did not filter the list',
    });
    await browser.keys(['Enter']);
    await waitForToast(browser, 'Links to docs.example.org open there from now on');
    await waitForGone(browser, '#link-picker-dialog', 'the picker stayed open');

    await browser.waitUntil(() => startedOn(alphaId).some(({ args }) => args.includes(link)), {
      timeoutMsg: 'chromium did not start on Alpha with the link',
    });
    const rules = storedRules();
    assert.equal(rules.length, 1);
    assert.equal(rules[0].host, 'docs.example.org');
    assert.equal(rules[0].profile.path, folder(alphaId));
    await closeToasts(browser);
  });

  it('starts the profile a rule names at once on a later click, without the window asking', async () => {
    await endBrowsersOf(alphaId);
    const second = 'https://api.docs.example.org/second?x=1';
    const clicked = runCommand({ home, args: [second] });
    assert.equal(clicked.status, 0, clicked.stderr);
    assert.equal(clicked.stderr, '');
    await app.browser.waitUntil(() => startedOn(alphaId).some(({ args }) => args.includes(second)), {
      timeoutMsg: 'chromium did not start on Alpha with the second link',
    });
    // The command ended after the start, and the window was never asked: no question shows.
    assert.equal(await app.browser.execute(() => document.getElementById('link-picker-dialog') === null), true);
    await endBrowsersOf(alphaId);
  });

  it('keeps the rules in Settings → Links: adds one, reorders them, and tells which a link gets', async () => {
    const { browser } = app;
    await openView(browser, 'pellora://app/settings', '#links-rules-list');
    await waitFor(browser, () => ruleRows(browser), (rows) => rows.length === 1 && rows[0].includes('docs.example.org') && rows[0].includes('Alpha'), 'the rule made in the picker is not listed');

    await clickId(browser, 'links-add-rule');
    await byId(browser, 'rule-dialog').waitForDisplayed();
    await typeInto(browser, 'rule-host', 'example.com');
    await clickId(browser, 'rule-profile');
    await chooseOption(browser, 'Work');
    await clickId(browser, 'rule-private-option');
    await clickId(browser, 'rule-save');
    await waitForGone(browser, '#rule-dialog', 'the rule dialog stayed open');
    await waitFor(browser, () => ruleRows(browser), (rows) => rows.length === 2 && rows[1].includes('example.com'), 'the new rule is not listed last');

    // Alt+↑ moves the focused rule up; the focus stays on it.
    await byId(browser, 'links-rule-1').click();
    await browser.keys(['Alt', 'ArrowUp']);
    await waitFor(browser, () => ruleRows(browser), (rows) => rows[0].includes('example.com'), 'Alt+ArrowUp did not move the rule up');
    await browser.waitUntil(() => storedRules()[0].host === 'example.com', { timeoutMsg: 'the new order was not stored' });

    // And dragging by its handle moves it back below.
    await dragOnto(browser, 'links-rule-0-handle', 'links-rule-1');
    await waitFor(browser, () => ruleRows(browser), (rows) => rows[0].includes('docs.example.org'), 'dragging did not move the rule');
    await browser.waitUntil(() => storedRules()[0].host === 'docs.example.org', { timeoutMsg: 'the dragged order was not stored' });

    await typeInto(browser, 'links-test-input', 'https://shop.example.com/cart?utm_source=x');
    await waitFor(
      browser,
      () => byId(browser, 'links-test-result').getText(),
      (text) => text.includes('Rule 2 (example.com) opens it in Work, in a private window.'),
      'the test field did not name the rule and profile',
    );
    await screenshot(browser, 'settings-links');
  });

  it('takes the links of the desktop when switched on: a link opened by xdg-open goes by the rules, and off gives them back', async () => {
    const { browser } = app;
    const entry = path.join(home, '.local/share/applications/pellora-links.desktop');
    const list = path.join(home, '.config/mimeapps.list');
    // Neither a session bus nor a desktop: xdg-open follows its generic rules, as on a plain window manager.
    const desktopless = { DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(home, 'no-bus')}` };
    await openView(browser, 'pellora://app/settings', '#settings-link-handler');
    await waitFor(browser, () => byId(browser, 'settings-link-handler').getProperty('disabled'), (disabled) => disabled === false, 'the switch did not come on');
    await byId(browser, 'settings-link-handler').click();
    await waitFor(browser, () => byId(browser, 'settings-link-handler').getProperty('checked'), (checked) => checked === true, 'the switch did not show Pellora as the handler');
    // The entry starts the command, not the window program.
    assert.ok(readFileSync(entry, 'utf8').includes(`\nExec=${process.env.PELLORA_E2E_BINARY} %u\n`), readFileSync(entry, 'utf8'));

    await endBrowsersOf(alphaId);
    const clicked = 'https://docs.example.org/from-another-program';
    const opened = runXdgOpen({ home, link: clicked, env: desktopless });
    assert.equal(opened.status, 0, opened.stderr);
    await browser.waitUntil(() => startedOn(alphaId).some(({ args }) => args.includes(clicked)), {
      timeoutMsg: 'xdg-open did not reach the rule: chromium did not start on Alpha',
    });
    await endBrowsersOf(alphaId);

    await byId(browser, 'settings-link-handler').click();
    await waitFor(browser, () => byId(browser, 'settings-link-handler').getProperty('checked'), (checked) => checked === false, 'the switch did not go off');
    assert.equal(existsSync(entry), false);
    // There was no list before Pellora made one: there is none again.
    assert.equal(existsSync(list), false);
  });

  it("opens a private window of a profile from its row's menu", async () => {
    const { browser } = app;
    await openView(browser, 'pellora://app/', '[id^="home-profile-row-"]');
    // Alpha: the browser writes its own preferences into the folder, and Work's are cloned below.
    const index = await browser.execute(() =>
      [...document.querySelectorAll('[id^="home-profile-row-"]')].findIndex((r) => r.textContent.includes('Alpha')),
    );
    await clickId(browser, `home-profile-${index}-more-btn`);
    await chooseMenuItem(browser, 'Open in a private window');
    await waitForToast(browser, 'A private window of Alpha opened');
    await browser.waitUntil(() => startedOn(alphaId).some(({ args }) => args.includes('--incognito')), {
      timeoutMsg: 'chromium did not start Alpha in a private window',
    });
    await endBrowsersOf(alphaId);
    await closeToasts(browser);
  });

  it('clones a library profile from its row menu into a new folder', async () => {
    const { browser } = app;
    await browser.waitUntil(
      () => browser.execute(() => [...document.querySelectorAll('[id^="home-profile-row-"]')].some((r) => r.textContent.includes('Work'))),
      { timeoutMsg: 'Work is not listed' },
    );
    const index = await browser.execute(() =>
      [...document.querySelectorAll('[id^="home-profile-row-"]')].findIndex((r) => r.textContent.includes('Work')),
    );
    await clickId(browser, `home-profile-${index}-more-btn`);
    await chooseMenuItem(browser, 'Clone profile');
    await waitForToast(browser, '"Work (copy)" has been created');
    await browser.waitUntil(
      () => browser.execute(() => [...document.querySelectorAll('[id^="home-profile-row-"]')].some((r) => r.textContent.includes('Work (copy)'))),
      { timeoutMsg: 'the copy is not listed' },
    );
    const copies = readdirSync(library).filter((id) => readFileSync(path.join(library, id, '.profile-name'), 'utf8') === 'Work (copy)');
    assert.equal(copies.length, 1);
    assert.equal(readFileSync(path.join(library, copies[0], 'Default/Preferences'), 'utf8'), '{"kept":true}');
    await closeToasts(browser);
  });
});
