// A stand-in for the native shell's bridge. Views under test get it through the BRIDGE token:
//
//   const bridge = new FakeBridge();
//   TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge)] });
//   bridge.reply('scan_ports', { result: [] });
//   bridge.reply('kill_port', { error: 'Failed to kill process 42: Operation not permitted' });
//   const pending = bridge.hold('shell.app_info');   // answer later: pending.resolve(...) / pending.reject(...)
import { Provider } from '@angular/core';

import { BRIDGE, BridgeHost, CommandName } from '../app/core/bridge';

export type FakeReply = { result: unknown } | { error: string };

export interface HeldCall {
  resolve(result: unknown): void;
  reject(error: string): void;
}

export class FakeBridge implements BridgeHost {
  /** Every call in order, as the page made it. */
  readonly calls: { command: string; args?: object }[] = [];
  private readonly replies = new Map<string, FakeReply>();
  private readonly held = new Map<string, Promise<unknown>>();

  /** Answers every later call of `command` with this result or error text. */
  reply(command: CommandName, reply: FakeReply): void {
    this.held.delete(command);
    this.replies.set(command, reply);
  }

  /** Leaves calls of `command` unanswered until the test resolves or rejects them. */
  hold(command: CommandName): HeldCall {
    let call!: HeldCall;
    const promise = new Promise<unknown>((resolve, reject) => {
      call = { resolve, reject: (text) => reject(new Error(text)) };
    });
    // Keep an unobserved rejection from being reported before the page awaits it.
    promise.catch(() => undefined);
    this.replies.delete(command);
    this.held.set(command, promise);
    return call;
  }

  /** The arguments of the calls made to `command`. */
  argsOf(command: CommandName): (object | undefined)[] {
    return this.calls.filter((c) => c.command === command).map((c) => c.args);
  }

  invoke(command: string, args?: object): Promise<unknown> {
    this.calls.push(args === undefined ? { command } : { command, args });
    const held = this.held.get(command);
    if (held) return held;
    const reply = this.replies.get(command);
    if (!reply) return Promise.reject(new Error(`FakeBridge: no reply set for "${command}"`));
    return 'error' in reply
      ? Promise.reject(new Error(reply.error))
      : Promise.resolve(reply.result);
  }
}

/** Puts `bridge` in place of the shell's bridge. */
export function provideFakeBridge(bridge: FakeBridge): Provider {
  return { provide: BRIDGE, useValue: bridge };
}
