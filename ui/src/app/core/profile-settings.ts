// The look of every listed profile (emoji, colour, group, tags, notes, favourite, pinned, hidden), kept for
// the whole run beside the profile lists. A profile of Pellora's own library keeps it in its metadata
// file; a browser's own profile keeps it in Pellora's data folder, so the browser's folder is never
// written.
import { Injectable, computed, inject, signal } from '@angular/core';

import { Bridge } from './bridge';
import { logDevError } from './dev-log';
import { EMPTY_LOOK, ProfileLook, ProfileMetadata, lookFromMetadata } from './profile-look';

/** How a profile has been used, as its record counts its starts. */
export interface ProfileUsage {
  /** RFC 3339 time of the last start, or null when none was recorded. */
  lastOpened: string | null;
  /** How many starts were counted, or null when none were. */
  launchCount: number | null;
}

export const NO_USAGE: ProfileUsage = { lastOpened: null, launchCount: null };

export function usageFromMetadata(metadata: ProfileMetadata | null | undefined): ProfileUsage {
  const lastOpened = metadata?.['lastOpened'];
  const launchCount = metadata?.['launchCount'];
  return {
    lastOpened: typeof lastOpened === 'string' && lastOpened !== '' ? lastOpened : null,
    launchCount:
      typeof launchCount === 'number' && Number.isFinite(launchCount) ? launchCount : null,
  };
}

@Injectable({ providedIn: 'root' })
export class ProfileSettingsService {
  private readonly bridge = inject(Bridge);

  private readonly map = signal<ReadonlyMap<string, ProfileLook>>(new Map());
  private readonly usageMap = signal<ReadonlyMap<string, ProfileUsage>>(new Map());
  private readonly running = signal(0);
  // The paths of the last load, so coming back to the view asks again only when the lists changed.
  private loadedFor: string | null = null;

  /** The look of each profile folder that has one. */
  readonly looks = this.map.asReadonly();
  /** Whether the looks are being read; the table waits for them so hidden rows never flash up. */
  readonly loading = computed(() => this.running() > 0);

  lookOf(path: string): ProfileLook {
    return this.map().get(path) ?? EMPTY_LOOK;
  }

  usageOf(path: string): ProfileUsage {
    return this.usageMap().get(path) ?? NO_USAGE;
  }

  /**
   * Reads the looks of these folders unless they were read for exactly these folders already (or
   * `force`). A failure leaves the looks as they were: the table still shows every profile.
   */
  async load(paths: string[], force = false): Promise<void> {
    const key = paths.join('\u0000');
    if (!force && key === this.loadedFor) return;
    this.loadedFor = key;
    this.running.update((n) => n + 1);
    try {
      const answer = await this.bridge.invoke('list_profile_settings', { paths });
      const looks = new Map<string, ProfileLook>();
      const usage = new Map<string, ProfileUsage>();
      for (const entry of Array.isArray(answer) ? answer : []) {
        looks.set(entry.path, lookFromMetadata(entry.metadata));
        usage.set(entry.path, usageFromMetadata(entry.metadata));
      }
      this.map.set(looks);
      this.usageMap.set(usage);
    } catch (e) {
      this.loadedFor = null;
      logDevError('ProfileSettingsService.load', e);
    } finally {
      this.running.update((n) => n - 1);
    }
  }

  /**
   * Reads the records of these folders again and takes their looks and use into what is known, the
   * others' as they were: a profile just made or copied shows its looks at once, a profile just started
   * its count. A failure changes nothing.
   */
  async refresh(paths: string[]): Promise<void> {
    if (paths.length === 0) return;
    try {
      const answer = await this.bridge.invoke('list_profile_settings', { paths });
      const looks = new Map(this.map());
      const usage = new Map(this.usageMap());
      for (const path of paths) {
        looks.delete(path);
        usage.delete(path);
      }
      for (const entry of Array.isArray(answer) ? answer : []) {
        looks.set(entry.path, lookFromMetadata(entry.metadata));
        usage.set(entry.path, usageFromMetadata(entry.metadata));
      }
      this.map.set(looks);
      this.usageMap.set(usage);
    } catch (e) {
      logDevError('ProfileSettingsService.refresh', e);
    }
  }

  /**
   * The profile's whole record as it is on disk now, wherever the core keeps it. Fails with the core's
   * error text.
   */
  read(path: string): Promise<ProfileMetadata> {
    return this.bridge.invoke('get_source_profile_settings', {
      profilePath: path,
    });
  }

  /**
   * Saves the look: the core changes only the look's members of the record, under the record's lock,
   * wherever it keeps it, so members others change meanwhile (a launch counted, a proxy set) are kept.
   * Fails with the core's error text.
   */
  async save(path: string, look: ProfileLook): Promise<void> {
    await this.bridge.invoke('save_profile_look', { profilePath: path, look });
    this.map.update((looks) => new Map(looks).set(path, look));
  }
}
