// Install counts and ratings of the tools, kept by the usage-statistics service and shared by every user.
// They are read once per run, on the store's first visit; each install or uninstall made here moves the
// tool's count by one. Without a service (none configured, offline, refused) every tool shows zeros and
// nothing is reported to the user.
import { Injectable, InjectionToken, inject, signal } from '@angular/core';

import { Bridge } from './bridge';
import { logDevError } from './dev-log';

/** One tool's statistics as the store shows them. */
export interface ToolStatsRecord {
  toolId: string;
  installCount: number;
  favoriteCount: number;
  ratingAvg: number;
  ratingCount: number;
  reviews: unknown[];
}

/** A stored object: named by the tool id; any field may be missing. */
export interface StatsDocument {
  objectId: string;
  [field: string]: unknown;
}

/** What the store needs of the service. */
export interface StatsBackend {
  readAll(): Promise<StatsDocument[]>;
  /** Moves the tool's install count by `amount`, atomically on the service. */
  increment(toolId: string, amount: 1 | -1): Promise<void>;
}

export const NO_STATS_SERVICE = 'No usage-statistics service is configured for this build';

/**
 * Connects to the service once per run. The default asks the shell for the build's settings and loads
 * the REST client; tests put their own backend in its place.
 */
export const STATS_CONNECTION = new InjectionToken<() => Promise<StatsBackend>>(
  'STATS_CONNECTION',
  {
    providedIn: 'root',
    factory: () => {
      const bridge = inject(Bridge);
      return async () => {
        const config = await bridge.statsConfig();
        if (!config?.serverUrl) throw new Error(NO_STATS_SERVICE);
        const { StatsClient } = await import('./stats-client');
        return new StatsClient(config);
      };
    },
  },
);

@Injectable({ providedIn: 'root' })
export class ToolStats {
  private readonly connect = inject(STATS_CONNECTION);
  private readonly records = signal<ReadonlyMap<string, ToolStatsRecord>>(new Map());
  // One attempt per run: a failed connection fails every later call the same way.
  private backend?: Promise<StatsBackend>;

  /** Settles when the first read has finished, whether it succeeded or not. */
  readonly loaded = this.loadAllStats();

  /** Reads every tool's statistics and replaces the ones held; on failure they stay as they are. */
  async loadAllStats(): Promise<void> {
    try {
      const documents = await (await this.client()).readAll();
      this.records.set(new Map(documents.map((d) => [d.objectId, toRecord(d.objectId, d)])));
    } catch (e) {
      logDevError('ToolStats.loadAllStats', e);
    }
  }

  /** The tool's statistics, or zeros when the service has none for it. */
  getStats(id: string): ToolStatsRecord {
    return this.records().get(id) ?? toRecord(id, {});
  }

  /** Adds one install on the service; the count shown follows only when the service took it. */
  recordInstall(id: string): Promise<void> {
    return this.change(id, 1, 'ToolStats.recordInstall');
  }

  /** Takes one install away on the service; the count shown never goes below zero. */
  recordUninstall(id: string): Promise<void> {
    return this.change(id, -1, 'ToolStats.recordUninstall');
  }

  /** 999 → "999", 1234 → "1.2K", 2000000 → "2.0M". */
  formatCount(n: number): string {
    if (n >= 1_000_000) return `${(n / 1_000_000).toFixed(1)}M`;
    if (n >= 1000) return `${(n / 1000).toFixed(1)}K`;
    return String(n);
  }

  private client(): Promise<StatsBackend> {
    return (this.backend ??= this.connect());
  }

  private async change(id: string, amount: 1 | -1, tag: string): Promise<void> {
    try {
      await (await this.client()).increment(id, amount);
    } catch (e) {
      logDevError(tag, e);
      return;
    }
    const current = this.getStats(id);
    const records = new Map(this.records());
    records.set(id, { ...current, installCount: Math.max(0, current.installCount + amount) });
    this.records.set(records);
  }
}

function toRecord(toolId: string, fields: Record<string, unknown>): ToolStatsRecord {
  const count = (value: unknown) =>
    typeof value === 'number' && Number.isFinite(value) ? value : 0;
  return {
    toolId,
    installCount: count(fields['installCount']),
    favoriteCount: count(fields['favoriteCount']),
    ratingAvg: count(fields['ratingAvg']),
    ratingCount: count(fields['ratingCount']),
    reviews: Array.isArray(fields['reviews']) ? fields['reviews'] : [],
  };
}
