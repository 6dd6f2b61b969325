// Deleting profile folders from the Profiles view: one row from its menu or the checked rows at once.
// Rows the core would refuse are named instead of offered; the others are deleted after a question, on
// the core's worker, with a progress dialog once that takes a moment. Provided by the view.
import { Injectable, PendingTasks, inject, signal } from '@angular/core';

import { Bridge, errorText } from '../../../../core/bridge';
import { BrowserService, pathsNamedIn } from '../../../../core/browsers';
import { Confirmations } from '../../../../core/confirmations';
import { Notifications } from '../../../../core/notifications';
import { HomeService } from '../home-service';
import { ProfileRow } from '../profile-row';

/** A deletion of profile folders: what it deletes, which folder it is at and that folder's entries. */
export interface DeletionState {
  label: string;
  folder: number;
  folders: number;
  removed: number;
  /** 0 while the folder's entries are still being counted. */
  total: number;
}

@Injectable()
export class ProfileDeletion {
  private readonly bridge = inject(Bridge);
  private readonly browserService = inject(BrowserService);
  private readonly home = inject(HomeService);
  private readonly notifications = inject(Notifications);
  private readonly confirmations = inject(Confirmations);
  private readonly pendingTasks = inject(PendingTasks);

  /** The deletion running and how far it is; the dialog shows once a deletion takes a moment. */
  readonly deleting = signal<DeletionState | null>(null);
  readonly showProgress = signal(false);

  deleteProfile(row: ProfileRow): void {
    this.track(async () => {
      // A profile the core would refuse (a browser runs on it) is not offered for deletion at all.
      const refusals = await this.browserService.deletionRefusals([row.path]);
      if (refusals.length > 0) {
        this.notifications.warn('Cannot Delete', refusals.join('\n'), 6000);
        return;
      }
      this.confirmDeleteOne(row);
    });
  }

  bulkDelete(): void {
    // The rows the user sees checked and confirms are the rows deleted, whatever happens to the
    // selection or the search meanwhile.
    const checked = this.home.visibleSelection();
    if (checked.length === 0) return;
    this.track(async () => {
      // Rows the core would refuse are named and left out; the question is asked for the others only.
      const refusals = await this.browserService.deletionRefusals(checked.map((r) => r.path));
      const refused = pathsNamedIn(
        refusals,
        checked.map((r) => r.path),
      );
      if (refusals.length > 0) this.notifications.warn('Cannot Delete', refusals.join('\n'), 6000);
      const rows = checked.filter((r) => !refused.has(r.path));
      if (rows.length > 0) this.confirmBulkDelete(rows);
    });
  }

  private confirmDeleteOne(row: ProfileRow): void {
    this.confirmDelete(
      'Delete Profile',
      `Are you sure you want to permanently delete "${row.name}" from disk? This cannot be undone.`,
      async () => {
        try {
          const problems = await this.runDeletion(`"${row.name}"`, [row.path]);
          if (problems.length > 0) {
            this.notifications.warn('Delete Warning', problems.join('\n'), 6000);
          } else {
            this.notifications.success('Deleted', `"${row.name}" deleted`);
          }
          this.home.dropDeletedFromSelection();
          await this.home.followDeletion();
        } catch (e) {
          this.notifications.error('Delete Failed', errorText(e), 4000);
        }
      },
    );
  }

  private confirmBulkDelete(rows: ProfileRow[]): void {
    const n = rows.length;
    this.confirmDelete(
      'Delete Profiles',
      `Are you sure you want to permanently delete ${n} profile(s) from disk? This cannot be undone.`,
      async () => {
        try {
          const problems = await this.runDeletion(
            `${n} profile(s)`,
            rows.map((r) => r.path),
          );
          if (problems.length > 0) {
            this.notifications.warn('Partial Delete', problems.join('\n'), 6000);
          } else {
            this.notifications.success('Deleted', `${n} profile(s) deleted`);
          }
          this.home.selectedProfiles.set([]);
          await this.home.followDeletion();
        } catch (e) {
          this.notifications.error('Delete Failed', errorText(e), 4000);
        }
      },
    );
  }

  private confirmDelete(header: string, message: string, action: () => Promise<void>): void {
    this.confirmations.askDestructive({
      header,
      message,
      acceptLabel: 'Delete',
      accept: () => this.track(action),
    });
  }

  /**
   * Deletes the folders on the core's worker; while that takes a moment a dialog shows which folder it
   * is at and how many of its files are gone.
   */
  private async runDeletion(label: string, paths: string[]): Promise<string[]> {
    const requestId = crypto.randomUUID();
    this.deleting.set({ label, folder: 0, folders: paths.length, removed: 0, total: 0 });
    const reveal = setTimeout(() => this.showProgress.set(true), 400);
    const poll = setInterval(() => void this.pollDeletion(requestId), 250);
    try {
      return await this.browserService.deleteSourceProfiles(paths, requestId);
    } finally {
      clearTimeout(reveal);
      clearInterval(poll);
      this.deleting.set(null);
      this.showProgress.set(false);
    }
  }

  private async pollDeletion(requestId: string): Promise<void> {
    try {
      const status = await this.bridge.invoke('delete_progress', { requestId });
      const current = this.deleting();
      if (status && current) {
        this.deleting.set({
          ...current,
          folder: status.folder,
          folders: status.folders,
          removed: status.removed_entries,
          total: status.total_entries,
        });
      }
    } catch {
      // A missed report is made up by the next one.
    }
  }

  private track(work: () => Promise<unknown>): void {
    this.pendingTasks.run(work);
  }
}
