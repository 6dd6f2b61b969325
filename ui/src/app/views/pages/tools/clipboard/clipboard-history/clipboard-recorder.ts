// The clipboard history's recording for the whole run: the shell sends every new copy as an event, and
// while the history tool is installed (or its view is open) each text goes into the history at once.
// Copies their program marks as secret (password managers) are left out unless the user says otherwise,
// and recording can be paused for a while. The view's poll reads through the same path.
import { Injectable, computed, inject, signal } from '@angular/core';

import { Bridge } from '../../../../../core/bridge';
import { readClipboardText } from '../../../../../core/clipboard';
import { loadJson, saveJson } from '../../../../../core/storage';
import { ToolStoreService } from '../../../../../core/tool-store';
import { ClipItem, readHistory, withRecorded, writeHistory } from './clip-item';

export const CLIPBOARD_SETTINGS_STORAGE_KEY = 'pellora-clipboard-settings';
/** How long "Pause recording" pauses. */
export const CLIPBOARD_PAUSE_MS = 15 * 60_000;

export interface ClipboardSettings {
  /** Leave out copies their program marks as secret. */
  skipSecrets: boolean;
  /** Nothing is recorded before this time (milliseconds since the epoch); 0 when not paused. */
  pausedUntil: number;
}

/** What the clipboard holds as the shell reads it. */
interface ShellClipboard {
  text: string | null;
  secret: boolean;
}

function readSettings(): ClipboardSettings {
  const value = loadJson<Partial<ClipboardSettings> | null>(CLIPBOARD_SETTINGS_STORAGE_KEY, null);
  return {
    skipSecrets: value?.skipSecrets !== false,
    pausedUntil:
      typeof value?.pausedUntil === 'number' && Number.isFinite(value.pausedUntil)
        ? value.pausedUntil
        : 0,
  };
}

function isShellClipboard(value: unknown): value is ShellClipboard {
  const v = value as ShellClipboard | null;
  return (
    typeof v === 'object' &&
    v !== null &&
    (typeof v.text === 'string' || v.text === null) &&
    typeof v.secret === 'boolean'
  );
}

@Injectable({ providedIn: 'root' })
export class ClipboardRecorder {
  private readonly bridge = inject(Bridge);
  private readonly tools = inject(ToolStoreService);

  private readonly list = signal<ClipItem[]>(readHistory());
  private readonly storedSettings = signal<ClipboardSettings>(readSettings());
  private readonly secretsLeftOut = signal(0);
  private readonly viewsOpen = signal(0);
  private readonly pausedFlag = signal(false);
  private pauseTimer: ReturnType<typeof setTimeout> | undefined;
  private started = false;
  private reading = false;
  /** The text last recorded or copied back, so the same copy is not recorded twice in a row. */
  private lastSeen = '';

  /** The history, newest first as stored. */
  readonly items = this.list.asReadonly();
  readonly settings = this.storedSettings.asReadonly();
  /** How many copies marked secret were left out since Pellora started. */
  readonly secretsSkipped = this.secretsLeftOut.asReadonly();
  /** Whether copies are recorded as they are made: the tool is installed or its view is open. */
  /** Whether "Pause recording" is in force now. */
  readonly isPaused = this.pausedFlag.asReadonly();
  readonly recording = computed(
    () => this.viewsOpen() > 0 || this.tools.getStatus('clipboard-history') !== 'not-installed',
  );

  /** Listens to the shell's copies for the rest of the run; once. */
  start(): void {
    if (this.started) return;
    this.started = true;
    this.schedulePauseEnd();
    this.bridge.on('clipboard', (detail) => {
      if (isShellClipboard(detail) && this.recording()) void this.take(detail);
    });
  }

  /** The view is shown (until `closed`): its polls and copies are recorded even when not installed. */
  opened(): void {
    this.viewsOpen.update((n) => n + 1);
    // A view that opens records whatever the clipboard holds at its first read, as it always has.
    this.lastSeen = '';
  }

  closed(): void {
    this.viewsOpen.update((n) => Math.max(0, n - 1));
  }

  /** Reads the clipboard now (the view's timer and the window's focus) and records what it holds. */
  async poll(): Promise<void> {
    if (this.reading) return;
    this.reading = true;
    try {
      if (this.bridge.available) {
        const seen = await this.bridge.invoke('shell.clipboard_text', {}).catch(() => null);
        if (isShellClipboard(seen)) await this.take(seen);
      } else {
        const text = await readClipboardText();
        if (text !== undefined) await this.take({ text, secret: false });
      }
    } finally {
      this.reading = false;
    }
  }

  private async take(seen: ShellClipboard): Promise<void> {
    if (this.paused()) return;
    let text = seen.text;
    if (seen.secret) {
      if (this.storedSettings().skipSecrets) {
        this.secretsLeftOut.update((n) => n + 1);
        return;
      }
      // The shell leaves a secret's text out unless asked for it.
      const again = await this.bridge
        .invoke('shell.clipboard_text', { secrets: true })
        .catch(() => null);
      text = isShellClipboard(again) ? again.text : null;
    }
    if (!text || text === this.lastSeen || text.trim() === '') return;
    this.lastSeen = text;
    this.record(text);
  }

  /** Whether recording is paused now. */
  paused(now = Date.now()): boolean {
    return this.storedSettings().pausedUntil > now;
  }

  /** Keeps `isPaused` true until the pause's end, also one stored by an earlier run. */
  private schedulePauseEnd(): void {
    clearTimeout(this.pauseTimer);
    const left = this.storedSettings().pausedUntil - Date.now();
    this.pausedFlag.set(left > 0);
    if (left > 0) this.pauseTimer = setTimeout(() => this.pausedFlag.set(false), left);
  }

  /** Records `text` (untrimmed) as a copy seen now. */
  record(text: string): void {
    this.store(withRecorded(this.list(), text, Date.now(), () => crypto.randomUUID()));
  }

  /** A copy the view put on the clipboard itself: not recorded again when the clipboard tells of it. */
  copiedBack(text: string): void {
    this.lastSeen = text;
  }

  store(items: ClipItem[]): void {
    this.list.set(items);
    writeHistory(items);
  }

  setSkipSecrets(skip: boolean): void {
    this.saveSettings({ ...this.storedSettings(), skipSecrets: skip });
  }

  pause(now = Date.now()): void {
    this.saveSettings({ ...this.storedSettings(), pausedUntil: now + CLIPBOARD_PAUSE_MS });
  }

  resume(): void {
    this.saveSettings({ ...this.storedSettings(), pausedUntil: 0 });
  }

  private saveSettings(settings: ClipboardSettings): void {
    this.storedSettings.set(settings);
    saveJson(CLIPBOARD_SETTINGS_STORAGE_KEY, settings);
    this.schedulePauseEnd();
  }
}
