// The state of one visit of the Profiles view: search, selection, open dialogs and the New Profile
// form, and the actions of the view. Provided by the view itself, so it is discarded when the user
// leaves; the profile lists it shows live in the application-wide services.
import { Injectable, PendingTasks, computed, inject, signal } from '@angular/core';
import { ConfirmationService, MessageService } from 'primeng/api';

import { Bridge, errorText } from '../../../core/bridge';
import { BrowserService, pathsNamedIn } from '../../../core/browsers';
import { logDevError } from '../../../core/dev-log';
import { ProfileLook, arrangeRows, groupsOf } from '../../../core/profile-look';
import { ProfileSettingsService } from '../../../core/profile-settings';
import { OpenLinkService } from '../../../core/open-link';
import { ProfileService } from '../../../core/profiles';
import { ProfileRow, discoveredRow, managedRow, shortenPath, shortenSource } from './profile-row';
import { RunningProfiles } from './running-profiles';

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
export class HomeService {
  private readonly bridge = inject(Bridge);
  private readonly profileService = inject(ProfileService);
  private readonly browserService = inject(BrowserService);
  private readonly settings = inject(ProfileSettingsService);
  private readonly messages = inject(MessageService);
  private readonly confirmations = inject(ConfirmationService);
  private readonly pendingTasks = inject(PendingTasks);
  private readonly openLink = inject(OpenLinkService);
  private readonly running = inject(RunningProfiles);

  readonly searchQuery = signal('');
  readonly selectedProfiles = signal<ProfileRow[]>([]);
  readonly showTrafficDialog = signal(false);
  readonly trafficProfileName = signal('');
  readonly showManageSources = signal(false);
  /** The row whose Launch settings dialog is open. */
  readonly launchSettingsRow = signal<ProfileRow | null>(null);
  /** Whether profiles marked hidden are listed too. */
  readonly showHidden = signal(false);
  /** The group whose profiles are listed, or null for all. */
  readonly groupFilter = signal<string | null>(null);
  /** The profile whose details panel is open. */
  readonly detailsRow = signal<ProfileRow | null>(null);

  /** The row whose "Open URL…" dialog is open, and the address typed there. */
  readonly openUrlRow = signal<ProfileRow | null>(null);
  readonly openUrlText = signal('');
  readonly openingUrl = signal(false);

  /** The clone being made and how far it is; the dialog shows once a clone takes a moment. */
  readonly cloning = signal<{ name: string; copied: number; total: number } | null>(null);
  readonly showCloneProgress = signal(false);

  /** The deletion running and how far it is; the dialog shows once a deletion takes a moment. */
  readonly deleting = signal<DeletionState | null>(null);
  readonly showDeleteProgress = signal(false);

