// The application's own profile library as the interface knows it; kept for the whole run so the list
// is there at once when the user comes back to the Profiles view.
import { Injectable, computed, inject, signal } from '@angular/core';

import { Bridge } from './bridge';
import type { BrowserBuild, ProfilePlace } from './bridge-commands';

/** A profile of Pellora's own library, as `list_profiles` and `create_profile` answer. */
export interface Profile {
  id: string;
  name: string;
  browser: string;
  path: string;
  created_at: string;
  last_launched: string | null;
  /** Whether a browser runs on the profile now (as of the list). */
  is_running?: boolean;
  /** How the browser that starts it is installed. */
  build?: BrowserBuild;
}

@Injectable({ providedIn: 'root' })
export class ProfileService {
  private readonly bridge = inject(Bridge);

  private readonly list = signal<Profile[]>([]);
  private readonly loaded = signal(false);
  // Loads may overlap (a refresh during a refresh); the list is busy until the last one ends.
  private readonly running = signal(0);

  /** The managed profiles, in the order the core listed them and then those created since. */
  readonly profiles = this.list.asReadonly();
  /** Whether the list is current; false until the first load succeeds and after a failed one. */
  readonly profilesLoaded = this.loaded.asReadonly();
  readonly loading = computed(() => this.running() > 0);
  // The load under way, which a second caller that does not force one shares instead of asking again.
  private pending: Promise<void> | null = null;

  /**
   * Lists the library unless it is already loaded or being loaded (or `force`). A failure empties the
   * list, marks it for loading again and is passed on with the core's error text.
   */
  loadProfiles(force = false): Promise<void> {
    if (this.loaded() && !force) return Promise.resolve();
    if (this.pending && !force) return this.pending;
    const load = this.fetchProfiles().finally(() => {
      if (this.pending === load) this.pending = null;
    });
    this.pending = load;
    return load;
  }

  private async fetchProfiles(): Promise<void> {
    this.running.update((n) => n + 1);
    try {
      const result = await this.bridge.invoke('list_profiles');
      this.list.set(Array.isArray(result) ? result : []);
      this.loaded.set(true);
    } catch (e) {
      this.list.set([]);
      this.loaded.set(false);
      throw e;
    } finally {
      this.running.update((n) => n - 1);
    }
  }

  /**
   * Creates a managed profile and appends it to the list at once. `baseDir` is sent only when given:
   * without it the core uses its own profile folder. Fails with the core's error text.
   */
  async createProfile(browser: string, name: string, baseDir?: string | null): Promise<Profile> {
    const args: { browser: string; name: string; baseDir?: string } = { browser, name };
    if (baseDir) args.baseDir = baseDir;
    const profile = await this.bridge.invoke('create_profile', args);
    this.list.update((list) => [...list, profile]);
    return profile;
  }

  /**
   * Where a new profile of `browser` would be made (in `baseDir`, or the core's own profile folder), and
   * what the user should know of that place. Fails with the core's reason when the browser's build could
   * not open a profile there; nothing is made either way.
   */
  checkProfileLocation(browser: string, baseDir?: string | null): Promise<ProfilePlace> {
    const args: { browser: string; baseDir?: string } = { browser };
    if (baseDir) args.baseDir = baseDir;
    return this.bridge.invoke('check_profile_location', args);
  }

  /**
   * Copies the library profile `id` into a new one (the core names it "<name> (copy)") and appends it
   * to the list. Fails with the core's error text.
   */
  async cloneProfile(id: string): Promise<Profile> {
    const profile = await this.bridge.invoke('clone_profile', { id });
    this.list.update((list) => [...list, profile]);
    return profile;
  }

  /** Drops the profiles whose folders were deleted. */
  forgetPaths(paths: ReadonlySet<string>): void {
    if (paths.size === 0) return;
    this.list.update((list) => list.filter((p) => !paths.has(p.path)));
  }
}
