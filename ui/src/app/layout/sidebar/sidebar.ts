// The sidebar: brand, navigation with the installed tools, the maker's card and the settings link.
import { Component, inject } from '@angular/core';
import { RouterLink, RouterLinkActive } from '@angular/router';
import { Tooltip } from 'primeng/tooltip';

import { environment } from '../../../environments/environment';
import { ToolStoreService } from '../../core/tool-store';

@Component({
  selector: 'app-sidebar',
  imports: [RouterLink, RouterLinkActive, Tooltip],
  templateUrl: './sidebar.html',
  styleUrl: './sidebar.css',
})
export class Sidebar {
  protected readonly installedTools = inject(ToolStoreService).installedStoreTools;
  protected readonly makerSiteUrl = environment.makerSiteUrl;
}
