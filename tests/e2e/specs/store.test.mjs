// The store in the real window, against the real usage-statistics service that ./test runs: counts on
// the cards, installing the port manager into the sidebar and opening it from there, uninstalling it,
// each counted once on the service; and the same with the service stopped, with zeros and no error.
import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';

import { byId, makeHome, screenshot, startApp } from '../support/app.mjs';
import { statsService } from '../support/stats-service.mjs';

describe('the store', () => {
  let service;
  before(async () => {
    service = statsService();
    await service.setStats('port-manager', { installCount: 41, ratingAvg: 4.5 });
    await service.setStats('text-tools', { installCount: 1234, ratingAvg: 4.8 });
    await service.setStats('qr-code', { installCount: 0, ratingAvg: 0 });
  });

  // The words of an element as the eye reads them: its text pieces joined by single spaces.
  const text = (browser, selector) =>
    browser.execute((selector) => {
      const element = document.querySelector(selector);
      if (!element) return undefined;
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      const pieces = [];
      while (walker.nextNode()) pieces.push(walker.currentNode.textContent);
      return pieces.join(' ').replace(/\s+/g, ' ').trim();
    }, selector);
  const toast = (browser, detail) => browser.$(`.p-toast-message*=${detail}`);
  const errorToasts = (browser) => browser.execute(() => document.querySelectorAll('.p-toast-message-error').length);

  async function openStore(browser) {
    await byId(browser, 'nav-store').click();
    await byId(browser, 'store-card-quick-notes').waitForExist();
  }

  async function uninstallFromCard(browser, id) {
    // The trash glyph shows while the pointer is over the card.
    await byId(browser, `store-card-${id}`).moveTo();
    await byId(browser, `store-uninstall-${id}`).click();
  }

  it('shows the counts, installs the port manager into the sidebar, opens it and uninstalls it, counting each once', async () => {
    const app = await startApp({ home: makeHome('store'), env: service.appEnv });
    try {
      const { browser } = app;
      await openStore(browser);
      await browser.waitUntil(async () => (await text(browser, '#store-card-port-manager .store-installs')) === '41', {
        timeoutMsg: 'the stored count did not reach the card',
      });
      assert.match(await text(browser, '#store-card-text-tools'), /4\.8 · 1\.2K/);
      assert.match(await text(browser, '#store-card-port-manager'), /Port Manager Featured Pellora Team .* 4\.5 · 41 Install$/);
      assert.equal(await text(browser, 'app-store .store-summary'), '10 tools · 0 installed');
      await screenshot(browser, 'store-counts-light');

      await byId(browser, 'store-install-port-manager').click();
      await byId(browser, 'nav-tool-port-manager').waitForExist();
      await toast(browser, 'Port Manager has been installed').waitForDisplayed();
      await browser.waitUntil(async () => (await service.installCount('port-manager')) === 42, {
        timeoutMsg: 'the install was not counted',
      });
      assert.equal(await text(browser, '#store-card-port-manager .store-installs'), '42');
      assert.equal(await text(browser, 'app-store .store-summary'), '10 tools · 1 installed');

      await byId(browser, 'nav-tool-port-manager').click();
      await browser.$('app-port-manager').waitForExist();
      assert.equal(await browser.getUrl(), 'pellora://app/tools/port');

      await openStore(browser);
      await browser.execute(() => document.documentElement.classList.add('dark'));
      await byId(browser, 'store-card-port-manager').moveTo();
      await screenshot(browser, 'store-dark-hover');
      await browser.execute(() => document.documentElement.classList.remove('dark'));
      await uninstallFromCard(browser, 'port-manager');
      await byId(browser, 'nav-tool-port-manager').waitForExist({ reverse: true });
      await toast(browser, 'Port Manager has been removed').waitForDisplayed();
      await browser.waitUntil(async () => (await service.installCount('port-manager')) === 41, {
        timeoutMsg: 'the uninstall was not counted',
      });
      assert.equal(await errorToasts(browser), 0);
    } finally {
      await app.stop();
    }
  });

  it('installs, opens and uninstalls with zeros and no error while the service is stopped', async () => {
    service.stop();
    try {
      const app = await startApp({ home: makeHome('store-offline'), env: service.appEnv });
      try {
        const { browser } = app;
        await openStore(browser);
        assert.match(await text(browser, '#store-card-text-tools'), /0\.0 · 0 Install$/);
        await byId(browser, 'store-install-qr-code').click();
        await byId(browser, 'nav-tool-qr-code').waitForExist();
        await toast(browser, 'QR Code has been installed').waitForDisplayed();
        assert.match(await text(browser, '#store-card-qr-code'), /0\.0 · 0/);

        await byId(browser, 'store-card-qr-code').click();
        await browser.$('app-qr-tools').waitForExist();

        await openStore(browser);
        await uninstallFromCard(browser, 'qr-code');
        await byId(browser, 'nav-tool-qr-code').waitForExist({ reverse: true });
        await toast(browser, 'QR Code has been removed').waitForDisplayed();
        assert.equal(await errorToasts(browser), 0);
      } finally {
        await app.stop();
      }
    } finally {
      service.start();
    }
    assert.equal(await service.installCount('qr-code'), 0, 'nothing was counted later');
  });
});
