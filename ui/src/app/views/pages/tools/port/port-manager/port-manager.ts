// The port manager: which local processes listen on which ports, which of them are development servers
// or held twice, and ending the process behind a port. Its messages and questions come from its own
// toast area and confirm dialog.
import {
  Component,
  DOCUMENT,
  DestroyRef,
  Injector,
  PendingTasks,
  afterNextRender,
  computed,
  inject,
  signal,
} from '@angular/core';
import { NgTemplateOutlet } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { ConfirmationService, MessageService } from 'primeng/api';
import { ButtonDirective } from 'primeng/button';
import { ConfirmDialog } from 'primeng/confirmdialog';
import { IconField } from 'primeng/iconfield';
import { InputIcon } from 'primeng/inputicon';
import { InputText } from 'primeng/inputtext';
import { Toast } from 'primeng/toast';
import { ToggleSwitch } from 'primeng/toggleswitch';
import { Tooltip } from 'primeng/tooltip';

import { Bridge, errorText } from '../../../../../core/bridge';
import { copyText } from '../../../../../core/clipboard';
import { Confirmations } from '../../../../../core/confirmations';
import { Notifications } from '../../../../../core/notifications';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { KillHistoryEntry, readKillHistory, withKillEntry, writeKillHistory } from './kill-history';
import { ListTooltip } from './list-tooltip';
import {
  KillOutcome,
  PortEntry,
  devPortLabels,
  holderText,
  isSystemListener,
  killBlockedReason,
  serviceStopCommand,
  shortContainerId,
  shortFolder,
} from './port-entry';
import { PORT_NOTE_LIMIT, PortWatch } from './port-watch';

type PortTab = 'active' | 'dev' | 'history';

/** One scanned entry with what the rows need, worked out once per scan rather than per keystroke. */
interface PortRow {
  entry: PortEntry;
  /** pid and port together: a process holds a port once in a scan. */
  key: string;
  /**
   * What the row's element ids end with: the pid on the first row of a process, so "port-kill-{pid}"
   * names the process's first port, and pid and port on the others, so no id repeats when one process
   * holds several ports.
   */
  idSuffix: string;
  label: string | undefined;
  /** Why its buttons are disabled (another user's, Pellora's own, no process known), or null. */
  blocked: string | null;
  /** "PID 4101", or "another user" for a socket whose process this user may not see. */
  holder: string;
  conflict: boolean;
  showCommand: boolean;
  /** Who the process works for, each part as the row shows it with its full text for the tooltip. */
  owner: OwnerPart[];
  /** `systemctl stop …` for a process a service runs: the row offers to copy it instead of killing. */
  stopCommand: string | null;
  /** Another user's listener or a system service's: folded away while "Hide system" is on. */
  system: boolean;
  note: string | undefined;
  watched: boolean;
  /** Lower-cased texts the search looks in. */
  searchable: string[];
}

interface OwnerPart {
  kind: 'folder' | 'service' | 'container' | 'connections';
  icon: string;
  text: string;
  tooltip: string;
}

/** A watched port nothing listens on, as the Dev Ports tab lists it. */
interface FreeWatchedRow {
  port: number;
  label: string | undefined;
  note: string | undefined;
}

/** One kind of a row's kill buttons: its element id's start, its label and icon, and the signal it sends. */
interface KillButton {
  idPrefix: string;
  label: string;
  icon: string;
  severityClass: string;
  force: boolean;
}

const KILL_BUTTONS = {
  kill: {
    idPrefix: 'port-kill-',
    label: 'Kill (SIGTERM)',
    icon: 'pi pi-times',
    severityClass: 'p-button-warn',
    force: false,
  },
  forceKill: {
    idPrefix: 'port-force-kill-',
    label: 'Force Kill (SIGKILL)',
    icon: 'pi pi-bolt',
    severityClass: 'p-button-danger',
    force: true,
  },
  devKill: {
    idPrefix: 'port-dev-kill-',
    label: 'Kill process',
    icon: 'pi pi-times',
    severityClass: 'p-button-warn',
    force: false,
  },
} as const satisfies Record<string, KillButton>;

interface HistoryRow {
  entry: KillHistoryEntry;
  when: string;
}

const AUTO_REFRESH_MS = 5000;
// Long enough for a process to close its sockets after the signal, so the rescan no longer lists it.
const RESCAN_DELAY_MS = 500;
const SEPARATOR = ' \u00b7 ';
const CONFIRM_KEY = 'portManager';