  readonly showCreate = signal(false);
  readonly selectedBrowser = signal<string | null>(null);
  readonly profileName = signal('');
  readonly selectedSource = signal<string | null>(null);
  readonly creating = signal(false);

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
    () => this.allProfiles().filter((row) => this.lookOf(row).isHidden).length,
  );
  /**
   * The rows the search, the group filter and the hidden marks leave, pinned ones first; always a new
   * list (the table sorts the list it is given in place).
   */
  readonly filteredProfiles = computed(() =>
    arrangeRows(this.allProfiles(), (row) => this.lookOf(row), {
      query: this.searchQuery(),
      group: this.activeGroup(),
      showHidden: this.showHidden(),
    }),
  );
  /** The filtered rows; their display fields are worked out when a row is built. */
  readonly enrichedProfiles = this.filteredProfiles;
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
  private async tellSourcesNotice(): Promise<void> {
    const notice = await this.browserService.takeSourcesNotice();
    if (notice) this.toast('warn', 'Sources List Damaged', notice.message, 15000);
  }

  /** Whether a browser runs on the profile now, as the last check (or else the last list) found. */
  isRunning(row: ProfileRow): boolean {
    return this.running.isRunning(row.path, row.running);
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
      this.toast('error', 'Failed to load profiles', errorText(e), 4000);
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

  lookOf(row: ProfileRow): ProfileLook {
    return this.settings.lookOf(row.path);
  }

  /** Opens the details panel of the row. */
  openDetails(row: ProfileRow): void {
    this.detailsRow.set(row);
  }

  refresh(): void {
    this.track(() => this.loadAllProfiles(true));
  }

  onLaunch(row: ProfileRow): void {
    this.track(async () => {
      try {
        const warning = await this.browserService.launchSourceProfile(row.path, row.browser);
        this.running.afterStart(row.path);
        if (warning) this.toast('warn', 'Launched', `${row.name} launched. ${warning}`, 6000);
        else this.toast('success', 'Launched', `${row.name} launched successfully`, 2000);
      } catch (e) {
        this.toast('error', 'Launch Failed', errorText(e), 4000);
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
        if (warning) this.toast('warn', 'Launched', `${opened}. ${warning}`, 6000);
        else this.toast('success', 'Launched', opened, 2000);
      } catch (e) {
        this.toast('error', 'Launch Failed', errorText(e), 4000);
      }
    });
  }

  deleteProfile(row: ProfileRow): void {
    this.track(async () => {
      // A profile the core would refuse (a browser runs on it) is not offered for deletion at all.
      const refusals = await this.browserService.deletionRefusals([row.path]);
      if (refusals.length > 0) {
        this.toast('warn', 'Cannot Delete', refusals.join('\n'), 6000);
        return;
      }
      this.confirmDeleteOne(row);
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
            this.toast('warn', 'Delete Warning', problems.join('\n'), 6000);
          } else {
            this.toast('success', 'Deleted', `"${row.name}" deleted`, 3000);
          }
          this.dropDeletedFromSelection();
        } catch (e) {
          this.toast('error', 'Delete Failed', errorText(e), 4000);
        }
      },
    );
  }

  bulkDelete(): void {
    // The rows the user sees checked and confirms are the rows deleted, whatever happens to the
    // selection or the search meanwhile.
    const checked = this.visibleSelection();
    if (checked.length === 0) return;
    this.track(async () => {
      // Rows the core would refuse are named and left out; the question is asked for the others only.
      const refusals = await this.browserService.deletionRefusals(checked.map((r) => r.path));
      const refused = pathsNamedIn(
        refusals,
        checked.map((r) => r.path),
      );
      if (refusals.length > 0) this.toast('warn', 'Cannot Delete', refusals.join('\n'), 6000);
      const rows = checked.filter((r) => !refused.has(r.path));
      if (rows.length > 0) this.confirmBulkDelete(rows);
    });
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
            this.toast('warn', 'Partial Delete', problems.join('\n'), 6000);
          } else {
            this.toast('success', 'Deleted', `${n} profile(s) deleted`, 3000);
          }
          this.selectedProfiles.set([]);
        } catch (e) {
          this.toast('error', 'Delete Failed', errorText(e), 4000);
        }
      },
    );
  }

  showProfileInfo(row: ProfileRow): void {
    const detail = [`Browser: ${row.browser}`, `Path: ${row.path}`, `Source: ${row.source}`];
    this.toast('info', row.name, detail.join('\n'), 6000);
  }

  openLaunchSettings(row: ProfileRow): void {
    this.launchSettingsRow.set(row);
  }

  openUrlDialog(row: ProfileRow): void {
    this.openUrlText.set('');
    this.openUrlRow.set(row);
  }

  submitOpenUrl(): void {
    const row = this.openUrlRow();
    const url = this.openUrlText().trim();
    if (!row || url === '' || this.openingUrl()) return;
    this.openingUrl.set(true);
    this.track(async () => {
      try {
        const warning = await this.openLink.open(row, url);
        this.running.afterStart(row.path);
        if (warning) this.toast('warn', 'Link Opened', `Opened in ${row.name}. ${warning}`, 6000);
        else this.toast('success', 'Link Opened', `Opened in ${row.name}`, 2000);
        this.openUrlRow.set(null);
      } catch (e) {
        this.toast('error', 'Open Failed', errorText(e), 4000);
      } finally {
        this.openingUrl.set(false);
      }
    });
  }

  /** Copies a library profile; discovered profiles belong to their browsers and are not cloned. */
  cloneProfile(row: ProfileRow): void {
    const id = row.id;
    if (!id || this.cloning()) return;
    this.cloning.set({ name: row.name, copied: 0, total: 0 });
    const reveal = setTimeout(() => this.showCloneProgress.set(true), 400);
    const poll = setInterval(() => void this.pollClone(id), 250);
    this.track(async () => {
      try {
        const profile = await this.profileService.cloneProfile(id);
        this.toast('success', 'Profile Cloned', `"${profile.name}" has been created`, 3000);
      } catch (e) {
        this.toast('error', 'Clone Failed', errorText(e), 4000);
      } finally {
        clearTimeout(reveal);
        clearInterval(poll);
        this.cloning.set(null);
        this.showCloneProgress.set(false);
      }
    });
  }

  /**
   * Deletes the folders on the core's worker; while that takes a moment a dialog shows which folder it
   * is at and how many of its files are gone.
   */
  private async runDeletion(label: string, paths: string[]): Promise<string[]> {
    const requestId = crypto.randomUUID();
    this.deleting.set({ label, folder: 0, folders: paths.length, removed: 0, total: 0 });
    const reveal = setTimeout(() => this.showDeleteProgress.set(true), 400);
    const poll = setInterval(() => void this.pollDeletion(requestId), 250);
    try {
      return await this.browserService.deleteSourceProfiles(paths, requestId);
    } finally {
      clearTimeout(reveal);
      clearInterval(poll);
      this.deleting.set(null);
      this.showDeleteProgress.set(false);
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

  private async pollClone(id: string): Promise<void> {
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

  openTrafficDetails(row: ProfileRow): void {
    this.trafficProfileName.set(row.name);
    this.showTrafficDialog.set(true);
  }

  shortenPath(path: string): string {
    return shortenPath(path);
  }

  shortenSource(source: string): string {
    return shortenSource(source);
  }

  // Source folders.

  openManageSources(): void {
    this.showManageSources.set(true);
  }

  openAddSourceDialog(): void {
    this.track(async () => {
      let path: string | null = null;
      try {
        path = await this.bridge.pickFolder('Select profile source folder');
        if (!path) return;
        await this.browserService.addSource(path);
      } catch (e) {
        this.toast('error', 'Error', errorText(e), 4000);
        await this.tellSourcesNotice();
        return;
      }
      // The change may have found the file damaged since it was read and kept it aside first.
      await this.tellSourcesNotice();
      // The list changed even when the scan that follows fails, so the toast follows either way.
      await this.loadAllProfiles(false);
      this.toast('success', 'Source Added', `Added: ${path}`, 3000);
    });
  }

  removeSource(path: string): void {
    this.track(async () => {
      try {
        await this.browserService.removeSource(path);
      } catch (e) {
        this.toast('error', 'Error', errorText(e), 4000);
        await this.tellSourcesNotice();
        return;
      }
      await this.tellSourcesNotice();
      await this.loadAllProfiles(false);
      this.toast('success', 'Source Removed', `Removed: ${path}`, 3000);
    });
  }

  // The New Profile dialog.

  openCreateDialog(): void {
    this.selectedBrowser.set(null);
    this.profileName.set('');
    this.selectedSource.set(null);
    this.showCreate.set(true);
    this.onCreateDialogOpen();
  }

  onCreateDialogOpen(): void {
    // While a scan runs the shared busy flag is up; the dialog waits for it rather than asking too.
    if (this.browserService.installedBrowsers().length > 0 || this.browserService.loading()) return;
    this.track(async () => {
      try {
        await this.browserService.loadInstalledBrowsers();
      } catch (e) {
        this.toast('warn', 'Warning', `Failed to load browsers: ${errorText(e)}`, 3000);
      }
    });
  }

  /** "Retry" of the dialog: asks again, and shows the empty state again if that fails too. */
  retryInstalledBrowsers(): void {
    this.track(() => this.browserService.loadInstalledBrowsers().catch(() => undefined));
  }

  selectBrowser(id: string): void {
    this.selectedBrowser.set(id);
    if (this.profileName() === '') {
      const browser = this.browserService.installedBrowsers().find((b) => b.id === id);
      if (browser) this.profileName.set(`${browser.name} Profile`);
    }
  }

  createProfile(): void {
    const browser = this.selectedBrowser();
    const name = this.profileName().trim();
    if (!browser || name === '' || this.creating()) return;
    this.creating.set(true);
    this.track(async () => {
      try {
        await this.profileService.createProfile(browser, name, this.selectedSource());
        this.toast('success', 'Profile Created', `"${name}" has been created`, 3000);
        this.showCreate.set(false);
        this.selectedBrowser.set(null);
        this.profileName.set('');
        this.selectedSource.set(null);
      } catch (e) {
        logDevError('HomeService.createProfile', e);
        this.toast('error', 'Error', errorText(e), 4000);
      } finally {
        this.creating.set(false);
      }
    });
  }

  private rowOf<T extends object>(record: T, build: (record: T) => ProfileRow): ProfileRow {
    let row = this.rows.get(record);
    if (!row) {
      row = build(record);
      this.rows.set(record, row);
    }
    return row;
  }

  private confirmDelete(header: string, message: string, action: () => Promise<void>): void {
    this.confirmations.confirm({
      key: 'confirmDialog',
      header,
      message,
      icon: 'pi pi-exclamation-triangle',
      rejectLabel: 'Cancel',
      rejectButtonProps: { label: 'Cancel', severity: 'secondary', outlined: true },
      acceptLabel: 'Delete',
      acceptButtonProps: { label: 'Delete', severity: 'danger' },
      accept: () => this.track(action),
    });
  }

  /** Rows that left the table leave the selection too, so a later bulk delete never names them. */
  private dropDeletedFromSelection(): void {
    const present = new Set(this.allProfiles().map((r) => r.path));
    const kept = this.selectedProfiles().filter((r) => present.has(r.path));
    if (kept.length !== this.selectedProfiles().length) this.selectedProfiles.set(kept);
  }

  private toast(
    severity: 'success' | 'info' | 'warn' | 'error',
    summary: string,
    detail: string,
    life: number,
  ): void {
    this.messages.add({ severity, summary, detail, life });
  }

  /** Runs view work as pending work of the application, so it is known when the view has settled. */
  private track(work: () => Promise<unknown>): void {
    this.pendingTasks.run(work);
  }
}
