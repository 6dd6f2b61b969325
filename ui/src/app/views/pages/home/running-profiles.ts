// Which of the listed profiles a browser runs on, kept current while the Profiles view is shown: the
// core is asked (a look at the process table and the folders' locks, no scan) every few seconds while
// the window can be seen, at once when it gets the focus back, and often right after a Start until the
// browser holds the profile. Provided by the view, so its timers end when the user leaves it.
import { DOCUMENT, DestroyRef, Injectable, inject, signal } from '@angular/core';

import { Bridge } from '../../../core/bridge';

/** How often the listed profiles are checked while the view is shown. */
export const RUNNING_CHECK_MS = 3000;
/** How often a profile just started is checked until its browser holds it, and for how long. */
export const STARTED_CHECK_MS = 500;
export const STARTED_CHECK_LIMIT_MS = 30000;

@Injectable()
export class RunningProfiles {
  private readonly bridge = inject(Bridge);
  private readonly document = inject(DOCUMENT);

  /** What the last check answered, by path; a path it did not ask about is not in it. */
  private readonly checked = signal<ReadonlyMap<string, boolean>>(new Map());
  private paths: () => string[] = () => [];
  private timer: ReturnType<typeof setInterval> | null = null;
  private started: { path: string; timer: ReturnType<typeof setInterval> } | null = null;
  private inFlight = false;
  private again = false;
  private stopped = false;

  private readonly onShown = () => {
    if (!this.hidden()) void this.check();
  };

  constructor() {
    inject(DestroyRef).onDestroy(() => this.stop());
  }

  /** Starts watching the profiles that `paths` names (read afresh for every check). */
  watch(paths: () => string[]): void {
    this.paths = paths;
    if (this.timer !== null || this.stopped) return;
    this.timer = setInterval(() => {
      if (!this.hidden()) void this.check();
    }, RUNNING_CHECK_MS);
    this.document.defaultView?.addEventListener('focus', this.onShown);
    this.document.addEventListener('visibilitychange', this.onShown);
  }

  /** Whether a browser runs on the profile: the last check's answer, else what its list said. */
  isRunning(path: string, listed: boolean): boolean {
    return this.checked().get(path) ?? listed;
  }

  /**
   * A browser was just started on the profile: checks often until it holds the profile (it takes a
   * moment to start), then the usual pace carries on.
   */
  afterStart(path: string): void {
    if (this.stopped) return;
    this.endStartedCheck();
    const until = Date.now() + STARTED_CHECK_LIMIT_MS;
    const timer = setInterval(() => {
      if (this.checked().get(path) === true || Date.now() > until) {
        this.endStartedCheck();
        return;
      }
      void this.check();
    }, STARTED_CHECK_MS);
    this.started = { path, timer };
    void this.check();
  }

  /**
   * Asks the core about every watched profile. A check asked for while one is under way runs once
   * that one has answered; a failed check keeps what was known.
   */
  async check(): Promise<void> {
    if (this.stopped) return;
    if (this.inFlight) {
      this.again = true;
      return;
    }
    this.inFlight = true;
    try {
      do {
        this.again = false;
        const paths = [...new Set(this.paths())];
        if (paths.length === 0) break;
        try {
          const answer = await this.bridge.invoke('check_running_profiles', { paths });
          if (this.stopped) return;
          const running = new Set(Array.isArray(answer) ? answer : []);
          this.checked.set(new Map(paths.map((path) => [path, running.has(path)])));
        } catch {
          // The next check tells; meanwhile the badges stay as they were.
        }
      } while (this.again && !this.stopped);
    } finally {
      this.inFlight = false;
    }
  }

  private hidden(): boolean {
    return this.document.visibilityState === 'hidden';
  }

  private endStartedCheck(): void {
    if (this.started) clearInterval(this.started.timer);
    this.started = null;
  }

  private stop(): void {
    this.stopped = true;
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    this.endStartedCheck();
    this.document.defaultView?.removeEventListener('focus', this.onShown);
    this.document.removeEventListener('visibilitychange', this.onShown);
  }
}
