// The list of one visit of the Profiles view: the rows, their loading, the search and the filters, the
// selection, and the actions on a row that need no dialog. Provided by the view itself, so it is
// discarded when the user leaves; the profile lists it shows live in the application-wide services.
// Each dialog of the view keeps its own state.
import { Injectable, PendingTasks, computed, inject, signal } from '@angular/core';

import { errorText } from '../../../core/bridge';
import { BrowserService } from '../../../core/browsers';
import { logDevError } from '../../../core/dev-log';
import { Notifications } from '../../../core/notifications';
import { OpenLinkService } from '../../../core/open-link';
import { arrangeRows, groupsOf } from '../../../core/profile-look';
import { ProfileSettingsService } from '../../../core/profile-settings';
import { ProfileService } from '../../../core/profiles';
import { ProfileRow, discoveredRow, managedRow } from './profile-row';
import { RunningProfiles } from './running-profiles';

@Injectable()
export class HomeService {
  private readonly profileService = inject(ProfileService);
  private readonly browserService = inject(BrowserService);
  private readonly settings = inject(ProfileSettingsService);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);
  private readonly running = inject(RunningProfiles);
  private readonly openLink = inject(OpenLinkService);

  readonly searchQuery = signal('');
  readonly selectedProfiles = signal<ProfileRow[]>([]);
  /** Whether profiles marked hidden are listed too. */
  readonly showHidden = signal(false);
  /** The group whose profiles are listed, or null for all. */
  readonly groupFilter = signal<string | null>(null);

  // A record keeps its row while the list around it changes (a profile created, rows deleted), so
  // rows are built once per loaded record.
  private readonly rows = new WeakMap<object, ProfileRow>();

  /** Managed rows first, in the library's order, then the discovered ones in the scan's order. */
  readonly allProfiles = computed<ProfileRow[]>(() => [
    ...this.profileService.profiles().map((p) => this.rowOf(p, managedRow)),
    ...this.browserService.sourceProfiles().map((p) => this.rowOf(p, discoveredRow)),
  ]);
  /** The groups the listed profiles use, for the group filter. */
  readonly groups = computed(() => groupsOf(this.settings.looks().values()));
  /** The chosen group while some profile still uses it; null (all groups) otherwise. */
  readonly activeGroup = computed(() => {
    const group = this.groupFilter();
    return group !== null && this.groups().includes(group) ? group : null;
  });
  /** How many listed profiles are marked hidden. */
  readonly hiddenCount = computed(
    () => this.allProfiles().filter((row) => this.settings.lookOf(row.path).isHidden).length,
  );
  /**
   * The rows the search, the group filter and the hidden marks leave, pinned ones first, each with its
   * display fields; always a new list (the table sorts the list it is given in place).
   */
  readonly filteredProfiles = computed(() =>
    arrangeRows(this.allProfiles(), (row) => this.settings.lookOf(row.path), {
      query: this.searchQuery(),
      group: this.activeGroup(),
      showHidden: this.showHidden(),
    }),
  );
  /**
   * The selected rows that the search leaves on screen: the count shows them and a bulk delete acts on
   * them alone. A selected row the search hides keeps its check mark for when it shows again, but is
   * never deleted unseen.
   */
  readonly visibleSelection = computed(() => {
    const selected = this.selectedProfiles();
    if (selected.length === 0) return selected;
    const shown = new Set(this.filteredProfiles().map((row) => row.path));
    return selected.filter((row) => shown.has(row.path));
  });
  readonly totalCount = computed(() => this.allProfiles().length);
  readonly isEmpty = computed(() => this.totalCount() === 0);
  readonly loading = computed(
    () => this.profileService.loading() || this.browserService.loading() || this.settings.loading(),
  );

  /**
   * Loads what the view shows: the profile lists (from the caches when current) and the sources; then
   * keeps the running marks of the listed profiles current while the view is shown.
   */
  init(): void {
    this.track(() =>
      Promise.all([
        this.loadAllProfiles(false),
        this.browserService.loadSources().then(() => this.tellSourcesNotice()),
      ]),
    );
    this.running.watch(() => this.allProfiles().map((row) => row.path));
  }

  /** Says, once, that the sources file could not be read whole and where its copy is. */
  async tellSourcesNotice(): Promise<void> {
    const notice = await this.browserService.takeSourcesNotice();
    if (notice) this.notifications.warn('Sources List Damaged', notice.message, 15000);
  }

  /**
   * Loads the managed and the discovered profiles side by side. A failure of either is shown once;
   * the other still applies its result.
   */
  async loadAllProfiles(force: boolean): Promise<void> {
    const loads = [
      this.browserService.loadAllSourceProfiles(force),
      this.profileService.loadProfiles(force),
    ];
    const settled = Promise.allSettled(loads);
    this.track(() => settled);
    try {
      await Promise.all(loads);
    } catch (e) {
      logDevError('HomeService.loadAllProfiles', e);
      this.notifications.error('Failed to load profiles', errorText(e), 4000);
    }
    await settled;
    // Lists taken from the caches may be old; the marks are checked afresh at once. The check is not
    // part of the load: it answers when it answers, and the view does not wait for it.
    void this.running.check();
    await this.settings.load(
      this.allProfiles().map((row) => row.path),
      force,
    );
  }

  refresh(): void {
    this.track(() => this.loadAllProfiles(true));
  }

  onLaunch(row: ProfileRow): void {
    this.track(async () => {
      try {
        const warning = await this.browserService.launchSourceProfile(row.path, row.browser);
        this.running.afterStart(row.path);
        // The start was counted in the profile's record: its Last opened and Launches follow.
        void this.settings.refresh([row.path]);
        if (warning) this.notifications.warn('Launched', `${row.name} launched. ${warning}`, 6000);
        else this.notifications.success('Launched', `${row.name} launched successfully`, 2000);
      } catch (e) {
        this.notifications.error('Launch Failed', errorText(e), 4000);
      }
    });
  }

  /** Opens a private window of the profile (--incognito, or Firefox's -private-window). */
  onLaunchPrivate(row: ProfileRow): void {
    this.track(async () => {
      try {
        const warning = await this.openLink.openPrivate(row);
        this.running.afterStart(row.path);
        const opened = `A private window of ${row.name} opened`;
        if (warning) this.notifications.warn('Launched', `${opened}. ${warning}`, 6000);
        else this.notifications.success('Launched', opened, 2000);
      } catch (e) {
        this.notifications.error('Launch Failed', errorText(e), 4000);
      }
    });
  }

  showProfileInfo(row: ProfileRow): void {
    const detail = [`Browser: ${row.browser}`, `Path: ${row.path}`, `Source: ${row.source}`];
    this.notifications.info(row.name, detail.join('\n'), 6000);
  }

  /** Rows that left the table leave the selection too, so a later bulk delete never names them. */
  dropDeletedFromSelection(): void {
    const present = new Set(this.allProfiles().map((r) => r.path));
    const kept = this.selectedProfiles().filter((r) => present.has(r.path));
    if (kept.length !== this.selectedProfiles().length) this.selectedProfiles.set(kept);
  }

  private rowOf<T extends object>(record: T, build: (record: T) => ProfileRow): ProfileRow {
    let row = this.rows.get(record);
    if (!row) {
      row = build(record);
      this.rows.set(record, row);
    }
    return row;
  }

  /** Runs view work as pending work of the application, so it is known when the view has settled. */
  private track(work: () => Promise<unknown>): void {
    this.pendingTasks.run(work);
  }
}
