// The sidebar: brand, navigation with the installed tools, the maker's card and the settings link.
import { Component, computed, inject } from '@angular/core';
import { toSignal } from '@angular/core/rxjs-interop';
import { NavigationEnd, Router, RouterLink, RouterLinkActive } from '@angular/router';
import { Tooltip } from 'primeng/tooltip';
import { filter, map } from 'rxjs';

import { environment } from '../../../environments/environment';
import { PaletteRequests } from '../../core/palette-requests';
import { allTools } from '../../core/tool-catalog';
import { ToolStoreService } from '../../core/tool-store';

@Component({
  selector: 'app-sidebar',
  imports: [RouterLink, RouterLinkActive, Tooltip],
  templateUrl: './sidebar.html',
  styleUrl: './sidebar.css',
})
export class Sidebar {
  private readonly router = inject(Router);

  protected readonly installedTools = inject(ToolStoreService).installedStoreTools;
  protected readonly palette = inject(PaletteRequests);
  protected readonly makerSiteUrl = environment.makerSiteUrl;

  private readonly path = toSignal(
    this.router.events.pipe(
      filter((event) => event instanceof NavigationEnd),
      map(() => pathOf(this.router.url)),
    ),
    { initialValue: pathOf(this.router.url) },
  );

  /**
   * "Store" is marked on the store, and on a tool's page while that tool is not installed: every tool
   * can be opened by its address, and the store is where such a tool lives until it is installed.
   */
  protected readonly storeMarked = computed(() => {
    const path = this.path();
    if (path === '/store') return true;
    const tool = allTools().find((t) => t.routePath === path);
    return tool !== undefined && !this.installedTools().some((t) => t.id === tool.id);
  });
}

function pathOf(url: string): string {
  return url.split(/[?#]/, 1)[0];
}
