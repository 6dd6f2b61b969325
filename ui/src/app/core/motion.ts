// Motion under WebDriver. The window tests drive the real page; with fades, slides and colour
// transitions running they would have to guess how long each takes, and on a busy machine they guess
// wrong. So while the page is driven by automation (the shell's --automation, which WebKit reports as
// navigator.webdriver) nothing moves: every transition and animation ends in the frame it starts, and
// the kit's overlays, dialogs and toasts appear and leave at once.

/** The class on <html> that stops all motion (styles.css). */
export const NO_MOTION_CLASS = 'no-motion';

/** Stops all motion when the page is driven by WebDriver; says whether it did. */
export function stillUnderAutomation(doc: Document): boolean {
  if (doc.defaultView?.navigator.webdriver !== true) return false;
  doc.documentElement.classList.add(NO_MOTION_CLASS);
  return true;
}
