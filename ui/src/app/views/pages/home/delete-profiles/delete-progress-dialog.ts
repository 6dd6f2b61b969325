// The progress of a deletion that takes a moment: which profile it is at and how many files are gone.
import { ChangeDetectionStrategy, Component, computed, inject } from '@angular/core';
import { Dialog } from 'primeng/dialog';
import { ProgressBar } from 'primeng/progressbar';

import { ProfileDeletion } from './profile-deletion';

const count = new Intl.NumberFormat('en-US');

@Component({
  selector: 'app-delete-progress-dialog',
  imports: [Dialog, ProgressBar],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './delete-progress-dialog.html',
})
export class DeleteProgressDialog {
  protected readonly deletion = inject(ProfileDeletion);

  protected readonly percent = computed(() => {
    const deletion = this.deletion.deleting();
    if (!deletion || deletion.folders <= 0) return 0;
    const part = deletion.total > 0 ? Math.min(1, deletion.removed / deletion.total) : 0;
    return Math.min(100, Math.floor(((deletion.folder + part) / deletion.folders) * 100));
  });
  protected readonly detail = computed(() => {
    const deletion = this.deletion.deleting();
    if (!deletion) return '';
    // The core knows the total beforehand only where it had to walk the tree for mounts first.
    const files =
      deletion.total > 0
        ? `${count.format(deletion.removed)} of ${count.format(deletion.total)} files removed`
        : deletion.removed > 0
          ? `${count.format(deletion.removed)} files removed`
          : 'Removing files\u2026';
    return deletion.folders > 1
      ? `Profile ${deletion.folder + 1} of ${deletion.folders} \u00b7 ${files}`
      : files;
  });
}
