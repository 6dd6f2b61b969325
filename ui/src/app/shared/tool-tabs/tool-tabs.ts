// The strip of tab buttons under a tool's header: the chosen one filled in the primary colour.
import { Component, input, output } from '@angular/core';

export interface ToolTab<T extends string = string> {
  id: T;
  label: string;
}

@Component({
  selector: 'app-tool-tabs',
  template: `
    <div class="flex flex-wrap gap-1.5" role="tablist" [attr.aria-label]="label()">
      @for (tab of tabs(); track tab.id) {
        <button
          type="button"
          role="tab"
          [id]="idPrefix() + tab.id"
          class="cursor-pointer rounded-md border-0 px-3 py-1.5 text-sm font-medium transition-colors focus-visible:outline-2 focus-visible:outline-offset-1 focus-visible:outline-primary"
          [class]="
            active() === tab.id
              ? 'bg-primary text-primary-contrast'
              : 'bg-transparent text-muted-color hover:bg-emphasis hover:text-color'
          "
          [attr.aria-selected]="active() === tab.id"
          (click)="selected.emit(tab.id)"
        >
          {{ tab.label }}
        </button>
      }
    </div>
  `,
  host: { class: 'block shrink-0' },
})
export class ToolTabs {
  readonly tabs = input.required<readonly ToolTab[]>();
  readonly active = input.required<string>();
  /** Each button's id is this followed by its tab's id. */
  readonly idPrefix = input.required<string>();
  /** What the strip chooses, for assistive technology. */
  readonly label = input.required<string>();
  readonly selected = output<string>();
}