@Component({
  selector: 'app-port-manager',
  imports: [
    NgTemplateOutlet,
    FormsModule,
    ButtonDirective,
    ConfirmDialog,
    IconField,
    InputIcon,
    InputText,
    Toast,
    ToggleSwitch,
    Tooltip,
    ToolHeader,
    ListTooltip,
  ],
  // Its own toast area and confirm dialog, and the shared services bound to them.
  providers: [MessageService, ConfirmationService, Notifications, Confirmations],
  templateUrl: './port-manager.html',
})
export class PortManager {
  private readonly bridge = inject(Bridge);
  protected readonly watch = inject(PortWatch);
  private readonly notifications = inject(Notifications);
  private readonly confirmations = inject(Confirmations);
  private readonly document = inject(DOCUMENT);
  private readonly pendingTasks = inject(PendingTasks);
  private readonly injector = inject(Injector);

  protected readonly confirmKey = CONFIRM_KEY;
  protected readonly killButtons = KILL_BUTTONS;
  protected readonly activeTab = signal<PortTab>('active');
  protected readonly ports = signal<PortEntry[]>([]);
  protected readonly searchQuery = signal('');
  protected readonly autoRefresh = signal(false);
  protected readonly killingPids = signal<ReadonlySet<number>>(new Set());
  protected readonly history = signal<KillHistoryEntry[]>(readKillHistory());
  protected readonly lastScanTime = signal('');
  /** Listeners of other users and of system services folded into one line. */
  protected readonly hideSystem = signal(true);
  /** The row (by its id suffix) whose port's note is being written, or null. */
  protected readonly editingNote = signal<string | null>(null);
  protected readonly noteLimit = PORT_NOTE_LIMIT;
  // Scans may overlap (refresh ticks, rescans after a kill); the view is busy while any one runs.
  private readonly scansRunning = signal(0);
  protected readonly loading = computed(() => this.scansRunning() > 0);

  private refreshTimer: ReturnType<typeof setInterval> | undefined;
  private readonly rescanTimers = new Set<ReturnType<typeof setTimeout>>();
  private destroyed = false;

  protected readonly rows = computed<PortRow[]>(() => {
    const ports = this.ports();
    const home = this.watch.home();
    const notes = this.watch.notes();
    const watched = this.watch.watched();
    const listeners = new Map<number, number>();
    for (const p of ports) listeners.set(p.port, (listeners.get(p.port) ?? 0) + 1);
    const rows = ports.map((entry) => {
      const label = devPortLabels.get(entry.port);
      const command = entry.command ?? '';
      const owner = ownerParts(entry, home);
      const note = notes.get(entry.port);
      const searchable = [String(entry.port), lower(entry.process_name), lower(command)];
      if (label) searchable.push(label.toLowerCase());
      if (note) searchable.push(note.toLowerCase());
      if (entry.user) searchable.push(entry.user.toLowerCase());
      for (const part of owner) {
        if (part.kind === 'connections') continue;
        searchable.push(part.text.toLowerCase(), part.tooltip.toLowerCase());
      }
      return {
        entry,
        key: `${entry.pid}:${entry.port}`,
        idSuffix: '',
        label,
        blocked: killBlockedReason(entry),
        holder: holderText(entry),
        conflict: (listeners.get(entry.port) ?? 0) > 1,
        showCommand: command !== '' && command !== entry.process_name,
        owner,
        stopCommand: serviceStopCommand(entry),
        system: isSystemListener(entry),
        note,
        watched: watched.has(entry.port),
        searchable,
      };
    });
    return withIdSuffixes(rows);
  });

  protected readonly filteredRows = computed(() => {
    const query = this.searchQuery().toLowerCase().trim();
    const rows = this.rows();
    if (!query) return rows;
    return rows.filter((row) => row.searchable.some((text) => text.includes(query)));
  });
  /** The rows the Active Ports tab shows: the system's folded away while "Hide system" is on. */
  protected readonly shownRows = computed(() =>
    this.hideSystem() ? this.filteredRows().filter((row) => !row.system) : this.filteredRows(),
  );
  /** How many matching system listeners the fold holds. */
  protected readonly foldedCount = computed(() =>
    this.hideSystem() ? this.filteredRows().filter((row) => row.system).length : 0,
  );

