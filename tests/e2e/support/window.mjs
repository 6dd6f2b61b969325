// Waiting for what the window shows, never for time, and the gestures the specs share. The page runs
// without motion under automation (overlays, dialogs and toasts appear and leave at once), so every
// wait here is for a state of the page.
import { byId, drawn, screenshot } from './app.mjs';

// Opens an address of the application afresh and waits for its view: every test that calls it starts
// from a known page, with no dialog, menu or toast left over from the test before.
export async function openView(browser, address, selector) {
  await browser.url(address);
  await browser.$(selector).waitForExist({ timeoutMsg: `${selector} did not show at ${address}` });
  await waitForNoModal(browser);
}

// Waits until nothing in the page matches `selector`. The page is asked directly: an element handle
// taken while the element is being removed comes back from the driver as a stale-element error.
export async function waitForGone(browser, selector, timeoutMsg) {
  await browser.waitUntil(() => browser.execute((selector) => !document.querySelector(selector), selector), {
    timeoutMsg,
  });
}

// Waits until no modal mask (dialog or confirmation) covers the page.
export async function waitForNoModal(browser) {
  await waitForGone(browser, '.p-dialog-mask', 'a dialog stayed open');
}

// Waits until `accept(value)` holds for a value that `read()` gives, and resolves to that value. A wait
// that fails says what it waited for and every distinct value it saw meanwhile (the last ones when there
// were many), so the failure names its cause even when the state it saw has gone again.
export async function waitFor(browser, read, accept, what) {
  const seen = [];
  let found;
  try {
    await browser.waitUntil(async () => {
      const value = await read();
      const shown = JSON.stringify(value);
      if (seen.at(-1) !== shown) seen.push(shown);
      if (seen.length > 12) seen.splice(0, seen.length - 12);
      if (!(await accept(value))) return false;
      found = value;
      return true;
    });
  } catch (error) {
    await screenshot(browser, 'failure').catch(() => {});
    throw new Error(`${what}; seen while waiting: ${seen.join(' then ') || 'nothing'} (${error.message})`);
  }
  return found;
}

// The texts of the toasts shown.
export function toastTexts(browser) {
  return browser.execute(() => [...document.querySelectorAll('.p-toast-message')].map((m) => m.textContent));
}

// Waits for a toast whose text holds the given text. A failure lists every toast shown while waiting,
// also those that closed before the wait ended.
export async function waitForToast(browser, text) {
  const shown = new Set();
  try {
    await browser.waitUntil(async () => {
      const toasts = await toastTexts(browser);
      for (const toast of toasts) shown.add(toast);
      return toasts.some((toast) => toast.includes(text));
    });
  } catch {
    await screenshot(browser, 'failure-toast');
    throw new Error(`no toast saying ${text}; the toasts shown while waiting: ${JSON.stringify([...shown])}`);
  }
}

// Closes every toast as a user would, and waits until they are gone.
export async function closeToasts(browser) {
  for (const button of await browser.$$('.p-toast-close-button').catch(() => [])) {
    await button.click().catch(() => {});
  }
  await waitForGone(browser, '.p-toast-message', 'a toast stayed');
}

// Chooses an entry of the open popup menu by its label, and waits until the menu has closed.
export async function chooseMenuItem(browser, label) {
  const item = browser.$('.p-menu').$(`span=${label}`);
  await item.waitForClickable();
  await item.click();
  await waitForGone(browser, '.p-menu', 'the menu stayed open');
}

// Chooses an option of the open select list, and waits until the list has closed.
export async function chooseOption(browser, text) {
  const option = browser.$('.p-select-overlay').$(`li*=${text}`);
  await option.waitForClickable({ timeoutMsg: `the option ${text} could not be chosen` });
  await option.click();
  await waitForGone(browser, '.p-select-overlay', 'the list stayed open');
}

// Answers the open confirmation with the button labelled `label`; returns the question's text.
export async function answerConfirmation(browser, label) {
  const dialog = browser.$('.p-confirmdialog');
  await dialog.waitForDisplayed();
  const text = await dialog.getProperty('textContent');
  const button = dialog.$(`button*=${label}`);
  await button.waitForClickable();
  await button.click();
  await waitForGone(browser, '.p-confirmdialog', 'the confirmation stayed open');
  return text;
}

