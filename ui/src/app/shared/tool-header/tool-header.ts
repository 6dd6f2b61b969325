// The row at the top of every tool view: the tool's icon tile, name and a subtitle, with the view's own
// controls (buttons, switches) projected on the right.
import { Component, computed, input } from '@angular/core';
import { NgIcon, provideIcons } from '@ng-icons/core';

import { toolById } from '../../core/tool-catalog';
import { TOOL_ICONS } from '../../core/tool-icons';

@Component({
  selector: 'app-tool-header',
  imports: [NgIcon],
  providers: [provideIcons(TOOL_ICONS)],
  template: `
    @if (tool(); as tool) {
      <div class="mb-3 flex shrink-0 items-center gap-3">
        <div
          class="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-linear-to-br text-white shadow-sm"
          [class]="tool.iconBg"
          aria-hidden="true"
        >
          <ng-icon [name]="tool.phosphorIcon" size="1.125rem" />
        </div>
        <div class="min-w-0 flex-1">
          <h1 class="m-0 truncate text-xl leading-tight font-semibold text-color-emphasis">
            {{ tool.name }}
          </h1>
          <p class="m-0 mt-0.5 truncate text-sm text-muted-color">
            {{ subtitle() || tool.description }}
          </p>
        </div>
        <div class="flex shrink-0 items-center gap-2">
          <ng-content />
        </div>
      </div>
    }
  `,
  host: { class: 'block shrink-0' },
})
export class ToolHeader {
  /** A catalogue id; an id the catalogue does not know renders nothing. */
  readonly toolId = input.required<string>();
  /** Shown under the name when not empty; otherwise the tool's description is. */
  readonly subtitle = input<string | null | undefined>('');

  protected readonly tool = computed(() => toolById(this.toolId()));
}
