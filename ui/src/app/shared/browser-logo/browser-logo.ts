// A browser's brand logo in its maker's colour, or the generic desktop glyph for a browser without one.
import { ChangeDetectionStrategy, Component, input } from '@angular/core';

import { BrowserLogo, GENERIC_BROWSER_ICON } from '../../core/browser-icons';

@Component({
  selector: 'app-browser-logo',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'inline-flex shrink-0 items-center justify-center' },
  template: `
    @if (logo(); as logo) {
      <svg
        viewBox="0 0 24 24"
        [attr.width]="size()"
        [attr.height]="size()"
        [attr.fill]="logo.color"
        aria-hidden="true"
        focusable="false"
      >
        <path [attr.d]="logo.path" />
      </svg>
    } @else {
      <i
        [class]="genericIcon"
        [style.font-size.px]="size()"
        class="text-muted-color"
        aria-hidden="true"
      ></i>
    }
  `,
})
export class BrowserLogoView {
  readonly logo = input.required<BrowserLogo | null>();
  readonly size = input(16);

  protected readonly genericIcon = GENERIC_BROWSER_ICON;
}
