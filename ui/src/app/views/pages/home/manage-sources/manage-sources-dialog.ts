// The Manage Sources dialog: the folders, besides the browsers' own, in which profiles are looked for.
// Every change of the list rescans the discovered profiles.
import { ChangeDetectionStrategy, Component, PendingTasks, inject, signal } from '@angular/core';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { Tooltip } from 'primeng/tooltip';

import { Bridge, errorText } from '../../../../core/bridge';
import { BrowserService } from '../../../../core/browsers';
import { Notifications } from '../../../../core/notifications';
import { HomeService } from '../home-service';
import { shortenPath } from '../profile-row';

/** What the toast after a change of the sources list says. */
type ChangeToast = { summary: string; detail: string };

@Component({
  selector: 'app-manage-sources-dialog',
  imports: [Dialog, ButtonDirective, ButtonIcon, ButtonLabel, Tooltip],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './manage-sources-dialog.html',
})
export class ManageSourcesDialog {
  private readonly bridge = inject(Bridge);
  protected readonly browsers = inject(BrowserService);
  private readonly home = inject(HomeService);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly shown = signal(false);
  protected readonly shortenPath = shortenPath;

  open(): void {
    this.shown.set(true);
  }

  protected openAddSourceDialog(): void {
    this.changeSources(async () => {
      const path = await this.bridge.pickFolder('Select profile source folder');
      if (!path) return null;
      await this.browsers.addSource(path);
      return { summary: 'Source Added', detail: `Added: ${path}` };
    });
  }

  protected removeSource(path: string): void {
    this.changeSources(async () => {
      await this.browsers.removeSource(path);
      return { summary: 'Source Removed', detail: `Removed: ${path}` };
    });
  }

  /**
   * Runs a change of the sources list, which answers the toast that tells it, or null when nothing
   * changed (the folder dialog was cancelled). A failure is told with what the store may have to say of
   * the file; a change is followed by the rescan.
   */
  private changeSources(change: () => Promise<ChangeToast | null>): void {
    this.pendingTasks.run(async () => {
      let done: ChangeToast | null;
      try {
        done = await change();
      } catch (e) {
        this.notifications.error('Error', errorText(e), 4000);
        await this.home.tellSourcesNotice();
        return;
      }
      if (!done) return;
      // The change may have found the file damaged since it was read and kept it aside first.
      await this.home.tellSourcesNotice();
      // The list changed even when the scan that follows fails, so the toast follows either way.
      await this.home.loadAllProfiles(false);
      this.notifications.success(done.summary, done.detail);
    });
  }
}
