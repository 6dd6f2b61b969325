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
  /** Calls `listener` with the detail of every event the shell sends by that name; answers a stop. */
  on?(event: string, listener: (detail: unknown) => void): () => void;
}

/**
 * The events the shell sends the page, by name, with their details:
 * - "clipboard": a new copy on the system clipboard, `{ text: string | null, secret: boolean }` (the
 *   text of a copy its program marked secret is never sent);
 * - "links": links Pellora was started on wait to be taken with `shell.take_links`;
 * - "download-saved": a file the page handed over was saved; the detail is `{ path, name }`, its full
 *   path and its file name;
 * - "download-failed": a file the page handed over could not be saved; the detail is the reason;
 * - "open-failed": a link could not be opened in the system's handler; the detail is the reason.
 */
export type ShellEvent =
  'clipboard' | 'links' | 'download-saved' | 'download-failed' | 'open-failed';

/**
 * What `invoke` takes after a command's name: nothing for a command without arguments, else the
 * command's arguments object, typed from the command table (`bridge-commands.ts`); one whose arguments
 * may all be left out may be called without it.
 */
export type InvokeArgs<C extends CommandName> = CommandArgs[C] extends undefined
  ? []
  : object extends CommandArgs[C]
    ? [args?: CommandArgs[C]]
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

  /**
   * Listens to an event of the shell until the answered function is called. Outside the application
   * nothing is ever heard.
   */
  on(event: ShellEvent, listener: (detail: unknown) => void): () => void {
    return this.host?.on?.(event, listener) ?? (() => undefined);
  }

  /** The application's name, version, identifier, the shell it runs in and the user's home folder. */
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

  /** Shows the system's file dialog for several files; resolves with their paths, empty when cancelled. */
  pickFiles(title: string): Promise<string[]> {
    return this.invoke('shell.pick_files', { title });
  }

  /**
   * Opens the folder of a file the shell saved for the page (as "download-saved" named it) in the
   * system's file manager.
   */
  async showInFolder(path: string): Promise<void> {
    await this.invoke('shell.show_in_folder', { path });
  }

  /** Opens a web, mail or telephone address in the system's default handler. */
  async openUrl(url: string): Promise<void> {
    await this.invoke('shell.open_url', { url });
  }
}
