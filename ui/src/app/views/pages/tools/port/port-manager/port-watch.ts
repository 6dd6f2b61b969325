// Watched ports and the notes kept per port, in local storage beside the kill history. While Pellora
// runs, a desktop notification tells when a watched port starts or stops listening.
import { DestroyRef, Injectable, inject, signal } from '@angular/core';

import { AppInfo, Bridge } from '../../../../../core/bridge';
import { logDevError } from '../../../../../core/dev-log';
import { loadJson, saveJson, saveText } from '../../../../../core/storage';
import { PortEntry, devPortLabels, shortFolder } from './port-entry';

export const PORT_WATCH_STORAGE_KEY = 'pellora-port-watch';
export const PORT_NOTES_STORAGE_KEY = 'pellora-port-notes';
/** How long a note may be: a short label, not a text. */
export const PORT_NOTE_LIMIT = 60;
/** How often the watched ports are looked at: the socket table alone, a fraction of a millisecond. */
export const PORT_WATCH_INTERVAL_MS = 2000;

@Injectable({ providedIn: 'root' })
export class PortWatch {
  private readonly bridge = inject(Bridge);

  /** The watched ports. */
  readonly watched = signal<ReadonlySet<number>>(readWatched());
  /** The note of each port that has one. */
  readonly notes = signal<ReadonlyMap<number, string>>(readNotes());
  /** The user's home folder, for folders shown from "~"; undefined until the shell has told it. */
  readonly home = signal<string | undefined>(undefined);

  /** Whether each watched port listened at the last look; a port not in it has not been looked at. */
  private readonly known = new Map<number, boolean>();
  private timer: ReturnType<typeof setInterval> | undefined;
  private looking = false;
  private homeAsked = false;

  constructor() {
    inject(DestroyRef).onDestroy(() => this.stop());
  }

  /** Begins watching (for the whole run); a first look takes the ports' state without telling. */
  start(): void {
    if (this.timer === undefined) {
      this.timer = setInterval(() => void this.look(), PORT_WATCH_INTERVAL_MS);
      void this.look();
    }
  }

  stop(): void {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  }

  /** Asks the shell for the home folder once. */
  loadHome(): void {
    if (this.homeAsked || !this.bridge.available) return;
    this.homeAsked = true;
    this.bridge.invoke('shell.app_info').then(
      (info) => this.home.set(typeof info?.home === 'string' ? info.home : undefined),
      (e) => logDevError('PortWatch.loadHome', e),
    );
  }

  isWatched(port: number): boolean {
    return this.watched().has(port);
  }

  /**
   * Starts or stops watching the port. A port starts being watched from the state the caller saw
   * (`listening`: the user starred a row of a listener), else from what the next look finds.
   */
  toggle(port: number, listening?: boolean): void {
    const next = new Set(this.watched());
    this.known.delete(port);
    if (next.has(port)) {
      next.delete(port);
    } else {
      next.add(port);
      if (listening !== undefined) this.known.set(port, listening);
    }
    this.watched.set(next);
    const list = [...next].sort((a, b) => a - b);
    if (list.length === 0) saveText(PORT_WATCH_STORAGE_KEY, null);
    else saveJson(PORT_WATCH_STORAGE_KEY, list);
  }

  /** The port's note; empty or blank text removes it. */
  setNote(port: number, text: string): void {
    const note = text.trim().slice(0, PORT_NOTE_LIMIT);
    const next = new Map(this.notes());
    if (note) next.set(port, note);
    else next.delete(port);
    this.notes.set(next);
    if (next.size === 0) saveText(PORT_NOTES_STORAGE_KEY, null);
    else saveJson(PORT_NOTES_STORAGE_KEY, Object.fromEntries(next));
  }

  /** Looks at the watched ports and tells of each that started or stopped listening since the last look. */
  private async look(): Promise<void> {
    const watched = this.watched();
    if (watched.size === 0 || this.looking) return;
    this.looking = true;
    try {
      const listening = new Set(await this.bridge.invoke('listening_ports'));
      for (const port of watched) {
        const now = listening.has(port);
        const before = this.known.get(port);
        this.known.set(port, now);
        if (before === undefined || before === now || !this.watched().has(port)) continue;
        await this.tell(port, now);
      }
    } catch (e) {
      logDevError('PortWatch.look', e);
    } finally {
      this.looking = false;
    }
  }

  private async tell(port: number, listening: boolean): Promise<void> {
    const name = this.notes().get(port) ?? devPortLabels.get(port);
    const title = listening ? `Port ${port} is listening` : `Port ${port} stopped listening`;
    const lines: string[] = [];
    if (name) lines.push(name);
    if (listening) {
      const holder = await this.holderOf(port);
      if (holder) lines.push(holder);
    } else {
      lines.push('Nothing listens there now');
    }
    try {
      await this.bridge.invoke('shell.notify', { title, body: lines.join('\n') });
    } catch (e) {
      logDevError('PortWatch.tell', e);
    }
  }

  /** "node (PID 4242) in ~/code/shop" for the first process that listens on the port, if one is seen. */
  private async holderOf(port: number): Promise<string | null> {
    this.loadHome();
    try {
      const entries = await this.bridge.invoke('scan_ports');
      const entry = entries.find((e) => e.port === port && e.pid !== 0);
      if (!entry) return null;
      const place = entry.cwd ? ` in ${shortFolder(entry.cwd, this.home())}` : '';
      return `${entry.process_name} (PID ${entry.pid})${place}`;
    } catch {
      return null;
    }
  }
}

function readWatched(): Set<number> {
  const value = loadJson<unknown>(PORT_WATCH_STORAGE_KEY, []);
  return new Set(Array.isArray(value) ? value.filter(isPort) : []);
}

function readNotes(): Map<number, string> {
  const value = loadJson<unknown>(PORT_NOTES_STORAGE_KEY, {});
  const notes = new Map<number, string>();
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return notes;
  for (const [key, note] of Object.entries(value)) {
    const port = Number(key);
    if (isPort(port) && typeof note === 'string' && note.trim()) {
      notes.set(port, note.trim().slice(0, PORT_NOTE_LIMIT));
    }
  }
  return notes;
}

function isPort(value: unknown): value is number {
  return Number.isInteger(value) && (value as number) > 0 && (value as number) < 65536;
}
