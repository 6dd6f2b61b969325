// Starting a profile on a web address: the row action "Open URL…" and the link picker share this.
import { Injectable, inject } from '@angular/core';

import { Bridge } from './bridge';
import { BrowserService, LaunchReply, launchWarning } from './browsers';
import { ProfileService } from './profiles';

/** What the picker lists: any profile the Profiles view shows, with whether it is pinned. */
export interface LinkTarget {
  name: string;
  path: string;
  browser: string;
  source: string;
  pinned: boolean;
}

@Injectable({ providedIn: 'root' })
export class OpenLinkService {
  private readonly bridge = inject(Bridge);
  private readonly profiles = inject(ProfileService);
  private readonly browsers = inject(BrowserService);

  /**
   * Starts the profile's browser on the address, which the core accepts only when it is an http or
   * https address. Resolves with the core's warning when something went wrong after the browser was
   * started, else null; rejects with the core's error text when nothing was started.
   */
  async open(
    target: { path: string; browser: string },
    url: string,
    options: { private?: boolean } = {},
  ): Promise<string | null> {
    const reply = await this.bridge.invoke('launch_profile_url', {
      path: target.path,
      browser: target.browser,
      url: url.trim(),
      private: options.private === true,
    });
    return launchWarning(reply);
  }

  /**
   * Opens a private window of the profile on its own start page: Chrome-style browsers with
   * --incognito, the Firefox family with -private-window. Resolves and rejects as `open` does.
   */
  async openPrivate(target: { path: string; browser: string }): Promise<string | null> {
    const reply = await this.bridge.invoke('launch_profile_url', {
      path: target.path,
      browser: target.browser,
      url: null,
      private: true,
    });
    return launchWarning(reply);
  }

  /**
   * Every profile, pinned ones first, each group in name order. The lists come from the shared caches
   * (loaded when they are not yet); a list that cannot be loaded is left out rather than failing all.
   */
  async targets(): Promise<LinkTarget[]> {
    await Promise.allSettled([
      this.profiles.loadProfiles(false),
      this.browsers.loadAllSourceProfiles(false),
    ]);
    const seen = new Set<string>();
    const rows = [
      ...this.profiles.profiles().map((p) => ({
        name: p.name,
        path: p.path,
        browser: p.browser,
        source: 'Pellora Profile',
      })),
      ...this.browsers.sourceProfiles().map((p) => ({
        name: p.name,
        path: p.path,
        browser: p.browser,
        source: p.source,
      })),
    ].filter((row) => !seen.has(row.path) && seen.add(row.path));
    const pinned = await Promise.all(rows.map((row) => this.isPinned(row.path)));
    const collator = new Intl.Collator();
    return rows
      .map((row, i) => ({ ...row, pinned: pinned[i] }))
      .sort((a, b) => Number(b.pinned) - Number(a.pinned) || collator.compare(a.name, b.name));
  }

  private async isPinned(path: string): Promise<boolean> {
    try {
      const metadata = await this.bridge.invoke('get_profile_metadata_shared', {
        profilePath: path,
      });
      return metadata?.isPinned === true;
    } catch {
      return false;
    }
  }
}
