// The root component: the shared toast area and confirm dialog, the sidebar and the current view.
import { DOCUMENT } from '@angular/common';
import { Component, inject } from '@angular/core';
import { RouterOutlet } from '@angular/router';
import { ConfirmDialog } from 'primeng/confirmdialog';
import { Toast } from 'primeng/toast';

import { BrowserService } from './core/browsers';
import { ROOT_CONFIRM_KEY } from './core/confirmations';
import { Notifications } from './core/notifications';
import { ProfileService } from './core/profiles';
import { ThemeService } from './core/theme';
import { LinkPicker } from './layout/link-picker/link-picker';
import { Sidebar } from './layout/sidebar/sidebar';

@Component({
  selector: 'app-root',
  imports: [RouterOutlet, Toast, ConfirmDialog, Sidebar, LinkPicker],
  template: `
    <!-- Bottom right: the views keep their buttons in the top right, and a toast must hide none. -->
    <p-toast position="bottom-right" />
    <p-confirmdialog [key]="confirmKey" />
    <app-link-picker />
    <div class="flex h-full w-full overflow-hidden">
      <aside
        class="flex w-[220px] min-w-[220px] shrink-0 flex-col border-r border-surface-200 bg-surface-50 dark:border-r-0 dark:bg-zinc-950"
      >
        <app-sidebar class="flex min-h-0 flex-1 flex-col" />
      </aside>
      <main
        class="app-main flex min-w-0 flex-1 flex-col overflow-hidden bg-surface-ground p-[1.5rem]"
      >
        <router-outlet />
      </main>
    </div>
  `,
  host: {
    class: 'block h-full',
    // The shell opens web links in the system's browser and tells the page when it could not.
    '(window:pellora-open-failed)': 'onOpenFailed($event)',
    // Files the tools hand over are saved by the shell; it tells the page when a save failed.
    '(window:pellora-download-failed)': 'onDownloadFailed($event)',
  },
})
export class App {
  private readonly notifications = inject(Notifications);

  protected readonly confirmKey = ROOT_CONFIRM_KEY;

  constructor() {
    // Created here, before any view, so the theme class is on <html> before the first view shows.
    inject(ThemeService);
    // On the start page the core lists the profiles while the page is still being drawn; the Profiles
    // view then finds them loaded or on their way, and reports a failure itself when it asks again.
    if (inject(DOCUMENT).location.pathname === '/') {
      const ignore = () => undefined;
      inject(ProfileService).loadProfiles().catch(ignore);
      inject(BrowserService).loadAllSourceProfiles().catch(ignore);
    }
  }

  protected onDownloadFailed(event: Event): void {
    const detail = (event as CustomEvent<unknown>).detail;
    this.notifications.error(
      'Could Not Save File',
      typeof detail === 'string' ? detail : 'The file could not be saved',
      6000,
    );
  }

  protected onOpenFailed(event: Event): void {
    const detail = (event as CustomEvent<unknown>).detail;
    this.notifications.error(
      'Could Not Open Link',
      typeof detail === 'string' ? detail : 'The link could not be opened',
    );
  }
}
