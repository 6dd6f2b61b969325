// The root component: the shared toast area and confirm dialog, the sidebar and the current view.
import { DOCUMENT } from '@angular/common';
import { Component, DestroyRef, inject } from '@angular/core';
import { RouterOutlet } from '@angular/router';
import { ConfirmDialog } from 'primeng/confirmdialog';
import { Toast } from 'primeng/toast';

import { Bridge, errorText } from './core/bridge';
import { BrowserService } from './core/browsers';
import { ROOT_CONFIRM_KEY } from './core/confirmations';
import { FocusReturn } from './core/focus-return';
import { Notifications, ToastAction } from './core/notifications';
import { ProfileService } from './core/profiles';
import { ThemeService } from './core/theme';
import { LinkPicker } from './layout/link-picker/link-picker';
import { Sidebar } from './layout/sidebar/sidebar';
import { ClipboardRecorder } from './views/pages/tools/clipboard/clipboard-history/clipboard-recorder';
import { PortWatch } from './views/pages/tools/port/port-manager/port-watch';

// The kit's own toast icons, by severity, as its default message shows them.
const TOAST_ICONS: Record<string, string> = {
  success: 'pi-check',
  info: 'pi-info-circle',
  warn: 'pi-exclamation-triangle',
  error: 'pi-times-circle',
};

@Component({
  selector: 'app-root',
  imports: [RouterOutlet, Toast, ConfirmDialog, Sidebar, LinkPicker],
  template: `
    <!-- Bottom right: the views keep their buttons in the top right, and a toast must hide none. -->
    <p-toast position="bottom-right">
      <ng-template #message let-message>
        <span
          [class]="'p-toast-message-icon pi ' + toastIcon(message.severity)"
          aria-hidden="true"
        ></span>
        <div class="p-toast-message-text min-w-0">
          <div class="p-toast-summary [overflow-wrap:anywhere]">{{ message.summary }}</div>
          <div class="p-toast-detail [overflow-wrap:anywhere] whitespace-pre-line">
            {{ message.detail }}
          </div>
          @if (message.data?.action; as action) {
            <button
              type="button"
              class="toast-action mt-1.5 cursor-pointer border-0 bg-transparent p-0 text-sm font-semibold text-inherit underline underline-offset-2"
              (click)="runToastAction(action)"
            >
              {{ action.label }}
            </button>
          }
        </div>
      </ng-template>
    </p-toast>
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
  private readonly bridge = inject(Bridge);

  protected readonly confirmKey = ROOT_CONFIRM_KEY;

  constructor() {
    const bridge = this.bridge;
    // The shell opens web links in the system's browser and tells the page when it could not.
    const stopOpen = bridge.on('open-failed', (detail) => this.onOpenFailed(detail));
    // Files the tools hand over are saved by the shell; it tells the page when a save failed.
    const stopDownload = bridge.on('download-failed', (detail) => this.onDownloadFailed(detail));
    const stopSaved = bridge.on('download-saved', (detail) => this.onDownloadSaved(detail));
    // A dialog that closes hands the focus back to the control that opened it.
    const stopFocusReturn = inject(FocusReturn).start();
    inject(DestroyRef).onDestroy(() => {
      stopOpen();
      stopDownload();
      stopSaved();
      stopFocusReturn();
    });
    // Every copy made while Pellora runs goes into the clipboard history.
    inject(ClipboardRecorder).start();
    // Starred ports are watched for the whole run, whichever view is shown.
    inject(PortWatch).start();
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

  protected toastIcon(severity: string | undefined): string {
    return TOAST_ICONS[severity ?? ''] ?? TOAST_ICONS['info'];
  }

  protected runToastAction(action: ToastAction): void {
    action.run();
  }

  /** A file the shell saved: its name, where it went, and a way to its folder. */
  private onDownloadSaved(detail: unknown): void {
    const { path, name } = (detail ?? {}) as { path?: unknown; name?: unknown };
    if (typeof path !== 'string' || path === '') return;
    const shown = typeof name === 'string' && name !== '' ? name : path.split('/').pop()!;
    const folder = path.slice(0, path.length - shown.length).replace(/\/$/, '') || '/';
    this.notifications.success(`Saved ${shown}`, `In ${folder}`, 6000, {
      label: 'Show in folder',
      run: () =>
        void this.bridge
          .showInFolder(path)
          .catch((e) => this.notifications.error('Could Not Show Folder', errorText(e))),
    });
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
