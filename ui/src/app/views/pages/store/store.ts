// The store: the tool catalogue as cards with search and category tabs, where tools are installed into
// the sidebar, opened and uninstalled. Each card shows the tool's rating and install count.
import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { NgIcon, provideIcons } from '@ng-icons/core';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { IconField } from 'primeng/iconfield';
import { InputIcon } from 'primeng/inputicon';
import { InputText } from 'primeng/inputtext';
import { Tooltip } from 'primeng/tooltip';

import { Notifications } from '../../../core/notifications';
import { ToolCatalogEntry, toolCategories } from '../../../core/tool-catalog';
import { TOOL_ICONS } from '../../../core/tool-icons';
import { ToolStats, ToolStatsRecord } from '../../../core/tool-stats';
import { ToolStatus, ToolStoreService } from '../../../core/tool-store';
import { NEUTRAL_TILE, TILE_COLORS } from './tile-colors';

/** A card of the grid: the catalogue entry with its installation status and statistics. */
export type StoreCard = ToolCatalogEntry & { status: ToolStatus; stats: ToolStatsRecord };

const CATEGORY_LABELS: Readonly<Record<string, string>> = {
  all: 'All',
  media: 'Media',
  generators: 'Generators',
  documents: 'Documents',
  productivity: 'Productivity',
  files: 'Files',
  utilities: 'Utilities',
};

@Component({
  selector: 'app-store',
  imports: [
    NgIcon,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    IconField,
    InputIcon,
    InputText,
    Tooltip,
  ],
  providers: [provideIcons(TOOL_ICONS)],
  templateUrl: './store.html',
  styleUrl: './store.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class Store {
  private readonly store = inject(ToolStoreService);
  private readonly router = inject(Router);
  private readonly notifications = inject(Notifications);
  protected readonly stats = inject(ToolStats);

  protected readonly searchQuery = signal('');
  protected readonly selectedCategory = signal('all');
  protected readonly categories = toolCategories();

  /** The cards shown: a search looks through the whole catalogue, whatever tab is selected. */
  protected readonly allTools = computed<StoreCard[]>(() => {
    const query = this.searchQuery();
    const tools = query
      ? this.store.searchTools(query)
      : this.store.filterByCategory(this.selectedCategory());
    return tools.map((tool) => ({
      ...tool,
      status: this.store.getStatus(tool.id),
      stats: this.stats.getStats(tool.id),
    }));
  });
  protected readonly installedCount = computed(() => this.store.installedStoreTools().length);
  protected readonly totalTools = computed(() => this.allTools().length);

  protected onSearch(event: Event): void {
    this.searchQuery.set((event.target as HTMLInputElement).value);
  }

  protected selectCategory(category: string): void {
    this.selectedCategory.set(category);
    this.searchQuery.set('');
  }

  protected getCategoryLabel(category: string): string {
    return CATEGORY_LABELS[category] ?? category;
  }

  protected getIconBg(id: string): string {
    return TILE_COLORS[id] ?? NEUTRAL_TILE;
  }

  protected async onInstall(tool: ToolCatalogEntry): Promise<void> {
    // A second click that arrives before the card has turned must not count a second install.
    if (this.store.getStatus(tool.id) !== 'not-installed') return;
    this.store.install(tool.id);
    await this.stats.recordInstall(tool.id);
    this.notifications.success('Installed', `${tool.name} has been installed`);
  }

  protected async onUninstall(tool: ToolCatalogEntry): Promise<void> {
    if (this.store.getStatus(tool.id) === 'not-installed') return;
    this.store.uninstall(tool.id);
    await this.stats.recordUninstall(tool.id);
    this.notifications.info('Uninstalled', `${tool.name} has been removed`);
  }

  protected onOpenTool(tool: ToolCatalogEntry): void {
    void this.router.navigateByUrl(tool.routePath);
  }

  /** A click on the card itself opens an installed tool; on any other card it does nothing. */
  protected onCardClick(card: StoreCard): void {
    if (card.status !== 'not-installed') this.onOpenTool(card);
  }
}
