// The installed browsers, the profiles found in the browsers' own folders and in the user's source
// folders, and the list of those source folders. Kept for the whole run: the last scan shows at once when
// the user comes back to the Profiles view, and a new scan runs only when something changed.
import { Injectable, computed, inject, signal } from '@angular/core';

import { Bridge } from './bridge';
import type { BrowserBuild } from './bridge-commands';
import { ProfileService } from './profiles';

/** A browser Pellora can start, as `list_installed_browsers` answers. */
export interface InstalledBrowser {
  id: string;
  name: string;
  icon: string;
  binary_path: string;
  /** How it is installed: its own package, a Flatpak app or a Snap. */
  build?: BrowserBuild;
}

/** A profile found outside Pellora's library, as `list_all_source_profiles` answers. */
export interface DetectedProfile {
  browser: string;
  name: string;
  path: string;
  description: string;
  source: string;
  /** Whether a browser runs on the profile now (as of the scan). */
  is_running?: boolean;
  /** Whether the profile's own browser is installed (it is never started with another one). */
  browser_installed?: boolean;
  [field: string]: unknown;
}

@Injectable({ providedIn: 'root' })
export class BrowserService {
  private readonly bridge = inject(Bridge);
  private readonly profileService = inject(ProfileService);

  private readonly browsers = signal<InstalledBrowser[]>([]);
  private readonly detected = signal<DetectedProfile[]>([]);
  private readonly detectedLoaded = signal(false);
  private readonly scanTime = signal<number | null>(null);
  private readonly sourceList = signal<string[]>([]);
  // One busy flag for the browser query and the profile scan; they may overlap, so count them.
  private readonly running = signal(0);

  readonly installedBrowsers = this.browsers.asReadonly();
  readonly sourceProfiles = this.detected.asReadonly();
  /** Whether `sourceProfiles` is current; false after a failed scan and after the sources change. */
  readonly sourceProfilesLoaded = this.detectedLoaded.asReadonly();
  /** How long the last successful scan took, in whole milliseconds; null when there is none. */
  readonly lastLoadTimeMs = this.scanTime.asReadonly();
  /** The source folders, always as the core last returned them. */
  readonly sources = this.sourceList.asReadonly();
  readonly loading = computed(() => this.running() > 0);
  // The scan under way, which a second caller that does not force one shares instead of scanning again.
  private pendingScan: Promise<DetectedProfile[]> | null = null;

  /**
   * Scans the browsers' folders and the sources unless the last scan is still current (or `force`).
   * A failure empties the list, forgets the scan time and is passed on with the core's error text.
   */
  loadAllSourceProfiles(force = false): Promise<DetectedProfile[]> {
    if (this.detectedLoaded() && !force) return Promise.resolve(this.detected());
    if (this.pendingScan && !force) return this.pendingScan;
    const scan = this.scanSourceProfiles().finally(() => {
      if (this.pendingScan === scan) this.pendingScan = null;
    });
    this.pendingScan = scan;
    return scan;
  }

  private async scanSourceProfiles(): Promise<DetectedProfile[]> {
    this.running.update((n) => n + 1);
    const started = performance.now();
    try {
      const result = await this.bridge.invoke('list_all_source_profiles');
      const list = Array.isArray(result) ? result : [];
      this.scanTime.set(Math.round(performance.now() - started));
      this.detected.set(list);
      this.detectedLoaded.set(true);
      return list;
    } catch (e) {
      this.detected.set([]);
      this.scanTime.set(null);
      this.detectedLoaded.set(false);
      throw e;
    } finally {
      this.running.update((n) => n - 1);
    }
  }

  /** Asks which browsers are installed. A failure empties the list and is passed on. */
  async loadInstalledBrowsers(): Promise<void> {
    this.running.update((n) => n + 1);
    try {
      const result = await this.bridge.invoke('list_installed_browsers');
      this.browsers.set(Array.isArray(result) ? result : []);
    } catch (e) {
      this.browsers.set([]);
      throw e;
    } finally {
      this.running.update((n) => n - 1);
    }
  }

