// The Profiles view, the start page: every browser profile on the machine in one table, launched with a
// click and deleted after a question; source folders and new profiles from the header.
import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { MenuItem, SortEvent } from 'primeng/api';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Checkbox } from 'primeng/checkbox';
import { Dialog } from 'primeng/dialog';
import { IconField } from 'primeng/iconfield';
import { InputIcon } from 'primeng/inputicon';
import { InputText } from 'primeng/inputtext';
import { Menu } from 'primeng/menu';
import { ProgressBar } from 'primeng/progressbar';
import { ProgressSpinner } from 'primeng/progressspinner';
import { Select } from 'primeng/select';
import { TableModule } from 'primeng/table';
import { ToggleSwitch } from 'primeng/toggleswitch';
import { Tooltip } from 'primeng/tooltip';

import { BrowserService } from '../../../core/browsers';
import { safeColor } from '../../../core/profile-look';
import { formatFileSize } from '../../../core/format';
import { BrowserLogoView } from './browser-logo';
import { CreateProfileDialog } from './create-profile/create-profile-dialog';
import { NEUTRAL_SPINNER } from './neutral-spinner';
import { HomeService } from './home-service';
import { LaunchSettingsDialog } from './launch-settings/launch-settings-dialog';
import { ManageSourcesDialog } from './manage-sources/manage-sources-dialog';
import { ProfileDetailsDialog } from './profile-details/profile-details-dialog';
import { MANAGED_SOURCE, ProfileRow } from './profile-row';
import { ProfileSizes, formatProfileSize } from './profile-sizes';
import { RunningProfiles } from './running-profiles';

/** Height of one table row in pixels; the virtual scroller positions rows by it. */
const ROW_HEIGHT = 44;
/** From this many profiles on, only the rows in view are drawn. */
const VIRTUAL_SCROLL_FROM = 100;

// One collator for every comparison: building one per comparison makes sorting thousands of rows slow.
const collator = new Intl.Collator();
const count = new Intl.NumberFormat('en-US');

@Component({
  selector: 'app-home',
  imports: [
    FormsModule,
    TableModule,
    Checkbox,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    Dialog,
    IconField,
    InputIcon,
    InputText,
    Menu,
    ProgressBar,
    ProgressSpinner,
    Select,
    ToggleSwitch,
    Tooltip,
    BrowserLogoView,
    CreateProfileDialog,
    LaunchSettingsDialog,
    ManageSourcesDialog,
    ProfileDetailsDialog,
  ],
  providers: [HomeService, ProfileSizes, RunningProfiles],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './home.html',
})
export class Home {
  protected readonly home = inject(HomeService);
  protected readonly browsers = inject(BrowserService);
  protected readonly sizes = inject(ProfileSizes);

  protected readonly spinnerTokens = NEUTRAL_SPINNER;
  protected readonly safeColor = safeColor;
  protected readonly groupOptions = computed(() => [
    { label: 'All groups', value: null },
    ...this.home.groups().map((group) => ({ label: group, value: group })),
  ]);

  protected readonly rowHeight = ROW_HEIGHT;
  protected readonly virtualScroll = computed(() => this.home.totalCount() >= VIRTUAL_SCROLL_FROM);
  protected readonly moreItems: MenuItem[] = [
    { label: 'Manage Sources', icon: 'pi pi-folder', command: () => this.home.openManageSources() },
    { label: 'Refresh', icon: 'pi pi-refresh', command: () => this.home.refresh() },
  ];
  // Rows are drawn by position: when the search or the scroll position changes, the rows on screen
  // keep their elements and only their contents change, which keeps typing and scrolling smooth with
  // thousands of profiles. Nothing in a row may therefore keep state of its own, which is why the check
  // boxes are bound to the selection here rather than being the table's own row check boxes.
  protected readonly bySlot = (index: number) => index;
  protected readonly selectedPaths = computed(
    () => new Set(this.home.selectedProfiles().map((row) => row.path)),
  );
  protected readonly rowMenuItems = signal<MenuItem[]>([]);
  protected readonly openUrlHeader = computed(
    () => `Open URL \u2014 ${this.home.openUrlRow()?.name ?? ''}`,
  );
  protected readonly clonePercent = computed(() => {
    const clone = this.home.cloning();
    if (!clone || clone.total <= 0) return 0;
    return Math.min(100, Math.floor((clone.copied / clone.total) * 100));
  });
  protected readonly deletePercent = computed(() => {
    const deletion = this.home.deleting();
    if (!deletion || deletion.folders <= 0) return 0;
    const part = deletion.total > 0 ? Math.min(1, deletion.removed / deletion.total) : 0;
    return Math.min(100, Math.floor(((deletion.folder + part) / deletion.folders) * 100));
  });
  protected readonly deleteDetail = computed(() => {
    const deletion = this.home.deleting();
    if (!deletion) return '';
    const files =
      deletion.total > 0
        ? `${count.format(deletion.removed)} of ${count.format(deletion.total)} files removed`
        : 'Counting files\u2026';
    return deletion.folders > 1
      ? `Profile ${deletion.folder + 1} of ${deletion.folders} \u00b7 ${files}`
      : files;
  });
  protected readonly trafficHeader = computed(
    () => `Traffic Details \u2014 ${this.home.trafficProfileName()}`,
  );

