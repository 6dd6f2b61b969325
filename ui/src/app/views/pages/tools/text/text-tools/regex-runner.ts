// Hands pattern work to a worker and gives up on it after a time limit, so an expression that
// backtracks for ever (such as "(a+)+$" on a long text) costs the window nothing. Where there are no
// workers (the test environment) the work runs in the page.
import { RegexJob, RegexJobResult, runRegexJob } from './regex-job';

export type RegexOutcome = RegexJobResult | { kind: 'timeout' } | { kind: 'cancelled' };

interface Pending {
  resolve: (outcome: RegexOutcome) => void;
  timer: ReturnType<typeof setTimeout>;
}

export class RegexRunner {
  private worker: Worker | undefined;
  private pending: Pending | undefined;

  constructor(private readonly limitMs: number) {}

  /**
   * Runs `job`; resolves with its result, with `timeout` when it ran past the limit, or with
   * `cancelled` when another job or `cancel` came first.
   */
  run(job: RegexJob): Promise<RegexOutcome> {
    this.cancel();
    if (typeof Worker === 'undefined') return Promise.resolve().then(() => runRegexJob(job));
    const worker = (this.worker ??= this.startWorker());
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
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
    const worker = new Worker(new URL('./regex.worker', import.meta.url), { type: 'module' });
    worker.onmessage = (event: MessageEvent<RegexJobResult>) => this.settle(event.data);
    return worker;
  }

  private stopWorker(): void {
    this.worker?.terminate();
    this.worker = undefined;
  }

  private settle(outcome: RegexOutcome): void {
    const pending = this.pending;
    if (!pending) return;
    this.pending = undefined;
    clearTimeout(pending.timer);
    pending.resolve(outcome);
  }
}
