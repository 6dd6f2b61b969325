// The root component: the shared toast area and confirm dialog, the sidebar and the current view.
import { DOCUMENT } from '@angular/common';
import { Component, DestroyRef, inject } from '@angular/core';
import { RouterOutlet } from '@angular/router';
import { ConfirmDialog } from 'primeng/confirmdialog';
import { Toast } from 'primeng/toast';

import { Bridge } from './core/bridge';
import { BrowserService } from './core/browsers';
import { ROOT_CONFIRM_KEY } from './core/confirmations';
import { Notifications } from './core/notifications';
import { ProfileService } from './core/profiles';
import { ThemeService } from './core/theme';
import { LinkPicker } from './layout/link-picker/link-picker';
import { Sidebar } from './layout/sidebar/sidebar';
import { ClipboardRecorder } from './views/pages/tools/clipboard/clipboard-history/clipboard-recorder';

@Component({
  selector: 'app-root',
  imports: [RouterOutlet, Toast, ConfirmDialog, Sidebar, LinkPicker],
  template: `
    <!-- Bottom right: the views keep their buttons in the top right, and a toast must hide none. -->
    <p-toast position="bottom-right" />
    <p-confirmdialog [key]="confirmKey" [style]="{ width: 'min(32rem, calc(100vw - 2rem))' }" />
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
  host: { class: 'block h-full' },
})
export class App {
  private readonly notifications = inject(Notifications);

  protected readonly confirmKey = ROOT_CONFIRM_KEY;

  constructor() {
    const bridge = inject(Bridge);
    // The shell opens web links in the system's browser and tells the page when it could not.
    const stopOpen = bridge.on('open-failed', (detail) => this.onOpenFailed(detail));
    // Files the tools hand over are saved by the shell; it tells the page when a save failed.
    const stopDownload = bridge.on('download-failed', (detail) => this.onDownloadFailed(detail));
    inject(DestroyRef).onDestroy(() => {
      stopOpen();
      stopDownload();
    });
    // Every copy made while Pellora runs goes into the clipboard history.
    inject(ClipboardRecorder).start();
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

  private onDownloadFailed(detail: unknown): void {
    this.notifications.error(
      'Could Not Save File',
      typeof detail === 'string' ? detail : 'The file could not be saved',
      6000,
    );
  }

  private onOpenFailed(detail: unknown): void {
    this.notifications.error(
      'Could Not Open Link',
      typeof detail === 'string' ? detail : 'The link could not be opened',
    );
  }
}
