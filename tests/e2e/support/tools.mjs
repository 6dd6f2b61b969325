// Helpers the tool views' window tests share: reaching a tool through the store, reading what the
// eye reads, typing into a field and taking light and dark pictures.
import { byId, screenshot } from './app.mjs';
import { waitForGone } from './window.mjs';

// The words of an element as the eye reads them: its text pieces joined by single spaces.
export const textOf = (browser, selector) =>
  browser.execute((selector) => {
    const element = document.querySelector(selector);
    if (!element) return undefined;
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const pieces = [];
    while (walker.nextNode()) pieces.push(walker.currentNode.textContent);
    return pieces.join(' ').replace(/\s+/g, ' ').trim();
  }, selector);

// Installs the tool from its store card and opens it by a click on the card, once the "Installed"
// notice, which covers the top right of the view, has gone.
export async function openFromStore(browser, toolId, element) {
  await byId(browser, 'nav-store').click();
  await byId(browser, `store-install-${toolId}`).click();
  await byId(browser, `nav-tool-${toolId}`).waitForExist();
  await byId(browser, `store-card-${toolId}`).click();
  await browser.$(element).waitForExist();
  await waitForGone(browser, '.p-toast-message', 'the "Installed" notice stayed');
}

// Replaces a field's text as typing would, with one input event, however long the text.
export async function fill(browser, id, value) {
  await byId(browser, id).waitForExist({ timeoutMsg: `#${id} did not appear` });
  await browser.execute(
    (id, value) => {
      const field = document.getElementById(id);
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    },
    id,
    value,
  );
}

// The value of a field as the page holds it.
export const valueOf = (browser, id) => browser.execute((id) => document.getElementById(id).value, id);

export async function lightAndDark(browser, name) {
  await screenshot(browser, `${name}-light`);
  await browser.execute(() => document.documentElement.classList.add('dark'));
  await screenshot(browser, `${name}-dark`);
  await browser.execute(() => document.documentElement.classList.remove('dark'));
}
