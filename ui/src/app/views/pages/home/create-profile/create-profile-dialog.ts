// The New Profile dialog: pick an installed browser, where the profile folder goes, and a name.
import {
  ChangeDetectionStrategy,
  Component,
  computed,
  effect,
  inject,
  signal,
  untracked,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { ProgressSpinner } from 'primeng/progressspinner';
import { Select } from 'primeng/select';

import { browserLogo } from '../../../../core/browser-icons';
import { BrowserService } from '../../../../core/browsers';
import { BrowserLogoView } from '../../../../shared/browser-logo/browser-logo';
import { NEUTRAL_SPINNER } from '../neutral-spinner';
import { HomeService } from '../home-service';

// The "Default AppData" option. A folder path never holds a NUL, so this never collides with one; the
// select needs a value of its own to show the option as chosen.
const DEFAULT_LOCATION = '\u0000default';

@Component({
  selector: 'app-create-profile-dialog',
  imports: [
    FormsModule,
    Dialog,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    InputText,
    ProgressSpinner,
    Select,
    BrowserLogoView,
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './create-profile-dialog.html',
})
export class CreateProfileDialog {
  protected readonly home = inject(HomeService);
  protected readonly browsers = inject(BrowserService);

  protected readonly spinnerTokens = NEUTRAL_SPINNER;

  protected readonly tiles = computed(() =>
    this.browsers.installedBrowsers().map((b) => ({ ...b, logo: browserLogo(b.id) })),
  );
  protected readonly locations = computed(() => [
    { label: 'Default AppData', value: DEFAULT_LOCATION },
    ...this.browsers.sources().map((path) => ({ label: this.home.shortenPath(path), value: path })),
  ]);
  /** What the select shows: nothing chosen yet, "Default AppData" or a folder. */
  protected readonly location = signal<string | null>(null);
  protected readonly canCreate = computed(
    () =>
      this.home.selectedBrowser() !== null &&
      this.home.profileName().trim() !== '' &&
      !this.home.creating(),
  );

  constructor() {
    // Every opening starts with nothing chosen, as the form it belongs to does.
    effect(() => {
      if (this.home.showCreate()) untracked(() => this.location.set(null));
    });
  }

  protected onLocationChange(value: string | null): void {
    this.location.set(value);
    this.home.selectedSource.set(value === DEFAULT_LOCATION ? null : value);
  }
}