// Types `text` into the field with this id, replacing what it held, and waits until the field holds all
// of it: the driver hands the keys to the page one by one, and a click sent meanwhile can come first.
// WebKitWebDriver now and then drops a key on a busy machine (seen: "Wor" for "Work", the field showing
// exactly what arrived); the field is then typed again, at most twice, and a field that never takes the
// text fails with what it showed.
export async function typeInto(browser, id, text) {
  const field = byId(browser, id);
  const shown = [];
  for (let attempt = 0; attempt < 3; attempt++) {
    await field.setValue(text);
    // Keys may still be arriving: the field has settled once it shows the same over two frames.
    let value = await field.getValue();
    for (;;) {
      if (value === text) return;
      await drawn(browser);
      const now = await field.getValue();
      if (now === value) break;
      value = now;
    }
    shown.push(value);
  }
  throw new Error(`#${id} did not take "${text}"; it showed ${JSON.stringify(shown)}`);
}

// Drags the element with id `from` by the mouse onto the element with id `to`, as a hand would: pressed,
// moved past the drag threshold, then in small steps to the middle of the target (drag-and-drop lists
// re-sort on each move, not on one jump), and released there.
export async function dragOnto(browser, from, to) {
  const middle = (id) =>
    browser.execute((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
    }, id);
  const start = await middle(from);
  const end = await middle(to);
  const steps = 10;
  const moves = [];
  for (let i = 1; i <= steps; i++) {
    moves.push({
      type: 'pointerMove',
      duration: 0,
      x: Math.round(start.x + ((end.x - start.x) * i) / steps),
      y: Math.round(start.y + 8 + ((end.y - start.y) * i) / steps),
    });
  }
  await browser.performActions([
    {
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', duration: 0, x: start.x, y: start.y },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerMove', duration: 0, x: start.x, y: start.y + 8 },
        ...moves,
        { type: 'pointerUp', button: 0 },
      ],
    },
  ]);
  await browser.releaseActions();
}

// Clicks the element with this id once it can take the click.
export async function clickId(browser, id) {
  const element = byId(browser, id);
  await element.waitForClickable({ timeoutMsg: `#${id} could not be clicked` });
  await element.click();
}

