// The "Open URL…" dialog of a row: a web address typed here opens in that profile's browser.
import {
  ChangeDetectionStrategy,
  Component,
  PendingTasks,
  computed,
  inject,
  signal,
} from '@angular/core';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';

import { errorText } from '../../../../core/bridge';
import { Notifications } from '../../../../core/notifications';
import { OpenLinkService } from '../../../../core/open-link';
import { completeWebAddress } from '../../../../core/web-address';
import { ProfileRow } from '../profile-row';
import { RunningProfiles } from '../running-profiles';

@Component({
  selector: 'app-open-url-dialog',
  imports: [Dialog, ButtonDirective, ButtonIcon, ButtonLabel, InputText],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './open-url-dialog.html',
})
export class OpenUrlDialog {
  private readonly openLink = inject(OpenLinkService);
  private readonly running = inject(RunningProfiles);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  /** The row whose dialog is open, and the address typed there. */
  protected readonly row = signal<ProfileRow | null>(null);
  protected readonly text = signal('');
  protected readonly opening = signal(false);
  /** Why the core refused the address, shown under the field until the address is changed. */
  protected readonly error = signal<string | null>(null);
  protected readonly header = computed(() => `Open URL \u2014 ${this.row()?.name ?? ''}`);

  open(row: ProfileRow): void {
    this.text.set('');
    this.error.set(null);
    this.row.set(row);
  }

  protected edit(text: string): void {
    this.text.set(text);
    this.error.set(null);
  }

  protected submit(): void {
    const row = this.row();
    // The field shows the address as it is opened, scheme added, before it opens.
    const url = completeWebAddress(this.text());
    if (!row || url === '' || this.opening()) return;
    this.text.set(url);
    this.error.set(null);
    this.opening.set(true);
    this.pendingTasks.run(async () => {
      try {
        const warning = await this.openLink.open(row, url);
        this.running.afterStart(row.path);
        if (warning)
          this.notifications.warn('Link Opened', `Opened in ${row.name}. ${warning}`, 6000);
        else this.notifications.success('Link Opened', `Opened in ${row.name}`, 2000);
        this.row.set(null);
      } catch (e) {
        // The dialog stays with the address, and the reason under it, so it can be mended.
        this.error.set(errorText(e));
        document.getElementById('home-open-url-input')?.focus();
      } finally {
        this.opening.set(false);
      }
    });
  }
}