  constructor() {
    this.home.init();
  }

  protected toggleSelected(row: ProfileRow, checked: boolean): void {
    const selection = this.home.selectedProfiles();
    if (checked) {
      if (!this.selectedPaths().has(row.path)) this.home.selectedProfiles.set([...selection, row]);
    } else {
      this.home.selectedProfiles.set(selection.filter((r) => r.path !== row.path));
    }
  }

  /** Measures the rows the search leaves on screen, or stops the measuring under way. */
  protected toggleSizes(): void {
    if (this.sizes.running()) this.sizes.stop();
    else void this.sizes.measure(this.home.filteredProfiles().map((row) => row.path));
  }

  protected sizeText(path: string): string {
    const size = this.sizes.sizes().get(path);
    if (size?.state === 'done') return formatProfileSize(size.bytes);
    if (size?.state === 'measuring') return 'Measuring\u2026';
    if (size?.state === 'queued') return '\u2026';
    return '\u2014';
  }

  protected sizeTooltip(path: string): string {
    const size = this.sizes.sizes().get(path);
    if (size?.state === 'failed') return size.error;
    if (size?.state === 'done') return `${size.bytes.toLocaleString()} bytes`;
    return '';
  }

  protected formatBytes(bytes: number): string {
    return formatFileSize(bytes);
  }

  protected onSearch(event: Event): void {
    this.home.searchQuery.set((event.target as HTMLInputElement).value);
  }

  protected openRowMenu(menu: Menu, event: MouseEvent, row: ProfileRow): void {
    this.rowMenuItems.set([
      {
        label: 'Open URL\u2026',
        icon: 'pi pi-external-link',
        command: () => this.home.openUrlDialog(row),
      },
      {
        label: 'Open in a private window',
        icon: 'pi pi-eye-slash',
        command: () => this.home.onLaunchPrivate(row),
      },
      { label: 'Info', icon: 'pi pi-info-circle', command: () => this.home.showProfileInfo(row) },
      { label: 'Edit Details', icon: 'pi pi-pencil', command: () => this.home.openDetails(row) },
      ...(row.source === MANAGED_SOURCE
        ? [
            {
              label: 'Launch settings\u2026',
              icon: 'pi pi-sliders-h',
              command: () => this.home.openLaunchSettings(row),
            },
          ]
        : []),
      {
        label: 'Clone profile',
        icon: 'pi pi-copy',
        // Only Pellora's own profiles are copied; a browser's profiles stay the browser's.
        disabled: !row.id || this.home.cloning() !== null,
        command: () => this.home.cloneProfile(row),
      },
      {
        label: 'Traffic Details',
        icon: 'pi pi-chart-bar',
        command: () => this.home.openTrafficDetails(row),
      },
      { label: 'Delete', icon: 'pi pi-trash', command: () => this.home.deleteProfile(row) },
    ]);
    // A click on another row's button while the menu is open moves the menu there.
    if (menu.visible && menu.target !== event.currentTarget) menu.hide();
    menu.toggle(event);
  }

  /**
   * Sorts in place, as the table expects: pinned profiles stay on top, and each part is in
   * locale-aware text order with missing values first.
   */
  protected sortRows(event: SortEvent): void {
    const field = event.field as keyof ProfileRow;
    const order = event.order ?? 1;
    const pinned = (row: ProfileRow) => (this.home.lookOf(row).isPinned ? 0 : 1);
    event.data?.sort((a: ProfileRow, b: ProfileRow) => {
      const byPin = pinned(a) - pinned(b);
      if (byPin !== 0) return byPin;
      const x = a[field];
      const y = b[field];
      if (x == null || y == null) return order * ((x == null ? 0 : 1) - (y == null ? 0 : 1));
      return order * collator.compare(String(x), String(y));
    });
  }
}
