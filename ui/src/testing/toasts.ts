// Collects the notifications a view shows, in order, as the user would read them in the toast area.
import { TestBed } from '@angular/core/testing';
import { MessageService, ToastMessageOptions } from 'primeng/api';

export interface ToastLog {
  readonly all: ToastMessageOptions[];
  last(): ToastMessageOptions | undefined;
}

/** Starts recording the toasts of the MessageService of the current test module. */
export function recordToasts(): ToastLog {
  const all: ToastMessageOptions[] = [];
  TestBed.inject(MessageService).messageObserver.subscribe((m) => {
    for (const message of Array.isArray(m) ? m : [m]) all.push(message);
  });
  return { all, last: () => all[all.length - 1] };
}