// Texts on screen that barely stand out from what is behind them: each as { text, where, ratio }, the
// contrast ratio of its colour against the background colours behind it (WCAG's formula). A theme that
// is only half switched shows up here: light text on a light control, dark text on a dark panel.
// Backgrounds drawn as images (gradients) are looked through; opacity is not counted, so texts that are
// faint on purpose are not reported.
export function lowContrastTexts(browser, minimum) {
  return browser.execute((minimum) => {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 1;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    // Any CSS colour (oklch, color-mix and the like included) as sRGB components 0..1 and alpha.
    const rgba = (color) => {
      context.clearRect(0, 0, 1, 1);
      context.fillStyle = '#000';
      context.fillStyle = color;
      context.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
      return a === 0 ? { r: 0, g: 0, b: 0, a: 0 } : { r: r / 255, g: g / 255, b: b / 255, a: a / 255 };
    };
    const over = (top, bottom) => ({
      r: top.r * top.a + bottom.r * (1 - top.a),
      g: top.g * top.a + bottom.g * (1 - top.a),
      b: top.b * top.a + bottom.b * (1 - top.a),
      a: 1,
    });
    const luminance = ({ r, g, b }) => {
      const linear = (c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const background = (element) => {
      const layers = [];
      for (let e = element; e; e = e.parentElement) {
        const color = rgba(getComputedStyle(e).backgroundColor);
        if (color.a > 0) layers.push(color);
        if (color.a >= 1) break;
      }
      return layers.reduceRight((below, layer) => over(layer, below), { r: 1, g: 1, b: 1, a: 1 });
    };
    const where = (element) =>
      [element, element.parentElement, element.parentElement?.parentElement]
        .filter(Boolean)
        .map((e) => e.tagName.toLowerCase() + (e.id ? `#${e.id}` : '') + [...e.classList].slice(0, 3).map((c) => `.${c}`).join(''))
        .join(' < ');
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const seen = new Set();
    while (walker.nextNode()) {
      const node = walker.currentNode;
      const element = node.parentElement;
      if (!element || seen.has(element) || node.textContent.trim() === '') continue;
      seen.add(element);
      const style = getComputedStyle(element);
      const box = element.getBoundingClientRect();
      if (style.visibility !== 'visible' || box.width <= 1 || box.height <= 1) continue;
      if (box.bottom < 0 || box.top > innerHeight || box.right < 0 || box.left > innerWidth) continue;
      if (element.closest('svg, [aria-hidden="true"]')) continue;
      const behind = background(element);
      const text = over(rgba(style.color), behind);
      const [light, dark] = [luminance(text), luminance(behind)].sort((a, b) => b - a);
      const ratio = (light + 0.05) / (dark + 0.05);
      if (ratio < minimum) {
        found.push({ text: node.textContent.trim().slice(0, 40), where: where(element), ratio: Math.round(ratio * 100) / 100 });
      }
    }
    return found;
  }, minimum);
}

// The profile names of the Profiles table that are cut to fewer than `minimum` characters while their
// row has room elsewhere: each as { name, shown, room } with the characters shown and the pixels other
// cells of the row leave empty. A name is measured by its element (`.profile-name`): cut when its text is
// wider than its box, and then shown up to the last character whose end fits (leaving room for the
// ellipsis). A cell's room is its inner width less what its contents take; the row has room when that
// adds up to at least what the name lacks to show `minimum` characters.
export function cutProfileNames(browser, minimum = 12) {
  return browser.execute((minimum) => {
    const found = [];
    const widthOf = (node, end) => {
      const range = document.createRange();
      range.setStart(node, 0);
      range.setEnd(node, end);
      return range.getBoundingClientRect().width;
    };
    const contentWidth = (cell) => {
      const range = document.createRange();
      range.selectNodeContents(cell);
      return range.getBoundingClientRect().width;
    };
    for (const row of document.querySelectorAll('[id^="home-profile-row-"]')) {
      const name = row.querySelector('.profile-name');
      const text = name?.firstChild;
      if (!name || !text || text.nodeType !== Node.TEXT_NODE) continue;
      const full = text.textContent;
      if (name.scrollWidth <= name.clientWidth + 1) continue;
      const style = getComputedStyle(name);
      const box = name.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const ellipsis = (() => {
        const probe = document.createElement('span');
        probe.textContent = '\u2026';
        probe.style.font = style.font;
        document.body.appendChild(probe);
        const w = probe.getBoundingClientRect().width;
        probe.remove();
        return w;
      })();
      let shown = 0;
      while (shown < full.length && widthOf(text, shown + 1) <= box - ellipsis) shown++;
      const wanted = Math.min(minimum, full.length);
      if (shown >= wanted) continue;
      const lacking = widthOf(text, wanted) - (box - ellipsis);
      const nameCell = name.closest('td');
      let room = 0;
      for (const cell of row.children) {
        if (cell === nameCell || getComputedStyle(cell).display === 'none') continue;
        const cs = getComputedStyle(cell);
        const inner = cell.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
        room += Math.max(0, inner - contentWidth(cell));
      }
      if (room >= lacking) found.push({ name: full, shown: full.slice(0, shown), room: Math.round(room) });
    }
    return found;
  }, minimum);
}

// Sets the size of the window's page (the web view fills the window) and waits until the page has it.
// Resolves to false when the display cannot hold a window that large.
export async function setPageSize(browser, width, height) {
  const screen = await browser.execute(() => ({ width: screen.width, height: screen.height }));
  if (screen.width < width || screen.height < height) return false;
  await browser.setWindowSize(width, height);
  await browser.waitUntil(
    () => browser.execute((w, h) => innerWidth === w && innerHeight === h, width, height),
    { timeoutMsg: `the page did not become ${width}×${height}` },
  );
  return true;
}
