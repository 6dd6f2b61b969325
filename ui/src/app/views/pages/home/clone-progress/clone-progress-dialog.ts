// Cloning a library profile: the copy is made by the core, and a dialog shows how far it has come once
// it takes a moment. The row menu starts a clone here and offers none while one runs.
import {
  ChangeDetectionStrategy,
  Component,
  PendingTasks,
  computed,
  inject,
  signal,
} from '@angular/core';
import { Dialog } from 'primeng/dialog';
import { ProgressBar } from 'primeng/progressbar';

import { Bridge, errorText } from '../../../../core/bridge';
import { formatFileSize } from '../../../../core/format';
import { Notifications } from '../../../../core/notifications';
import { ProfileSettingsService } from '../../../../core/profile-settings';
import { ProfileService } from '../../../../core/profiles';
import { ProfileRow } from '../profile-row';

@Component({
  selector: 'app-clone-progress-dialog',
  imports: [Dialog, ProgressBar],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './clone-progress-dialog.html',
})
export class CloneProgressDialog {
  private readonly bridge = inject(Bridge);
  private readonly profileService = inject(ProfileService);
  private readonly settings = inject(ProfileSettingsService);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  /** The clone being made and how far it is; the dialog shows once a clone takes a moment. */
  protected readonly cloning = signal<{ name: string; copied: number; total: number } | null>(null);
  protected readonly shown = signal(false);
  /** Whether a clone is under way. */
  readonly busy = computed(() => this.cloning() !== null);
  protected readonly percent = computed(() => {
    const clone = this.cloning();
    if (!clone || clone.total <= 0) return 0;
    return Math.min(100, Math.floor((clone.copied / clone.total) * 100));
  });
  protected readonly formatBytes = formatFileSize;

  /** Copies a library profile; discovered profiles belong to their browsers and are not cloned. */
  clone(row: ProfileRow): void {
    const id = row.id;
    if (!id || this.cloning()) return;
    this.cloning.set({ name: row.name, copied: 0, total: 0 });
    const reveal = setTimeout(() => this.shown.set(true), 400);
    const poll = setInterval(() => void this.poll(id), 250);
    this.pendingTasks.run(async () => {
      try {
        const profile = await this.profileService.cloneProfile(id);
        // The copy has the original's looks in its record; its row shows them at once.
        await this.settings.refresh([profile.path]);
        this.notifications.success('Profile Cloned', `"${profile.name}" has been created`);
      } catch (e) {
        this.notifications.error('Clone Failed', errorText(e), 4000);
      } finally {
        clearTimeout(reveal);
        clearInterval(poll);
        this.cloning.set(null);
        this.shown.set(false);
      }
    });
  }

  private async poll(id: string): Promise<void> {
    try {
      const status = await this.bridge.invoke('clone_progress', { id });
      const current = this.cloning();
      if (status && current) {
        this.cloning.set({ ...current, copied: status.copied_bytes, total: status.total_bytes });
      }
    } catch {
      // A missed report is made up by the next one.
    }
  }
}
