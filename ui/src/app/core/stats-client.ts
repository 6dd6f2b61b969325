// The usage-statistics service's REST interface: read every tool's statistics, move one install count.
// Loaded on the store's first visit. A request is sent once: nothing here retries, so an increment the
// service may already have applied is never counted twice.
import { StatsConfig } from './bridge';
import { StatsBackend, StatsDocument } from './tool-stats';

/** The service's collection: one object per tool, named by the tool id. */
export const STATS_CLASS = 'pellora_tool_stats';
/** A request that has not been answered by then is given up (and not repeated). */
const REQUEST_TIMEOUT_MS = 10_000;

export class StatsClient implements StatsBackend {
  private readonly base: string;

  constructor(private readonly config: StatsConfig) {
    this.base = config.serverUrl.replace(/\/+$/, '');
  }

  async readAll(): Promise<StatsDocument[]> {
    // The catalogue holds ten tools; one page covers them.
    const answer = await this.request('GET', `/classes/${STATS_CLASS}?limit=1000`);
    const results = (answer as { results?: unknown }).results;
    if (!Array.isArray(results)) throw new Error('The statistics service sent no list of results');
    return results.filter((r): r is StatsDocument => typeof r === 'object' && r !== null);
  }

  async increment(toolId: string, amount: 1 | -1): Promise<void> {
    await this.request('PUT', `/classes/${STATS_CLASS}/${encodeURIComponent(toolId)}`, {
      installCount: { __op: 'Increment', amount },
    });
  }

  private async request(method: string, path: string, body?: object): Promise<unknown> {
    const response = await fetch(this.base + path, {
      method,
      headers: {
        'X-Parse-Application-Id': this.config.appId,
        ...(body ? { 'Content-Type': 'application/json' } : {}),
      },
      body: body ? JSON.stringify(body) : undefined,
      cache: 'no-store',
      credentials: 'omit',
      signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS),
    });
    const answer: unknown = await response.json().catch(() => null);
    if (!response.ok) {
      const text = (answer as { error?: unknown } | null)?.error;
      throw new Error(
        typeof text === 'string' ? text : `The statistics service answered ${response.status}`,
      );
    }
    return answer;
  }
}