  /**
   * Starts the profile's browser on the folder at `path`. Resolves once the browser was started, with
   * the core's warning when something went wrong after that (its record could not be written), else
   * null. Fails with the core's error text when nothing was started.
   */
  async launchSourceProfile(path: string, browser: string): Promise<string | null> {
    return launchWarning(await this.bridge.invoke('launch_source_profile', { path, browser }));
  }

  /**
   * Deletes profile folders. Resolves with one message for each path that was not deleted; every other
   * path leaves both profile lists. A failed call is passed on and changes nothing. With a request id,
   * `delete_progress` tells how far the deletion is while it runs.
   */
  async deleteSourceProfiles(paths: string[], requestId?: string): Promise<string[]> {
    const result = await this.bridge.invoke(
      'delete_source_profiles',
      requestId === undefined ? { paths } : { paths, requestId },
    );
    const messages = Array.isArray(result) ? result.map(String) : [];
    const kept = pathsNamedIn(messages, paths);
    const deleted = new Set(paths.filter((p) => !kept.has(p)));
    if (deleted.size > 0) {
      this.detected.update((list) => list.filter((p) => !deleted.has(p.path)));
      this.profileService.forgetPaths(deleted);
    }
    return messages;
  }

  /**
   * Why the core would refuse to delete each of the paths now (a browser runs on it, or on the data
   * folder whose lists name it), one message per refused path; nothing is deleted. A failed call answers
   * no refusals: the deletion itself checks again.
   */
  async deletionRefusals(paths: string[]): Promise<string[]> {
    try {
      const result = await this.bridge.invoke('deletion_refusals', { paths });
      return Array.isArray(result) ? result.map(String) : [];
    } catch {
      return [];
    }
  }

  /** Reads the source folders; a failure leaves the list empty and is not reported. */
  async loadSources(): Promise<void> {
    try {
      const result = await this.bridge.invoke('list_sources');
      this.sourceList.set(Array.isArray(result) ? result : []);
    } catch {
      this.sourceList.set([]);
    }
  }

  /**
   * What the core has to say, once, about a sources file it could not read whole (where it kept the
   * copy); null when there is nothing, or the question cannot be asked.
   */
  async takeSourcesNotice(): Promise<SourcesNotice | null> {
    try {
      const notice = await this.bridge.invoke('take_sources_notice');
      return notice && typeof notice.message === 'string' ? notice : null;
    } catch {
      return null;
    }
  }

  /** Adds a source folder; the next load scans again. Fails with the core's error text. */
  async addSource(path: string): Promise<void> {
    this.applySources(await this.bridge.invoke('add_source', { path }));
  }

  /** Removes a source folder; the next load scans again. Fails with the core's error text. */
  async removeSource(path: string): Promise<void> {
    this.applySources(await this.bridge.invoke('remove_source', { path }));
  }

  private applySources(result: string[]): void {
    this.sourceList.set(Array.isArray(result) ? result : []);
    this.detectedLoaded.set(false);
    // A scan that started before the change does not answer for the new sources.
    this.pendingScan = null;
  }
}

/** The core's word on a sources file it could not read whole. */
export interface SourcesNotice {
  file: string;
  problem: string;
  /** Where its bytes were kept, or null when they could not be (or the file is left as it is). */
  copy: string | null;
  message: string;
}

/** What the launch commands answer: null, or the warning of a start that did happen. */
export type LaunchReply = null | { warning?: unknown };

/** The warning of a launch command's answer, or null when there is none. */
export function launchWarning(reply: LaunchReply | undefined): string | null {
  const warning = reply && typeof reply === 'object' ? reply.warning : null;
  return typeof warning === 'string' && warning !== '' ? warning : null;
}

/**
 * The paths that the core's messages are about. Each message names the one path it is about; when
 * several sent paths occur in it ("…/Profile 1" inside "…/Profile 10"), the longest is the one meant.
 */
export function pathsNamedIn(messages: string[], paths: string[]): Set<string> {
  const named = new Set<string>();
  for (const message of messages) {
    let best: string | null = null;
    for (const path of paths) {
      if (path !== '' && message.includes(path) && (best === null || path.length > best.length)) {
        best = path;
      }
    }
    if (best !== null) named.add(best);
  }
  return named;
}
