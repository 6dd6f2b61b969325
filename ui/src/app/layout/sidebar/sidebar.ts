// The sidebar: brand, navigation, the maker's card and the settings link.
import { Component } from '@angular/core';
import { RouterLink, RouterLinkActive } from '@angular/router';

import { environment } from '../../../environments/environment';
import { ExternalLink } from '../../core/external-link';

@Component({
  selector: 'app-sidebar',
  imports: [RouterLink, RouterLinkActive, ExternalLink],
  templateUrl: './sidebar.html',
  styleUrl: './sidebar.css',
})
export class Sidebar {
  protected readonly makerSiteUrl = environment.makerSiteUrl;
}