  /** Development ports that something holds, and the watched ports that something holds. */
  protected readonly devRows = computed(() =>
    withIdSuffixes(this.rows().filter((row) => row.label !== undefined || row.watched)),
  );
  /** Watched ports that nothing listens on now. */
  protected readonly freeWatchedRows = computed<FreeWatchedRow[]>(() => {
    const held = new Set(this.ports().map((p) => p.port));
    const notes = this.watch.notes();
    return [...this.watch.watched()]
      .filter((port) => !held.has(port))
      .sort((a, b) => a - b)
      .map((port) => ({ port, label: devPortLabels.get(port), note: notes.get(port) }));
  });
  protected readonly activeDevPorts = computed(() => this.devRows().map((row) => row.entry));
  /** The dev ports whose processes may be asked to end. */
  protected readonly killableDevPorts = computed(() =>
    this.devRows()
      .filter((row) => row.blocked === null && row.label !== undefined)
      .map((row) => row.entry),
  );
  protected readonly totalPorts = computed(() => this.ports().length);
  protected readonly devPortCount = computed(
    () => this.rows().filter((row) => row.label !== undefined).length,
  );
  protected readonly conflictCount = computed(
    () =>
      new Set(
        this.rows()
          .filter((row) => row.conflict)
          .map((row) => row.entry.port),
      ).size,
  );

  /** Empty until the first successful scan, so the header shows the tool's description until then. */
  protected readonly subtitle = computed(() =>
    this.lastScanTime()
      ? [
          `${this.totalPorts()} ports`,
          `${this.devPortCount()} dev`,
          `${this.conflictCount()} conflicts`,
          this.lastScanTime(),
        ].join(SEPARATOR)
      : '',
  );

  protected readonly historyRows = computed<HistoryRow[]>(() =>
    this.history().map((entry) => ({ entry, when: localDateTime(entry.timestamp) })),
  );

  protected readonly tabs = computed(() => [
    { id: 'active' as const, label: 'Active Ports', icon: 'pi pi-list', count: this.totalPorts() },
    {
      id: 'dev' as const,
      label: 'Dev Ports',
      icon: 'pi pi-code',
      count: this.devPortCount(),
    },
    {
      id: 'history' as const,
      label: 'History',
      icon: 'pi pi-history',
      count: this.history().length,
    },
  ]);

  constructor() {
    this.watch.loadHome();
    this.scanPorts();
    inject(DestroyRef).onDestroy(() => {
      this.destroyed = true;
      this.stopAutoRefresh();
      for (const id of this.rescanTimers) clearTimeout(id);
      this.rescanTimers.clear();
    });
  }

  /** Asks the core for the listening ports; a failure keeps the list that was shown. */
  protected scanPorts(): void {
    this.pendingTasks.run(async () => {
      this.scansRunning.update((n) => n + 1);
      try {
        const ports = await this.bridge.invoke('scan_ports');
        this.ports.set(Array.isArray(ports) ? ports : []);
        this.lastScanTime.set(new Date().toLocaleTimeString());
      } catch (e) {
        this.notifications.error('Scan Failed', errorText(e));
      } finally {
        this.scansRunning.update((n) => n - 1);
      }
    });
  }

  protected setAutoRefresh(on: boolean): void {
    this.autoRefresh.set(on);
    this.stopAutoRefresh();
    if (on) {
      this.refreshTimer = setInterval(() => {
        // Nobody is looking: skip this tick rather than run the port tools for nothing.
        if (!this.document.hidden) this.scanPorts();
      }, AUTO_REFRESH_MS);
    }
  }

  protected selectTab(tab: PortTab): void {
    this.activeTab.set(tab);
  }

  protected onSearchKey(event: KeyboardEvent): void {
    if (event.key === 'Escape' && this.searchQuery()) {
      this.searchQuery.set('');
      event.stopPropagation();
    }
  }

  protected confirmKill(entry: PortEntry, force: boolean): void {
    if (killBlockedReason(entry) !== null) return;
    const question = {
      key: CONFIRM_KEY,
      header: force ? 'Force Kill Process' : 'Kill Process',
      message: `Kill "${entry.process_name}" (PID ${entry.pid}) on port ${entry.port}?`,
      acceptLabel: force ? 'Force Kill' : 'Kill',
      accept: () => this.killProcess(entry, force),
    };
    if (force) this.confirmations.askDestructive(question);
    else this.confirmations.ask(question);
  }

