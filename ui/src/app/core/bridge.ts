// The one way into the native shell: every core command and shell service goes through `Bridge`.
import { Injectable, InjectionToken, inject } from '@angular/core';

import type {
  AppInfo,
  CommandArgs,
  CommandName,
  CommandResults,
  StatsConfig,
} from './bridge-commands';

export type { AppInfo, CommandName, StatsConfig };

/** What the native shell injects as `window.__pellora` at document start. */
export interface BridgeHost {
  invoke(command: string, args?: object): Promise<unknown>;
}

/**
 * What `invoke` takes after a command's name: nothing for a command without arguments, else the
 * command's arguments object, typed from the command table (`bridge-commands.ts`).
 */
export type InvokeArgs<C extends CommandName> = CommandArgs[C] extends undefined
  ? []
  : [args: CommandArgs[C]];

export const CORE_NOT_AVAILABLE = 'Pellora core is not available';

/**
 * The shell's bridge, or null when the page runs outside the application (a plain browser).
 * Tests replace it with a fake.
 */
export const BRIDGE = new InjectionToken<BridgeHost | null>('BRIDGE', {
  providedIn: 'root',
  factory: () => {
    const host = (globalThis as { __pellora?: Partial<BridgeHost> }).__pellora;
    return typeof host?.invoke === 'function' ? (host as BridgeHost) : null;
  },
});

/** The text of a failure as the user should see it: an `Error`'s message, anything else as `String(e)`. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

@Injectable({ providedIn: 'root' })
export class Bridge {
  private readonly host = inject(BRIDGE);

  /** True when the page runs inside the application and commands can be called. */
  get available(): boolean {
    return this.host !== null;
  }

  /**
   * Calls a core command or shell service. Resolves with its JSON result; rejects with an `Error`
   * whose message is the command's error text, or "Pellora core is not available" outside the app.
   * The name, the argument keys and their types and the result's type come from the command table.
   */
  async invoke<C extends CommandName>(
    command: C,
    ...args: InvokeArgs<C>
  ): Promise<CommandResults[C]> {
    if (!this.host) throw new Error(CORE_NOT_AVAILABLE);
    try {
      // Commands without arguments are called with no object at all.
      const reply =
        args.length === 0 ? this.host.invoke(command) : this.host.invoke(command, args[0]);
      return (await reply) as CommandResults[C];
    } catch (e) {
      throw e instanceof Error ? e : new Error(String(e));
    }
  }

  /** The application's name, version, identifier and the name of the shell it runs in. */
  appInfo(): Promise<AppInfo> {
    return this.invoke('shell.app_info');
  }

  /** The address and application id of this build's usage-statistics service. */
  statsConfig(): Promise<StatsConfig> {
    return this.invoke('shell.stats_config');
  }

  /** Shows the system's folder dialog; resolves with the chosen folder, or null when cancelled. */
  pickFolder(title: string): Promise<string | null> {
    return this.invoke('shell.pick_folder', { title });
  }

  /** Opens a web, mail or telephone address in the system's default handler. */
  async openUrl(url: string): Promise<void> {
    await this.invoke('shell.open_url', { url });
  }
}
