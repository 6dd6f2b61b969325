// The text tools in the real window: reached from the store and by route, counting, converting and
// formatting the shared text, and a pattern that backtracks for ever counted away from the window's
// thread, which keeps answering meanwhile.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { byId, makeHome, startApp } from '../support/app.mjs';
import { fill, lightAndDark, openFromStore, textOf, valueOf } from '../support/tools.mjs';

describe('the text tools', () => {
  let app;
  before(async () => {
    app = await startApp({ home: makeHome('text-tools') });
  });
  after(async () => app?.stop());

  it('opens from its store card and works on one text across the tabs', async () => {
    const { browser } = app;
    await openFromStore(browser, 'text-tools', 'app-text-tools');
    assert.equal(await browser.getUrl(), 'pellora://app/tools/text');

    await byId(browser, 'text-count-input').addValue('hello world.  this is it\uE007second line');
    await browser.waitUntil(
      async () => (await textOf(browser, '#text-count-figures')) === '7 Words 36 Chars 29 No Space 2 Lines 1 min Read',
      { timeoutMsg: 'the figures did not follow the typing' },
    );
    await lightAndDark(browser, 'text-tools-count');

    await byId(browser, 'text-tab-case').click();
    await byId(browser, 'text-case-sentence').click();
    assert.equal(await valueOf(browser, 'text-case-input'), 'Hello world.  This is it\nsecond line');

    await byId(browser, 'text-tab-diff').click();
    await byId(browser, 'text-diff-input2').setValue('Hello world.  This is it\uE007second Line\uE007third');
    await browser.$('#text-diff-grid [data-status="added"]').waitForExist();
    assert.deepEqual(
      await browser.execute(() =>
        [...document.querySelectorAll('#text-diff-grid [data-status]')].map((row) => row.dataset.status),
      ),
      ['same', 'changed', 'added'],
    );
    await lightAndDark(browser, 'text-tools-diff');

    await byId(browser, 'text-tab-format').click();
    await byId(browser, 'text-format-mode-xml').click();
    await fill(browser, 'text-format-input', '<r><a/><b>x</b></r>');
    await byId(browser, 'text-format-beautify').click();
    const beautified = '<r>\n  <a/>\n  <b>x</b>\n  </r>';
    await browser.waitUntil(async () => (await valueOf(browser, 'text-format-input')) === beautified, {
      timeoutMsg: 'the markup was not beautified',
    });
    await byId(browser, 'text-format-mode-json').click();
    await byId(browser, 'text-format-beautify').click();
    await byId(browser, 'text-format-error').waitForExist();
    assert.match(await textOf(browser, '#text-format-error'), /^Invalid JSON: /);
    assert.equal(await valueOf(browser, 'text-format-input'), beautified);
    await lightAndDark(browser, 'text-tools-format-error');
  });

  it('counts a runaway pattern in a worker: the window answers and the count gives up with a warning', async () => {
    const { browser } = app;
    await browser.url('pellora://app/tools/text');
    await byId(browser, 'text-tab-replace').click();
    // "(a+)+$" against a run of a's that ends in "b" tries every way to split the run.
    await fill(browser, 'text-replace-input', `${'a'.repeat(40)}b`);
    await byId(browser, 'text-replace-toggle-regex').click();
    await fill(browser, 'text-replace-search', '(a+)+$');

    // While the worker is busy the page keeps running: timers set now fire, late by no more than a busy
    // machine makes them (the same count on the page's own thread would hold them for hours).
    const lag = await browser.executeAsync((done) => {
      const start = performance.now();
      setTimeout(() => {
        const late = [];
        let last = performance.now();
        const tick = () => {
          const now = performance.now();
          late.push(now - last);
          last = now;
          if (now - start < 1500) setTimeout(tick, 50);
          else done(Math.max(...late));
        };
        tick();
      }, 400);
    });
    assert.ok(lag < 5000, `the window stalled for ${lag} ms while the pattern was counted`);

    await browser.waitUntil(async () => (await textOf(browser, '#text-replace-warning')) === 'Pattern is slow — consider simplifying', {
      timeout: 15000,
      timeoutMsg: 'the runaway count was not given up',
    });
    assert.equal(await byId(browser, 'text-replace-count').isExisting(), false);

    await byId(browser, 'text-replace-toggle-regex').click();
    await fill(browser, 'text-replace-search', 'a');
    await browser.waitUntil(async () => (await textOf(browser, '#text-replace-count')) === '40 found', {
      timeoutMsg: 'a fresh worker did not count after the runaway one was ended',
    });
    assert.equal(await byId(browser, 'text-replace-warning').isExisting(), false);
    await fill(browser, 'text-replace-with', '[$&]');
    await byId(browser, 'text-replace-next').click();
    await browser.waitUntil(async () => (await valueOf(browser, 'text-replace-input')).startsWith('[a]a'));
    await lightAndDark(browser, 'text-tools-replace');
  });
});
