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
  protected readonly header = computed(() => `Open URL \u2014 ${this.row()?.name ?? ''}`);

  open(row: ProfileRow): void {
    this.text.set('');
    this.row.set(row);
  }

  protected submit(): void {
    const row = this.row();
    const url = this.text().trim();
    if (!row || url === '' || this.opening()) return;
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
        this.notifications.error('Open Failed', errorText(e), 4000);
      } finally {
        this.opening.set(false);
      }
    });
  }
}
