// What the user sees of the component kit's toasts and confirm dialogs, for view tests.
import { MessageService, ToastMessageOptions } from 'primeng/api';

/** Every notification added to `messages` from now on, as the view passed it. */
export function recordToasts(messages: MessageService): ToastMessageOptions[] {
  const seen: ToastMessageOptions[] = [];
  messages.messageObserver.subscribe((m) => seen.push(...[m].flat()));
  return seen;
}

/** The open confirm dialog, or null. */
export function openDialog(): HTMLElement | null {
  return document.querySelector<HTMLElement>('.p-confirmdialog[role="alertdialog"]');
}

/** The header and message of the open confirm dialog, and its buttons' labels. */
export function dialogContent(): { header: string; message: string; buttons: string[] } | null {
  const dialog = openDialog();
  if (!dialog) return null;
  const text = (selector: string) => dialog.querySelector(selector)?.textContent?.trim() ?? '';
  return {
    header: text('.p-dialog-title'),
    message: text('.p-confirmdialog-message'),
    buttons: Array.from(dialog.querySelectorAll('.p-dialog-footer button')).map(
      (b) => b.textContent?.trim() ?? '',
    ),
  };
}

/** Presses the open confirm dialog's button with this label. */
export function answerDialog(label: string): void {
  const button = Array.from(openDialog()?.querySelectorAll<HTMLButtonElement>('button') ?? []).find(
    (b) => b.textContent?.trim() === label,
  );
  if (!button) throw new Error(`No dialog button "${label}"`);
  button.click();
}

/** The texts of an element as the user reads them: each piece of text once, separated by a space. */
export function visibleText(element: Element): string {
  const pieces: string[] = [];
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent!.replace(/\s+/g, ' ').trim();
    if (text) pieces.push(text);
  }
  return pieces.join(' ');
}
