// The questions asked before an action: a modal dialog with Cancel and one accepting button.
import { Injectable, inject } from '@angular/core';
import { ConfirmationService } from 'primeng/api';

/** The root component's confirm dialog, which answers unless a question names another. */
export const ROOT_CONFIRM_KEY = 'confirmDialog';

export interface Question {
  header: string;
  message: string;
  /** The label of the accepting button, which names the action ("Delete", "Kill"). */
  acceptLabel: string;
  /** Runs when the user accepts; rejecting or closing the dialog does nothing. */
  accept: () => void;
  /** The key of the confirm dialog that asks; the root component's by default. */
  key?: string;
}

/**
 * Asks in the confirm dialog of the nearest kit confirmation service: the root component's, or that of
 * a view that hosts its own (such a view provides this service beside its own confirmation service).
 */
@Injectable({ providedIn: 'root' })
export class Confirmations {
  private readonly kit = inject(ConfirmationService);

  /** Asks before an action the user may want to think over: an information sign, accepting in amber. */
  ask(question: Question): void {
    this.confirm(question, 'pi pi-info-circle', 'warn');
  }

  /** Asks before what cannot be undone: a warning sign, and the accepting button in red. */
  askDestructive(question: Question): void {
    this.confirm(question, 'pi pi-exclamation-triangle', 'danger');
  }

  private confirm(question: Question, icon: string, severity: 'danger' | 'warn'): void {
    this.kit.confirm({
      key: question.key ?? ROOT_CONFIRM_KEY,
      header: question.header,
      message: question.message,
      icon,
      acceptLabel: question.acceptLabel,
      rejectLabel: 'Cancel',
      acceptButtonProps: { label: question.acceptLabel, severity },
      rejectButtonProps: { label: 'Cancel', severity: 'secondary', outlined: true },
      accept: question.accept,
    });
  }
}
