// The New Profile dialog: pick an installed browser, where the profile folder goes, and a name.
import {
  ChangeDetectionStrategy,
  Component,
  PendingTasks,
  computed,
  inject,
  signal,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { ProgressSpinner } from 'primeng/progressspinner';
import { Select } from 'primeng/select';

import { errorText } from '../../../../core/bridge';
import { browserLogo } from '../../../../core/browser-icons';
import { BrowserService } from '../../../../core/browsers';
import { logDevError } from '../../../../core/dev-log';
import { Notifications } from '../../../../core/notifications';
import { ProfileSettingsService } from '../../../../core/profile-settings';
import { ProfileService } from '../../../../core/profiles';
import { BrowserLogoView } from '../../../../shared/browser-logo/browser-logo';
import { NEUTRAL_SPINNER } from '../neutral-spinner';
import { shortenPath } from '../profile-row';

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
  protected readonly browsers = inject(BrowserService);
  private readonly profiles = inject(ProfileService);
  private readonly settings = inject(ProfileSettingsService);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly spinnerTokens = NEUTRAL_SPINNER;

  protected readonly shown = signal(false);
  protected readonly selectedBrowser = signal<string | null>(null);
  protected readonly profileName = signal('');
  /** What the select shows: nothing chosen yet, "Default AppData" or a folder. */
  protected readonly location = signal<string | null>(null);
  protected readonly creating = signal(false);
  /** Why the core refused the profile, shown under the name until the name or the place changes. */
  protected readonly error = signal<string | null>(null);

  protected readonly tiles = computed(() =>
    this.browsers.installedBrowsers().map((b) => ({ ...b, logo: browserLogo(b.id) })),
  );
  protected readonly locations = computed(() => [
    { label: 'Default AppData', value: DEFAULT_LOCATION },
    ...this.browsers.sources().map((path) => ({ label: shortenPath(path), value: path })),
  ]);
  /** The source folder the profile goes into, or null for the core's default profile folder. */
  private readonly selectedSource = computed(() => {
    const location = this.location();
    return location === DEFAULT_LOCATION ? null : location;
  });
  protected readonly canCreate = computed(
    () => this.selectedBrowser() !== null && this.profileName().trim() !== '' && !this.creating(),
  );

  /** Opens the dialog with nothing chosen, and asks for the installed browsers if none are known. */
  open(): void {
    this.selectedBrowser.set(null);
    this.profileName.set('');
    this.location.set(null);
    this.error.set(null);
    this.shown.set(true);
    // While a scan runs the shared busy flag is up; the dialog waits for it rather than asking too.
    if (this.browsers.installedBrowsers().length > 0 || this.browsers.loading()) return;
    this.pendingTasks.run(async () => {
      try {
        await this.browsers.loadInstalledBrowsers();
      } catch (e) {
        this.notifications.warn('Warning', `Failed to load browsers: ${errorText(e)}`);
      }
    });
  }

  /** "Retry": asks again, and shows the empty state again if that fails too. */
  protected retryInstalledBrowsers(): void {
    this.pendingTasks.run(() => this.browsers.loadInstalledBrowsers().catch(() => undefined));
  }

  protected editName(name: string): void {
    this.profileName.set(name);
    this.error.set(null);
  }

  protected chooseLocation(location: string | null): void {
    this.location.set(location);
    this.error.set(null);
  }

  protected selectBrowser(id: string): void {
    this.selectedBrowser.set(id);
    if (this.profileName() === '') {
      const browser = this.browsers.installedBrowsers().find((b) => b.id === id);
      if (browser) this.profileName.set(`${browser.name} Profile`);
    }
  }

  protected createProfile(): void {
    const browser = this.selectedBrowser();
    const name = this.profileName().trim();
    if (!browser || name === '' || this.creating()) return;
    this.creating.set(true);
    this.pendingTasks.run(async () => {
      try {
        const profile = await this.profiles.createProfile(browser, name, this.selectedSource());
        // Its row shows the looks its record may hold (a folder made where one was kept) at once.
        await this.settings.refresh([profile.path]);
        this.notifications.success('Profile Created', `"${name}" has been created`);
        this.shown.set(false);
        this.selectedBrowser.set(null);
        this.profileName.set('');
        this.location.set(null);
      } catch (e) {
        logDevError('HomeService.createProfile', e);
        // The dialog stays with what was chosen, and the reason under the name, so it can be mended.
        this.error.set(errorText(e));
        document.getElementById('create-profile-name')?.focus();
      } finally {
        this.creating.set(false);
      }
    });
  }
}
