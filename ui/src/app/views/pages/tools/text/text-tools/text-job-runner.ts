// Hands the text tools' long work to a worker and, when given a time limit, gives up on it after that
// long, so an expression that backtracks for ever (such as "(a+)+$" on a long text) costs the window
// nothing. Where there are no workers (the test environment) the work runs in the page.
import { TextJob, TextJobResult, runTextJob } from './text-job';

export type TextJobOutcome = TextJobResult | { kind: 'timeout' } | { kind: 'cancelled' };

interface Pending {
  resolve: (outcome: TextJobOutcome) => void;
  timer: ReturnType<typeof setTimeout> | undefined;
}

export class TextJobRunner {
  private worker: Worker | undefined;
  private pending: Pending | undefined;

  /** `limitMs`: how long a job may run; none when left out. */
  constructor(private readonly limitMs?: number) {}

  /** A job is under way. */
  get busy(): boolean {
    return this.pending !== undefined;
  }

  /**
   * Runs `job`; resolves with its result, with `timeout` when it ran past the limit, or with
   * `cancelled` when another job or `cancel` came first.
   */
  run(job: TextJob): Promise<TextJobOutcome> {
    this.cancel();
    if (typeof Worker === 'undefined') return Promise.resolve().then(() => runTextJob(job));
    const worker = (this.worker ??= this.startWorker());
    return new Promise((resolve) => {
      const timer =
        this.limitMs === undefined
          ? undefined
          : setTimeout(() => {
              // A worker stuck in a match cannot be interrupted, only ended.
              this.stopWorker();
              this.settle({ kind: 'timeout' });
            }, this.limitMs);
      this.pending = { resolve, timer };
      worker.postMessage(job);
    });
  }

  /** Drops the job in hand, ending the worker if it is still busy with it. */
  cancel(): void {
    if (!this.pending) return;
    this.stopWorker();
    this.settle({ kind: 'cancelled' });
  }

  dispose(): void {
    this.cancel();
    this.stopWorker();
  }

  private startWorker(): Worker {
    const worker = new Worker(new URL('./text.worker', import.meta.url), { type: 'module' });
    worker.onmessage = (event: MessageEvent<TextJobResult>) => this.settle(event.data);
    return worker;
  }

  private stopWorker(): void {
    this.worker?.terminate();
    this.worker = undefined;
  }

  private settle(outcome: TextJobOutcome): void {
    const pending = this.pending;
    if (!pending) return;
    this.pending = undefined;
    clearTimeout(pending.timer);
    pending.resolve(outcome);
  }
}
