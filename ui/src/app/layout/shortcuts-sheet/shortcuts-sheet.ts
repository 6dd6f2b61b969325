// The "Keyboard shortcuts" sheet, opened with "?" anywhere outside a text field: every key the window
// answers, in one list.
import { ChangeDetectionStrategy, Component, signal } from '@angular/core';
import { Dialog } from 'primeng/dialog';

import { typesText } from '../../core/typing-target';

export const SHORTCUTS: readonly { keys: string; what: string }[] = [
  { keys: 'Ctrl+K', what: 'Find a profile, tool, view or action' },
  { keys: 'Enter', what: 'In the finder: open it, or start the profile' },
  { keys: 'Shift+Enter', what: "In the finder: the profile's details" },
  { keys: 'Ctrl+N', what: 'New profile (Profiles)' },
  { keys: 'Ctrl+F', what: 'Search the profiles (Profiles)' },
  { keys: 'F5', what: 'Refresh the profiles (Profiles)' },
  { keys: 'Delete', what: 'Delete the selected profiles, after a question (Profiles)' },
  { keys: '↑ ↓ Home End', what: 'Move between the rows of the table (Profiles)' },
  { keys: 'Enter · Space', what: "Start the row's profile · check or uncheck the row (Profiles)" },
  { keys: 'Esc', what: 'Close a dialog' },
  { keys: '?', what: 'This list' },
];

@Component({
  selector: 'app-shortcuts-sheet',
  imports: [Dialog],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '(window:keydown)': 'onWindowKey($event)' },
  template: `
    <p-dialog
      header="Keyboard shortcuts"
      [visible]="open()"
      (visibleChange)="open.set($event)"
      [modal]="true"
      [dismissableMask]="true"
      [draggable]="false"
      [resizable]="false"
      [style]="{ width: 'min(30rem, calc(100vw - 2rem))' }"
      [pt]="{ root: { id: 'shortcuts-sheet' } }"
    >
      <dl class="m-0 grid grid-cols-[auto_1fr] gap-x-4 gap-y-2 text-sm">
        @for (shortcut of shortcuts; track shortcut.keys) {
          <dt>
            <kbd class="font-mono font-semibold">{{ shortcut.keys }}</kbd>
          </dt>
          <dd class="m-0">{{ shortcut.what }}</dd>
        }
      </dl>
    </p-dialog>
  `,
})
export class ShortcutsSheet {
  protected readonly open = signal(false);
  protected readonly shortcuts = SHORTCUTS;

  protected onWindowKey(event: KeyboardEvent): void {
    if (
      event.key !== '?' ||
      event.ctrlKey ||
      event.altKey ||
      event.metaKey ||
      typesText(event.target)
    )
      return;
    // Not over another dialog that asks for something.
    if (!this.open() && document.body.classList.contains('p-overflow-hidden')) return;
    event.preventDefault();
    this.open.set(true);
  }
}
