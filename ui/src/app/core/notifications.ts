// The toasts every view shows: one severity, a bold title, a detail below it and how long it stays.
import { Injectable, inject } from '@angular/core';
import { MessageService } from 'primeng/api';

export type Severity = 'success' | 'info' | 'warn' | 'error';

/** How many milliseconds a toast stays when its caller names no time. */
export const DEFAULT_LIFE = 3000;

/** A button on a toast ("Show in folder"); pressing it runs `run` and closes the toast. */
export interface ToastAction {
  label: string;
  run: () => void;
}

/**
 * Shows toasts in the toast area of the nearest kit message service: the root component's, or that of
 * a view that hosts its own (such a view provides this service beside its own message service).
 */
@Injectable({ providedIn: 'root' })
export class Notifications {
  private readonly messages = inject(MessageService);

  show(
    severity: Severity,
    summary: string,
    detail: string,
    life = DEFAULT_LIFE,
    action?: ToastAction,
  ): void {
    this.messages.add(
      action
        ? { severity, summary, detail, life, data: { action } }
        : { severity, summary, detail, life },
    );
  }

  success(summary: string, detail: string, life = DEFAULT_LIFE, action?: ToastAction): void {
    this.show('success', summary, detail, life, action);
  }

  info(summary: string, detail: string, life = DEFAULT_LIFE): void {
    this.show('info', summary, detail, life);
  }

  warn(summary: string, detail: string, life = DEFAULT_LIFE): void {
    this.show('warn', summary, detail, life);
  }

  error(summary: string, detail: string, life = DEFAULT_LIFE): void {
    this.show('error', summary, detail, life);
  }
}