  protected confirmKillAllDevPorts(): void {
    // The processes the user is asked about are the ones that are killed, even if a refresh lands
    // while the question is open. The question names every dev port; a process that holds several is
    // counted, and asked to end, once.
    const ports = this.killableDevPorts();
    if (ports.length === 0) return;
    const targets = onePerProcess(ports);
    const list = ports.map((p) => `:${p.port} (${p.process_name})`).join(', ');
    this.confirmations.askDestructive({
      key: CONFIRM_KEY,
      header: 'Kill All Dev Ports',
      message: `Kill ${targets.length} dev processes? ${list}`,
      acceptLabel: 'Kill All',
      accept: () => this.killAllDevPorts(targets),
    });
  }

  protected setHideSystem(on: boolean): void {
    this.hideSystem.set(on);
  }

  /** Stars or unstars the port; a row starred is a port seen listening. */
  protected toggleWatch(port: number, listening: boolean): void {
    this.watch.toggle(port, listening);
  }

  protected editNote(idSuffix: string): void {
    this.editingNote.set(idSuffix);
    afterNextRender(() => this.document.getElementById('port-note-input')?.focus(), {
      injector: this.injector,
    });
  }

  /** Enter keeps the note, Escape leaves it as it was; leaving the field keeps it too. */
  protected onNoteKey(event: KeyboardEvent, port: number): void {
    if (event.key === 'Enter') {
      event.preventDefault();
      this.saveNote(port, (event.target as HTMLInputElement).value);
    } else if (event.key === 'Escape') {
      event.stopPropagation();
      this.editingNote.set(null);
    }
  }

  protected saveNote(port: number, text: string): void {
    if (this.editingNote() === null) return;
    this.watch.setNote(port, text);
    this.editingNote.set(null);
  }

  protected copyStopCommand(row: PortRow): void {
    const command = row.stopCommand;
    if (!command) return;
    this.pendingTasks.run(async () => {
      if (await copyText(command)) {
        this.notifications.success(
          'Command Copied',
          `${command}\nRun it in a terminal to stop the service.`,
        );
      } else {
        this.notifications.error(
          'Copy Failed',
          `The clipboard refused the command: ${command}`,
          5000,
        );
      }
    });
  }

  protected clearHistory(): void {
    this.history.set([]);
    writeKillHistory([]);
  }

  private killProcess(entry: PortEntry, force: boolean): void {
    this.pendingTasks.run(async () => {
      const { pid } = entry;
      this.killingPids.update((pids) => new Set(pids).add(pid));
      const timestamp = new Date().toISOString();
      try {
        // With the row's port the core signals only a process that still holds that port; it ends the
        // process with those it started and waits a moment for them.
        const outcome = await this.bridge.invoke(force ? 'force_kill_port' : 'kill_port', {
          pid,
          port: entry.port,
        });
        // An older core answered nothing once it had sent the signal.
        const ended = outcome?.ended ?? true;
        this.record(entry, force, timestamp, ended);
        if (ended) {
          const others = (outcome?.signalled ?? 1) - 1;
          const tree =
            others > 0 ? ` with ${others} process${others === 1 ? '' : 'es'} it started` : '';
          this.notifications.success(
            'Process Killed',
            `${entry.process_name} (PID ${pid}) on port ${entry.port}${tree}`,
          );
        } else {
          this.reportSurvivors(entry, force, outcome!);
        }
        this.scanSoon();
      } catch (e) {
        this.record(entry, force, timestamp, false);
        this.notifications.error('Kill Failed', errorText(e), 5000);
      } finally {
        this.killingPids.update((pids) => {
          const next = new Set(pids);
          next.delete(pid);
          return next;
        });
      }
    });
  }

  /**
   * What a kill left running: a listener that ignored the terminate signal is offered the kill signal;
   * anything else is said as it is.
   */
  private reportSurvivors(entry: PortEntry, force: boolean, outcome: KillOutcome): void {
    const listener = outcome.still_running.find((p) => p.listener);
    const others = outcome.still_running.filter((p) => !p.listener);
    const started = others.length
      ? ` ${others.length === 1 ? 'A process' : `${others.length} processes`} it started ${
          others.length === 1 ? 'is' : 'are'
        } still running too: ${others.map((p) => `${p.process_name} (PID ${p.pid})`).join(', ')}.`
      : '';
    if (listener && !force) {
      const state = listener.listening ? `still listening on :${entry.port}` : 'still running';
      this.confirmations.askDestructive({
        key: CONFIRM_KEY,
        header: 'Still Running',
        message: `${listener.process_name} (PID ${listener.pid}) is ${state} — Force Kill?${started}`,
        acceptLabel: 'Force Kill',
        accept: () => this.killProcess(entry, true),
      });
      return;
    }
    const detail = listener
      ? `${listener.process_name} (PID ${listener.pid}) is still running after the kill signal.${started}`
      : `${entry.process_name} (PID ${entry.pid}) ended.${started}`;
    this.notifications.warn('Still Running', detail.trim(), 8000);
  }

