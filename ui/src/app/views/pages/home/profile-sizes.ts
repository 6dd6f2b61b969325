// The Size column: folder sizes measured on demand by the core's worker, one profile at a time so the
// window and the other commands stay responsive, and stoppable at any point; what was measured is kept
// for the rest of the run.
import { DestroyRef, Injectable, computed, inject, signal } from '@angular/core';

import { Bridge, errorText } from '../../../core/bridge';
import { formatFileSize } from '../../../core/format';

export type SizeState =
  | { state: 'queued' }
  | { state: 'measuring' }
  | { state: 'done'; bytes: number }
  | { state: 'failed'; error: string };

/** A profile's size as the column shows it: GB from 1 GiB on, else as files are shown elsewhere. */
export function formatProfileSize(bytes: number): string {
  const gib = 1024 * 1024 * 1024;
  return bytes >= gib ? `${(bytes / gib).toFixed(1)} GB` : formatFileSize(bytes);
}

// Request ids only need to be unique within one run of the window.
let nextRequest = 0;

/**
 * The sizes measured while Pellora runs, by path, so the table shows them again when the user comes
 * back to the view; a size under way when the user left is forgotten (its run stops with the view).
 */
@Injectable({ providedIn: 'root' })
export class MeasuredSizes {
  readonly sizes = signal<ReadonlyMap<string, SizeState>>(new Map());
}

@Injectable()
export class ProfileSizes {
  private readonly bridge = inject(Bridge);

  /** What is known of each profile folder's size, by path. */
  readonly sizes = inject(MeasuredSizes).sizes;
  readonly running = signal(false);
  /** How many of this run's folders are measured, and how many it has. */
  readonly progress = signal({ done: 0, total: 0 });
  readonly progressText = computed(() => {
    const { done, total } = this.progress();
    return `Measuring sizes: ${done} of ${total}`;
  });

  private stopped = false;
  private current: string | null = null;

  constructor() {
    // Leaving the view stops the work it started.
    inject(DestroyRef).onDestroy(() => this.stop());
  }

  /** Measures the folders one after another; a run already going is stopped first. */
  async measure(paths: string[]): Promise<void> {
    this.stop();
    const queue = [...new Set(paths)];
    this.stopped = false;
    this.running.set(true);
    this.progress.set({ done: 0, total: queue.length });
    this.update(queue, { state: 'queued' });
    try {
      for (const path of queue) {
        if (this.stopped) break;
        const requestId = `size-${++nextRequest}`;
        this.current = requestId;
        this.update([path], { state: 'measuring' });
        try {
          const reply = await this.bridge.invoke('measure_profile_size', {
            path,
            requestId,
          });
          if ('bytes' in reply) this.update([path], { state: 'done', bytes: reply.bytes });
        } catch (e) {
          this.update([path], { state: 'failed', error: errorText(e) });
        }
        this.progress.update((p) => ({ ...p, done: p.done + 1 }));
      }
    } finally {
      this.current = null;
      // What a stop left unmeasured shows as unknown again.
      this.forgetUnfinished();
      this.running.set(false);
    }
  }

  /** Stops the run: the folder being measured is cancelled in the core, the rest are not started. */
  stop(): void {
    if (!this.running()) return;
    this.stopped = true;
    const requestId = this.current;
    if (requestId !== null) {
      this.bridge.invoke('cancel_profile_size', { requestId }).catch(() => undefined);
    }
  }

  private update(paths: string[], state: SizeState): void {
    const next = new Map(this.sizes());
    for (const path of paths) next.set(path, state);
    this.sizes.set(next);
  }

  private forgetUnfinished(): void {
    const next = new Map(this.sizes());
    for (const [path, size] of next) {
      if (size.state === 'queued' || size.state === 'measuring') next.delete(path);
    }
    this.sizes.set(next);
  }
}
