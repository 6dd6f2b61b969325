// The Manage Sources dialog: the folders, besides the browsers' own, in which profiles are looked for.
import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { Tooltip } from 'primeng/tooltip';

import { BrowserService } from '../../../../core/browsers';
import { HomeService } from '../home-service';

@Component({
  selector: 'app-manage-sources-dialog',
  imports: [Dialog, ButtonDirective, ButtonIcon, ButtonLabel, Tooltip],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './manage-sources-dialog.html',
})
export class ManageSourcesDialog {
  protected readonly home = inject(HomeService);
  protected readonly browsers = inject(BrowserService);
}
