// Links to the web open in the user's default browser, never inside the application's window.
import { Directive, ElementRef, inject } from '@angular/core';
import { MessageService } from 'primeng/api';

import { Bridge, errorText } from './bridge';

/**
 * On `<a appExternalLink href="…" target="_blank">`: inside the application a click hands the address to
 * the shell's open service; in a plain browser (development) the link behaves as an ordinary link.
 */
@Directive({
  selector: 'a[appExternalLink]',
  host: { '(click)': 'open($event)' },
})
export class ExternalLink {
  private readonly bridge = inject(Bridge);
  private readonly messages = inject(MessageService, { optional: true });
  private readonly anchor = inject<ElementRef<HTMLAnchorElement>>(ElementRef);

  protected open(event: MouseEvent): void {
    const url = this.anchor.nativeElement.getAttribute('href');
    if (!this.bridge.available || !url) return;
    event.preventDefault();
    this.bridge.openUrl(url).catch((e) =>
      this.messages?.add({
        severity: 'error',
        summary: 'Could Not Open Link',
        detail: errorText(e),
        life: 3000,
      }),
    );
  }
}
