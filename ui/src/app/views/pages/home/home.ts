// The Profiles view, the start page: every browser profile on the machine in one table, launched with a
// click and deleted after a question; source folders and new profiles from the header.
import {
  ChangeDetectionStrategy,
  Component,
  computed,
  inject,
  signal,
  viewChild,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { MenuItem, SortEvent } from 'primeng/api';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Checkbox } from 'primeng/checkbox';
import { IconField } from 'primeng/iconfield';
import { InputIcon } from 'primeng/inputicon';
import { InputText } from 'primeng/inputtext';
import { Menu } from 'primeng/menu';
import { ProgressSpinner } from 'primeng/progressspinner';
import { Select } from 'primeng/select';
import { TableModule } from 'primeng/table';
import { ToggleSwitch } from 'primeng/toggleswitch';
import { Tooltip } from 'primeng/tooltip';

import { BrowserService } from '../../../core/browsers';
import { safeColor } from '../../../core/profile-look';
import { ProfileSettingsService } from '../../../core/profile-settings';
import { BrowserLogoView } from '../../../shared/browser-logo/browser-logo';
import { CloneProgressDialog } from './clone-progress/clone-progress-dialog';
import { CreateProfileDialog } from './create-profile/create-profile-dialog';
import { DeleteProgressDialog } from './delete-profiles/delete-progress-dialog';
import { ProfileDeletion } from './delete-profiles/profile-deletion';
import { NEUTRAL_SPINNER } from './neutral-spinner';
import { HomeService } from './home-service';
import { LaunchSettingsDialog } from './launch-settings/launch-settings-dialog';
import { ManageSourcesDialog } from './manage-sources/manage-sources-dialog';
import { OpenUrlDialog } from './open-url/open-url-dialog';
import { ProfileDetailsDialog } from './profile-details/profile-details-dialog';
import { MANAGED_SOURCE, ProfileRow } from './profile-row';
import { ProfileSizes, formatProfileSize } from './profile-sizes';
import { lastOpenedText } from './profile-usage';
import { RunningProfiles } from './running-profiles';
import { TrafficDetailsDialog } from './traffic-details/traffic-details-dialog';

/** Height of one table row in pixels (two lines: the name, and the marks that do not fit beside it); the
 * virtual scroller positions rows by it. */
const ROW_HEIGHT = 52;
/** From this many profiles on, only the rows in view are drawn. */
const VIRTUAL_SCROLL_FROM = 100;

// One collator for every comparison: building one per comparison makes sorting thousands of rows slow.
const collator = new Intl.Collator();

@Component({
  selector: 'app-home',
  imports: [
    FormsModule,
    TableModule,
    Checkbox,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    IconField,
    InputIcon,
    InputText,
    Menu,
    ProgressSpinner,
    Select,
    ToggleSwitch,
    Tooltip,
    BrowserLogoView,
    CloneProgressDialog,
    CreateProfileDialog,
    DeleteProgressDialog,
    LaunchSettingsDialog,
    ManageSourcesDialog,
    OpenUrlDialog,
    ProfileDetailsDialog,
    TrafficDetailsDialog,
  ],
  providers: [HomeService, ProfileDeletion, ProfileSizes, RunningProfiles],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './home.html',
  host: { '(window:keydown)': 'onKeydown($event)' },
})
export class Home {
  protected readonly home = inject(HomeService);
  protected readonly deletion = inject(ProfileDeletion);
  protected readonly browsers = inject(BrowserService);
  protected readonly settings = inject(ProfileSettingsService);
  protected readonly running = inject(RunningProfiles);
  protected readonly sizes = inject(ProfileSizes);

  protected readonly createDialog = viewChild.required(CreateProfileDialog);
  protected readonly sourcesDialog = viewChild.required(ManageSourcesDialog);
  private readonly detailsDialog = viewChild.required(ProfileDetailsDialog);
  private readonly launchSettingsDialog = viewChild.required(LaunchSettingsDialog);
  private readonly openUrlDialog = viewChild.required(OpenUrlDialog);
  private readonly cloneDialog = viewChild.required(CloneProgressDialog);
  private readonly trafficDialog = viewChild.required(TrafficDetailsDialog);

  protected readonly spinnerTokens = NEUTRAL_SPINNER;
  protected readonly safeColor = safeColor;
  protected readonly groupOptions = computed(() => [
    { label: 'All groups', value: null },
    ...this.home.groups().map((group) => ({ label: group, value: group })),
  ]);

