// The launchers of profiles among the desktop's applications ("Add to applications menu"), which the core
// keeps as desktop entries in the user's applications folder; the Profiles view's row menu and its list
// share this.
import { Injectable, computed, inject, signal } from '@angular/core';

import { Bridge } from './bridge';
import type { ProfileLauncher } from './bridge-commands';
import { drawLauncherIcons } from './launcher-icons';

export type { ProfileLauncher };

/** A profile as a launcher needs it. */
export interface LauncherProfile {
  path: string;
  name: string;
}

@Injectable({ providedIn: 'root' })
export class LaunchersService {
  private readonly bridge = inject(Bridge);

  readonly launchers = signal<ProfileLauncher[]>([]);
  /** The launchers by their profile's folder. */
  readonly byPath = computed(
    () => new Map(this.launchers().map((launcher) => [launcher.path, launcher])),
  );

  /** The launcher of the profile in `path`, if it has one. */
  launcherOf(path: string): ProfileLauncher | undefined {
    return this.byPath().get(path);
  }

  async load(): Promise<void> {
    this.launchers.set(await this.bridge.invoke('list_profile_launchers'));
  }

  /** Writes (or redraws) the profile's launcher with its emoji and colour. Rejects with the core's text. */
  async add(profile: LauncherProfile, emoji: string, color: string): Promise<ProfileLauncher> {
    const icons = drawLauncherIcons(emoji, color, profile.name);
    const launcher = await this.bridge.invoke('add_profile_launcher', {
      path: profile.path,
      name: profile.name,
      icons,
    });
    this.launchers.update((list) => [...list.filter((l) => l.id !== launcher.id), launcher]);
    return launcher;
  }

  async remove(launcher: ProfileLauncher): Promise<void> {
    await this.bridge.invoke('remove_profile_launcher', { id: launcher.id });
    this.launchers.update((list) => list.filter((l) => l.id !== launcher.id));
  }

  /** The profiles as listed now: launchers take their new names, those of profiles gone go. */
  async sync(profiles: LauncherProfile[]): Promise<void> {
    this.launchers.set(
      await this.bridge.invoke('sync_profile_launchers', {
        paths: profiles.map((p) => p.path),
        names: profiles.map((p) => p.name),
      }),
    );
  }
}
