import { TestBed } from '@angular/core/testing';
import { Router } from '@angular/router';
import { MessageService, ToastMessageOptions } from 'primeng/api';

import { environment } from '../environments/environment';
import { FakeBridge, provideFakeBridge } from '../testing/fake-bridge';
import { App } from './app';
import { appConfig } from './app.config';
import { BRIDGE } from './core/bridge';
import { Confirmations } from './core/confirmations';
import { Notifications } from './core/notifications';

async function startApp(url: string, bridge: FakeBridge | null = new FakeBridge()) {
  TestBed.configureTestingModule({
    providers: [
      ...appConfig.providers,
      bridge ? provideFakeBridge(bridge) : { provide: BRIDGE, useValue: null },
    ],
  });
  const fixture = TestBed.createComponent(App);
  const router = TestBed.inject(Router);
  const page = fixture.nativeElement as HTMLElement;
  const visit = async (to: string) => {
    await router.navigateByUrl(to);
    await fixture.whenStable();
  };
  await visit(url);
  return { fixture, router, page, visit };
}

const activeLinks = (page: HTMLElement) =>
  Array.from(page.querySelectorAll('app-sidebar a.nav-active')).map((a) => a.id);

describe('App shell', () => {
  it.each([
    ['/', 'app-home', 'Profiles'],
    ['/tools/text', 'app-text-tools', 'Text Tools'],
    ['/tools/qr', 'app-qr-tools', 'QR Code'],
    ['/tools/password', 'app-password-gen', 'Password Generator'],
    ['/tools/notes', 'app-quick-notes', 'Quick Notes'],
    ['/tools/color', 'app-color-picker', 'Color Picker'],
    ['/tools/image', 'app-image-tools', 'Image Tools'],
    ['/tools/rename', 'app-batch-rename', 'Batch Rename'],
    ['/tools/clipboard', 'app-clipboard-history', 'Clipboard History'],
    ['/tools/pdf', 'app-pdf-tools', 'PDF Tools'],
    ['/tools/port', 'app-port-manager', 'Port Manager'],
    ['/store', 'app-store', 'Store'],
    ['/settings', 'app-settings', 'Settings'],
  ])('shows %s as <%s> in the content area', async (url, element, heading) => {
    const { page } = await startApp(url);
    const view = page.querySelector(`main > ${element}`);
    expect(view).not.toBeNull();
    expect(view?.querySelector('h1')?.textContent?.trim()).toBe(heading);
  });

  it('lands on the Profiles view for a path no route matches', async () => {
    const { page, router } = await startApp('/nowhere');
    expect(router.url).toBe('/');
    expect(page.querySelector('main > app-home')).not.toBeNull();
    expect(activeLinks(page)).toEqual(['nav-profiles']);
  });

  it('marks "Profiles" active on "/" only, and the link of the current view elsewhere', async () => {
    const { page, visit } = await startApp('/');
    expect(activeLinks(page)).toEqual(['nav-profiles']);

    await visit('/store');
    expect(activeLinks(page)).toEqual(['nav-store']);

    await visit('/settings');
    expect(activeLinks(page)).toEqual(['nav-settings']);

    // A tool that is not installed has no link of its own: it lives in the store.
    await visit('/tools/port');
    expect(activeLinks(page)).toEqual(['nav-store']);
  });

  it('shows the sidebar links in order with their targets', async () => {
    const { page } = await startApp('/');
    const links = Array.from(page.querySelectorAll<HTMLAnchorElement>('app-sidebar a[id^="nav-"]'));
    expect(links.map((a) => [a.id, a.textContent?.trim(), a.getAttribute('href')])).toEqual([
      ['nav-profiles', 'Profiles', '/'],
      ['nav-store', 'Store', '/store'],
      ['nav-settings', 'Settings', '/settings'],
    ]);
    expect(page.querySelector('app-sidebar')?.textContent).toContain('Pellora');
  });

  describe('promotional card', () => {
    it("links to the maker's site in a new window, which the shell opens in the system browser", async () => {
      const { page } = await startApp('/', new FakeBridge());
      const card = page.querySelector<HTMLAnchorElement>('#sidebar-corvana-cta')!;

      expect(card.getAttribute('href')).toBe(environment.makerSiteUrl);
      expect(card.target).toBe('_blank');
      expect(card.rel).toBe('noopener');
      expect(card.textContent).toContain('Anti-detect browser for professionals');
    });

    it('shows an error toast when the shell reports that a link could not be opened', async () => {
      const bridge = new FakeBridge();
      const { fixture } = await startApp('/', bridge);
      const toasts: ToastMessageOptions[] = [];
      TestBed.inject(MessageService).messageObserver.subscribe((m) =>
        toasts.push(m as ToastMessageOptions),
      );

      bridge.emit('open-failed', 'No application is registered for https');
      await fixture.whenStable();

      expect(toasts).toEqual([
        {
          severity: 'error',
          summary: 'Could Not Open Link',
          detail: 'No application is registered for https',
          life: 3000,
        },
      ]);
    });
  });

  it('shows the reason when the shell could not save a downloaded file', async () => {
    const bridge = new FakeBridge();
    const { fixture } = await startApp('/', bridge);
    const toasts: ToastMessageOptions[] = [];
    TestBed.inject(MessageService).messageObserver.subscribe((m) =>
      toasts.push(m as ToastMessageOptions),
    );

    const reason = 'Could not save /media/usb/merged.pdf: No space left on device';
    bridge.emit('download-failed', reason);
    await fixture.whenStable();

    expect(toasts).toEqual([
      { severity: 'error', summary: 'Could Not Save File', detail: reason, life: 6000 },
    ]);
  });

  it('says where a file was saved, and shows its folder on request', async () => {
    const bridge = new FakeBridge();
    bridge.reply('shell.show_in_folder', { result: null });
    const { fixture, page } = await startApp('/', bridge);

    bridge.emit('download-saved', {
      path: '/home/ann/Downloads/My_notes.pdf',
      name: 'My_notes.pdf',
    });
    await fixture.whenStable();
    const toast = Array.from(page.querySelectorAll<HTMLElement>('p-toast .p-toast-message')).find(
      (t) => t.textContent?.includes('Saved'),
    )!;
    expect(toast.querySelector('.p-toast-summary')?.textContent?.trim()).toBe('Saved My_notes.pdf');
    expect(toast.querySelector('.p-toast-detail')?.textContent?.trim()).toBe(
      'In /home/ann/Downloads',
    );

    const show = toast.querySelector<HTMLButtonElement>('button.toast-action')!;
    expect(show.textContent?.trim()).toBe('Show in folder');
    show.click();
    await fixture.whenStable();
    expect(bridge.argsOf('shell.show_in_folder')).toEqual([
      { path: '/home/ann/Downloads/My_notes.pdf' },
    ]);
  });

  describe('shared notifications and confirmations', () => {
    it('shows a notification in the root toast area, for 3000 ms unless told otherwise', async () => {
      const { fixture, page } = await startApp('/');
      const toasts: ToastMessageOptions[] = [];
      TestBed.inject(MessageService).messageObserver.subscribe((m) =>
        toasts.push(m as ToastMessageOptions),
      );

      TestBed.inject(Notifications).error(
        'Scan Failed',
        'Failed to run lsof: No such file or directory',
      );
      TestBed.inject(Notifications).warn('Cannot Delete', 'A browser runs on it', 6000);
      await fixture.whenStable();

      expect(toasts).toEqual([
        {
          severity: 'error',
          summary: 'Scan Failed',
          detail: 'Failed to run lsof: No such file or directory',
          life: 3000,
        },
        { severity: 'warn', summary: 'Cannot Delete', detail: 'A browser runs on it', life: 6000 },
      ]);
      const toast = page.querySelector('p-toast');
      expect(toast?.textContent).toContain('Scan Failed');
      expect(toast?.textContent).toContain('Failed to run lsof: No such file or directory');
    });

    it('asks in the "confirmDialog" dialog and runs the action only on accept', async () => {
      const { fixture } = await startApp('/');
      const confirmations = TestBed.inject(Confirmations);
      const accept = vi.fn();
      const ask = async () => {
        confirmations.askDestructive({
          header: 'Delete Profiles',
          message: 'Delete 2 profiles from disk?',
          acceptLabel: 'Delete',
          accept,
        });
        await fixture.whenStable();
        const dialog = document.querySelector<HTMLElement>('.p-confirmdialog[role="alertdialog"]')!;
        expect(dialog.textContent).toContain('Delete Profiles');
        expect(dialog.textContent).toContain('Delete 2 profiles from disk?');
        return (label: string) =>
          Array.from(dialog.querySelectorAll<HTMLButtonElement>('button'))
            .find((b) => b.textContent?.trim() === label)!
            .click();
      };

      (await ask())('Cancel');
      await fixture.whenStable();
      expect(accept).not.toHaveBeenCalled();

      (await ask())('Delete');
      await fixture.whenStable();
      expect(accept).toHaveBeenCalledTimes(1);
    });
  });
});
