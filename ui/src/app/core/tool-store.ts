// Which tools the user has installed from the store. Installing only records the tool: its view is part of
// the interface either way, and the sidebar shows a link to every installed tool.
import { Injectable, computed, signal } from '@angular/core';

import { loadJson, saveJson } from './storage';
import { ToolCatalogEntry, allTools, toolById } from './tool-catalog';

/** Local-storage key of the installed list, stored as `{version: 1, tools: [...]}`. */
export const INSTALLED_TOOLS_STORAGE_KEY = 'pellora-installed-tools';
const STORED_VERSION = 1;

export interface InstalledTool {
  id: string;
  /** Position in the sidebar, ascending; gaps left by uninstalls are kept. */
  order: number;
  /** ISO-8601 UTC with milliseconds. */
  installedAt: string;
  source: 'store';
  /** The catalogue version at the time of installation. */
  version: string;
}

/** An installed tool joined with its catalogue entry. */
export type InstalledStoreTool = ToolCatalogEntry & { installedAt: string; order: number };

export type ToolStatus = 'not-installed' | 'installed' | 'update-available';

@Injectable({ providedIn: 'root' })
export class ToolStoreService {
  private readonly tools = signal<InstalledTool[]>(readInstalled());

  /** The installed entries as stored, in installation order. */
  readonly installedTools = this.tools.asReadonly();

  /** The installed store tools that the catalogue knows, in sidebar order. */
  readonly installedStoreTools = computed<InstalledStoreTool[]>(() =>
    this.tools()
      .filter((entry) => entry.source === 'store')
      .sort((a, b) => a.order - b.order)
      .flatMap((entry) => {
        const tool = toolById(entry.id);
        return tool ? [{ ...tool, installedAt: entry.installedAt, order: entry.order }] : [];
      }),
  );

  getStatus(id: string): ToolStatus {
    const entry = this.tools().find((e) => e.id === id);
    if (!entry) return 'not-installed';
    const tool = toolById(id);
    return tool && tool.version !== entry.version ? 'update-available' : 'installed';
  }

  /** Records a catalogue tool as installed at the end of the sidebar; does nothing if it already is. */
  install(id: string): void {
    const tool = toolById(id);
    if (!tool || this.tools().some((e) => e.id === id)) return;
    const last = Math.max(0, ...this.tools().map((e) => (Number.isFinite(e.order) ? e.order : 0)));
    this.save([
      ...this.tools(),
      {
        id,
        order: last + 1,
        installedAt: new Date().toISOString(),
        source: 'store',
        version: tool.version,
      },
    ]);
  }

  /** Removes every entry with this id; the other tools keep their order numbers. */
  uninstall(id: string): void {
    this.save(this.tools().filter((e) => e.id !== id));
  }

  /** "all" gives the whole catalogue; a category gives its tools in catalogue order. */
  filterByCategory(category: string): ToolCatalogEntry[] {
    return allTools().filter((tool) => category === 'all' || tool.category === category);
  }

  /** Catalogue tools whose name, description or a sub-tool's name contains the query, ignoring case. */
  searchTools(query: string): ToolCatalogEntry[] {
    const q = query.toLowerCase().trim();
    if (!q) return [...allTools()];
    const has = (text: string) => text.toLowerCase().includes(q);
    return allTools().filter(
      (tool) => has(tool.name) || has(tool.description) || tool.subTools.some((s) => has(s.name)),
    );
  }

  private save(tools: InstalledTool[]): void {
    this.tools.set(tools);
    // A failed write is ignored by saveJson: the change still holds for this run.
    saveJson(INSTALLED_TOOLS_STORAGE_KEY, { version: STORED_VERSION, tools });
  }
}

/** The stored list, or an empty one when it is missing, unreadable or written in another format. */
function readInstalled(): InstalledTool[] {
  const stored = loadJson<unknown>(INSTALLED_TOOLS_STORAGE_KEY, null);
  if (typeof stored !== 'object' || stored === null) return [];
  const { version, tools } = stored as { version?: unknown; tools?: unknown };
  if (version !== STORED_VERSION || !Array.isArray(tools)) return [];
  // Only records can be tools; anything else in the list would break every reader.
  return tools.filter((t): t is InstalledTool => typeof t === 'object' && t !== null);
}
