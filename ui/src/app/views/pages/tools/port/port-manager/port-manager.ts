// The port manager: which local processes listen on which ports, which of them are development servers
// or held twice, and ending the process behind a port. Its messages and questions come from its own
// toast area and confirm dialog.
import {
  Component,
  DOCUMENT,
  DestroyRef,
  PendingTasks,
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
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { KillHistoryEntry, readKillHistory, withKillEntry, writeKillHistory } from './kill-history';
import { ListTooltip } from './list-tooltip';
import { PortEntry, devPortLabels, holderText, killBlockedReason } from './port-entry';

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
  /** Lower-cased texts the search looks in. */
  searchable: string[];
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
  providers: [MessageService, ConfirmationService],
  templateUrl: './port-manager.html',
})
export class PortManager {
  private readonly bridge = inject(Bridge);
  private readonly messages = inject(MessageService);
  private readonly confirmations = inject(ConfirmationService);
  private readonly document = inject(DOCUMENT);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly confirmKey = CONFIRM_KEY;
  protected readonly killButtons = KILL_BUTTONS;
  protected readonly activeTab = signal<PortTab>('active');
  protected readonly ports = signal<PortEntry[]>([]);
  protected readonly searchQuery = signal('');
  protected readonly autoRefresh = signal(false);
  protected readonly killingPids = signal<ReadonlySet<number>>(new Set());
  protected readonly history = signal<KillHistoryEntry[]>(readKillHistory());
  protected readonly lastScanTime = signal('');
  // Scans may overlap (refresh ticks, rescans after a kill); the view is busy while any one runs.
  private readonly scansRunning = signal(0);
  protected readonly loading = computed(() => this.scansRunning() > 0);

  private refreshTimer: ReturnType<typeof setInterval> | undefined;
  private readonly rescanTimers = new Set<ReturnType<typeof setTimeout>>();
  private destroyed = false;

  protected readonly rows = computed<PortRow[]>(() => {
    const ports = this.ports();
    const listeners = new Map<number, number>();
    for (const p of ports) listeners.set(p.port, (listeners.get(p.port) ?? 0) + 1);
    const rows = ports.map((entry) => {
      const label = devPortLabels.get(entry.port);
      const command = entry.command ?? '';
      const searchable = [String(entry.port), lower(entry.process_name), lower(command)];
      if (label) searchable.push(label.toLowerCase());
      return {
        entry,
        key: `${entry.pid}:${entry.port}`,
        idSuffix: '',
        label,
        blocked: killBlockedReason(entry),
        holder: holderText(entry),
        conflict: (listeners.get(entry.port) ?? 0) > 1,
        showCommand: command !== '' && command !== entry.process_name,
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

  protected readonly devRows = computed(() =>
    withIdSuffixes(this.rows().filter((row) => row.label !== undefined)),
  );
  protected readonly activeDevPorts = computed(() => this.devRows().map((row) => row.entry));
  /** The dev ports whose processes may be asked to end. */
  protected readonly killableDevPorts = computed(() =>
    this.devRows()
      .filter((row) => row.blocked === null)
      .map((row) => row.entry),
  );
  protected readonly totalPorts = computed(() => this.ports().length);
  protected readonly devPortCount = computed(() => this.devRows().length);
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
    { id: 'dev' as const, label: 'Dev Ports', icon: 'pi pi-code', count: this.devPortCount() },
    {
      id: 'history' as const,
      label: 'History',
      icon: 'pi pi-history',
      count: this.history().length,
    },
  ]);

  constructor() {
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
        this.toast('error', 'Scan Failed', errorText(e), 3000);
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
    const accept = force ? 'Force Kill' : 'Kill';
    this.confirmations.confirm({
      key: CONFIRM_KEY,
      header: force ? 'Force Kill Process' : 'Kill Process',
      message: `Kill "${entry.process_name}" (PID ${entry.pid}) on port ${entry.port}?`,
      icon: force ? 'pi pi-exclamation-triangle' : 'pi pi-info-circle',
      acceptLabel: accept,
      rejectLabel: 'Cancel',
      acceptButtonProps: { label: accept, severity: force ? 'danger' : 'warn' },
      rejectButtonProps: { label: 'Cancel', severity: 'secondary', outlined: true },
      accept: () => this.killProcess(entry, force),
    });
  }

  protected confirmKillAllDevPorts(): void {
    // The processes the user is asked about are the ones that are killed, even if a refresh lands
    // while the question is open. The question names every dev port; a process that holds several is
    // counted, and asked to end, once.
    const ports = this.killableDevPorts();
    if (ports.length === 0) return;
    const targets = onePerProcess(ports);
    const list = ports.map((p) => `:${p.port} (${p.process_name})`).join(', ');
    this.confirmations.confirm({
      key: CONFIRM_KEY,
      header: 'Kill All Dev Ports',
      message: `Kill ${targets.length} dev processes? ${list}`,
      icon: 'pi pi-exclamation-triangle',
      acceptLabel: 'Kill All',
      rejectLabel: 'Cancel',
      acceptButtonProps: { label: 'Kill All', severity: 'danger' },
      rejectButtonProps: { label: 'Cancel', severity: 'secondary', outlined: true },
      accept: () => this.killAllDevPorts(targets),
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
        // With the row's port the core signals only a process that still holds that port.
        await this.bridge.invoke(force ? 'force_kill_port' : 'kill_port', {
          pid,
          port: entry.port,
        });
        this.record(entry, force, timestamp, true);
        this.toast(
          'success',
          'Process Killed',
          `${entry.process_name} (PID ${pid}) on port ${entry.port}`,
          3000,
        );
        this.scanSoon();
      } catch (e) {
        this.record(entry, force, timestamp, false);
        this.toast('error', 'Kill Failed', errorText(e), 5000);
      } finally {
        this.killingPids.update((pids) => {
          const next = new Set(pids);
          next.delete(pid);
          return next;
        });
      }
    });
  }

  // One request after the other: the core runs each kill with a full port scan, and the window waits
  // for it, so sending them together gains nothing.
  private killAllDevPorts(targets: PortEntry[]): void {
    this.pendingTasks.run(async () => {
      let killed = 0;
      for (const entry of targets) {
        const timestamp = new Date().toISOString();
        try {
          await this.bridge.invoke('kill_port', { pid: entry.pid, port: entry.port });
          this.record(entry, false, timestamp, true);
          killed++;
        } catch {
          this.record(entry, false, timestamp, false);
        }
      }
      this.toast(
        killed === targets.length ? 'success' : 'warn',
        'Kill All Dev Ports',
        `${killed}/${targets.length} processes killed`,
        3000,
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

  private toast(
    severity: 'success' | 'warn' | 'error',
    summary: string,
    detail: string,
    life: number,
  ): void {
    this.messages.add({ severity, summary, detail, life });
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

function lower(text: string | null | undefined): string {
  return (text ?? '').toLowerCase();
}

/** The moment as local date and time; a stored text that is not a date is shown as it is. */
function localDateTime(timestamp: string): string {
  const date = new Date(timestamp);
  return Number.isNaN(date.getTime()) ? String(timestamp) : date.toLocaleString();
}
