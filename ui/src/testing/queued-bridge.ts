// A FakeBridge that can keep each call of chosen commands waiting on its own, so a test answers them one
// at a time and sees whether the page sent the next request before the last one was answered:
//
//   const bridge = new QueuedBridge();
//   bridge.queue('kill_port');
//   ...                                   // the page calls kill_port
//   bridge.waiting('kill_port')[0].resolve(null);
import { CommandName } from '../app/core/bridge';
import { FakeBridge, HeldCall } from './fake-bridge';

export interface QueuedCall extends HeldCall {
  args?: object;
}

export class QueuedBridge extends FakeBridge {
  private readonly queued = new Map<string, QueuedCall[]>();

  /** From now on every call of `command` waits until the test answers that call. */
  queue(command: CommandName): void {
    this.queued.set(command, []);
  }

  /** The calls of `command` made since `queue`, answered or not, in order. */
  waiting(command: CommandName): QueuedCall[] {
    return this.queued.get(command) ?? [];
  }

  override invoke(command: string, args?: object): Promise<unknown> {
    const calls = this.queued.get(command);
    if (!calls) return super.invoke(command, args);
    this.calls.push(args === undefined ? { command } : { command, args });
    return new Promise((resolve, reject) => {
      calls.push({ args, resolve, reject: (text) => reject(new Error(text)) });
    });
  }
}