  // One request after the other: the core runs each kill with a full port scan, and the window waits
  // for it, so sending them together gains nothing.
  private killAllDevPorts(targets: PortEntry[]): void {
    this.pendingTasks.run(async () => {
      let killed = 0;
      for (const entry of targets) {
        const timestamp = new Date().toISOString();
        try {
          const outcome = await this.bridge.invoke('kill_port', {
            pid: entry.pid,
            port: entry.port,
          });
          const ended = outcome?.ended ?? true;
          this.record(entry, false, timestamp, ended);
          if (ended) killed++;
        } catch {
          this.record(entry, false, timestamp, false);
        }
      }
      this.notifications.show(
        killed === targets.length ? 'success' : 'warn',
        'Kill All Dev Ports',
        `${killed}/${targets.length} processes killed`,
      );
      this.scanSoon();
    });
  }

  private record(entry: PortEntry, force: boolean, timestamp: string, success: boolean): void {
    const history = withKillEntry(this.history(), {
      action: force ? 'force_kill' : 'kill',
      port: entry.port,
      pid: entry.pid,
      process_name: entry.process_name,
      timestamp,
      success,
    });
    this.history.set(history);
    writeKillHistory(history);
  }

  private scanSoon(): void {
    // A kill answered after the user left the view needs no rescan.
    if (this.destroyed) return;
    const id = setTimeout(() => {
      this.rescanTimers.delete(id);
      this.scanPorts();
    }, RESCAN_DELAY_MS);
    this.rescanTimers.add(id);
  }

  private stopAutoRefresh(): void {
    if (this.refreshTimer !== undefined) clearInterval(this.refreshTimer);
    this.refreshTimer = undefined;
  }
}

/** Gives each row its id suffix: the pid alone on the first row of a process, pid and port after. */
function withIdSuffixes(rows: PortRow[]): PortRow[] {
  const seen = new Set<number>();
  return rows.map((row) => {
    const { pid, port } = row.entry;
    const idSuffix = seen.has(pid) ? `${pid}-${port}` : String(pid);
    seen.add(pid);
    return row.idSuffix === idSuffix ? row : { ...row, idSuffix };
  });
}

/** The first entry of each process, in order. */
function onePerProcess(entries: PortEntry[]): PortEntry[] {
  const seen = new Set<number>();
  return entries.filter((entry) => !seen.has(entry.pid) && seen.add(entry.pid));
}

/**
 * Who the entry's process works for, as the row shows it: folder, service, container, connections. The
 * user it runs as shows on the Dev Ports tab, and the search finds it on both.
 */
function ownerParts(entry: PortEntry, home: string | undefined): OwnerPart[] {
  const parts: OwnerPart[] = [];
  if (entry.cwd) {
    parts.push({
      kind: 'folder',
      icon: 'pi pi-folder',
      text: shortFolder(entry.cwd, home),
      tooltip: entry.cwd,
    });
  }
  if (entry.service) {
    const manager = entry.service_manager === 'user' ? 'user service' : 'service';
    parts.push({
      kind: 'service',
      icon: 'pi pi-cog',
      text: `${manager} ${entry.service}`,
      tooltip: `Run by the ${entry.service_manager === 'user' ? "user's" : "system's"} service manager: ${serviceStopCommand(entry)}`,
    });
  }
  if (entry.container) {
    parts.push({
      kind: 'container',
      icon: 'pi pi-box',
      text: `container ${shortContainerId(entry.container)}`,
      tooltip: `Container ${entry.container}`,
    });
  }
  if (entry.connections !== undefined) {
    const n = entry.connections;
    parts.push({
      kind: 'connections',
      icon: 'pi pi-arrows-h',
      text: `${n} connection${n === 1 ? '' : 's'}`,
      tooltip:
        n === 0
          ? 'Nothing is connected to it now'
          : `${n} established connection${n === 1 ? '' : 's'}`,
    });
  }
  return parts;
}

function lower(text: string | null | undefined): string {
  return (text ?? '').toLowerCase();
}

/** The moment as local date and time; a stored text that is not a date is shown as it is. */
function localDateTime(timestamp: string): string {
  const date = new Date(timestamp);
  return Number.isNaN(date.getTime()) ? String(timestamp) : date.toLocaleString();
}