  protected readonly rowHeight = ROW_HEIGHT;
  protected readonly virtualScroll = computed(() => this.home.totalCount() >= VIRTUAL_SCROLL_FROM);
  protected readonly moreItems: MenuItem[] = [
    { label: 'Manage Sources', icon: 'pi pi-folder', command: () => this.sourcesDialog().open() },
  ];
  /** "56 profiles detected", "1 profile detected". */
  protected readonly countText = computed(() => {
    const n = this.home.totalCount();
    return `${n} ${n === 1 ? 'profile' : 'profiles'} detected`;
  });
  /**
   * Whether the Size column shows below the widths that always have room for it: once sizes are being
   * measured or known, so what the user asked for is never hidden.
   */
  protected readonly sizesShown = computed(
    () => this.sizes.running() || this.sizes.sizes().size > 0,
  );
  protected readonly lastOpenedText = lastOpenedText;
  // Rows are drawn by position: when the search or the scroll position changes, the rows on screen
  // keep their elements and only their contents change, which keeps typing and scrolling smooth with
  // thousands of profiles. Nothing in a row may therefore keep state of its own, which is why the check
  // boxes are bound to the selection here rather than being the table's own row check boxes.
  protected readonly bySlot = (index: number) => index;
  protected readonly selectedPaths = computed(
    () => new Set(this.home.selectedProfiles().map((row) => row.path)),
  );
  protected readonly rowMenuItems = signal<MenuItem[]>([]);

  constructor() {
    this.home.init();
  }

  /** F5 refreshes the lists, as the Refresh button does (never while a dialog asks for something). */
  protected onKeydown(event: KeyboardEvent): void {
    if (event.key !== 'F5' || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    if (!document.body.classList.contains('p-overflow-hidden')) this.home.refresh();
  }

  /** When the profile was last started, in words; its date and time as the tooltip. */
  protected lastOpenedTitle(path: string): string {
    const iso = this.settings.usageOf(path).lastOpened;
    const time = iso === null ? NaN : Date.parse(iso);
    return Number.isNaN(time) ? '' : new Date(time).toLocaleString();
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

  protected onSearch(event: Event): void {
    this.home.searchQuery.set((event.target as HTMLInputElement).value);
  }

  protected openRowMenu(menu: Menu, event: MouseEvent, row: ProfileRow): void {
    this.rowMenuItems.set([
      {
        label: 'Open URL\u2026',
        icon: 'pi pi-external-link',
        command: () => this.openUrlDialog().open(row),
      },
      {
        label: 'Open in a private window',
        icon: 'pi pi-eye-slash',
        command: () => this.home.onLaunchPrivate(row),
      },
      { label: 'Info', icon: 'pi pi-info-circle', command: () => this.home.showProfileInfo(row) },
      {
        label: 'Edit Details',
        icon: 'pi pi-pencil',
        command: () => this.detailsDialog().open(row),
      },
      ...(row.source === MANAGED_SOURCE
        ? [
            {
              label: 'Launch settings\u2026',
              icon: 'pi pi-sliders-h',
              command: () => this.launchSettingsDialog().open(row),
            },
          ]
        : []),
      {
        label: 'Clone profile',
        icon: 'pi pi-copy',
        // Only Pellora's own profiles are copied; a browser's profiles stay the browser's.
        disabled: !row.id || this.cloneDialog().busy(),
        command: () => this.cloneDialog().clone(row),
      },
      {
        label: 'Traffic Details',
        icon: 'pi pi-chart-bar',
        command: () => this.trafficDialog().open(row),
      },
      { label: 'Delete', icon: 'pi pi-trash', command: () => this.deletion.deleteProfile(row) },
    ]);
    // A click on another row's button while the menu is open moves the menu there.
    if (menu.visible && menu.target !== event.currentTarget) menu.hide();
    menu.toggle(event);
  }

  /**
   * Sorts in place, as the table expects: pinned profiles stay on top, and each part is in the column's
   * order (locale-aware for texts, by value for times, counts and sizes) with missing values first.
   */
  protected sortRows(event: SortEvent): void {
    const field = event.field ?? '';
    const order = event.order ?? 1;
    const pinned = (row: ProfileRow) => (this.settings.lookOf(row.path).isPinned ? 0 : 1);
    event.data?.sort((a: ProfileRow, b: ProfileRow) => {
      const byPin = pinned(a) - pinned(b);
      if (byPin !== 0) return byPin;
      const x = this.sortValue(a, field);
      const y = this.sortValue(b, field);
      if (x == null || y == null) return order * ((x == null ? 0 : 1) - (y == null ? 0 : 1));
      if (typeof x === 'number' && typeof y === 'number') return order * (x - y);
      return order * collator.compare(String(x), String(y));
    });
  }

  private sortValue(row: ProfileRow, field: string): unknown {
    if (field === 'lastOpened') {
      const iso = this.settings.usageOf(row.path).lastOpened;
      const time = iso === null ? NaN : Date.parse(iso);
      return Number.isNaN(time) ? null : time;
    }
    if (field === 'launchCount') return this.settings.usageOf(row.path).launchCount;
    if (field === 'size') {
      const size = this.sizes.sizes().get(row.path);
      return size?.state === 'done' ? size.bytes : null;
    }
    return row[field];
  }
}
