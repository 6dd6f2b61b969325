// The Traffic Details dialog of a row: Pellora's profiles connect directly, so there is nothing to show
// but where traffic figures would come from.
import { ChangeDetectionStrategy, Component, computed, signal } from '@angular/core';
import { ButtonDirective, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';

import { ProfileRow } from '../profile-row';

@Component({
  selector: 'app-traffic-details-dialog',
  imports: [Dialog, ButtonDirective, ButtonLabel],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './traffic-details-dialog.html',
})
export class TrafficDetailsDialog {
  protected readonly shown = signal(false);
  protected readonly profileName = signal('');
  protected readonly header = computed(() => `Traffic Details \u2014 ${this.profileName()}`);

  open(row: ProfileRow): void {
    this.profileName.set(row.name);
    this.shown.set(true);
  }
}
