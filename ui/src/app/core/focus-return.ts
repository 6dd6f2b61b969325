// Where the keyboard focus goes when a modal dialog closes: back to the control that opened it, as
// desktop dialogs do, whether the dialog was closed by a button, its close box or Escape.
import { DOCUMENT, Injectable, inject } from '@angular/core';

// What opens dialogs without being the control to come back to: the dialogs themselves, the popup menus
// whose entries open them (the menu's own button is what the user pressed last outside it), lists,
// tooltips and toasts.
const OVERLAYS =
  '.p-dialog, .p-dialog-mask, .p-menu, .p-popover, .p-select-overlay, .p-tooltip, .p-toast';
const CONTROLS = 'button, a[href], input, select, textarea, [tabindex]';
// The class the kit's modal dialogs put on the page's body while one is open.
const MODAL_OPEN = 'p-overflow-hidden';

@Injectable({ providedIn: 'root' })
export class FocusReturn {
  private readonly document = inject(DOCUMENT);
  private last: HTMLElement | null = null;
  private opener: HTMLElement | null = null;
  private open = false;

  /**
   * Watches the page from now on: the control the user last pressed or focused outside any dialog or
   * popup is remembered when a modal dialog opens, and focused again once the last one has closed
   * unless the dialog's action put the focus somewhere else. Answers a function that stops it.
   */
  start(): () => void {
    const body = this.document.body;
    const note = (event: Event) => {
      const target = event.target instanceof Element ? event.target : null;
      if (!target || target.closest(OVERLAYS)) return;
      const control = target.closest(CONTROLS);
      if (control instanceof HTMLElement) this.last = control;
    };
    this.document.addEventListener('pointerdown', note, true);
    this.document.addEventListener('focusin', note, true);
    const observer = new MutationObserver(() =>
      this.modalChanged(body.classList.contains(MODAL_OPEN)),
    );
    observer.observe(body, { attributes: true, attributeFilter: ['class'] });
    return () => {
      observer.disconnect();
      this.document.removeEventListener('pointerdown', note, true);
      this.document.removeEventListener('focusin', note, true);
    };
  }

  private modalChanged(open: boolean): void {
    if (open === this.open) return;
    this.open = open;
    if (open) {
      this.opener = this.last;
      return;
    }
    const opener = this.opener;
    this.opener = null;
    // The dialog leaves the page after its class does; the focus is looked at once it has gone.
    setTimeout(() => {
      if (this.open || !opener?.isConnected) return;
      const focused = this.document.activeElement;
      const lost = !focused || focused === this.document.body || !focused.isConnected;
      if (lost) opener.focus({ preventScroll: true });
    });
  }
}
