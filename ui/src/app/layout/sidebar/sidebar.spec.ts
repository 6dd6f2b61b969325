import { TestBed } from '@angular/core/testing';
import { Router, provideRouter } from '@angular/router';

import { FakeBridge, provideFakeBridge } from '../../../testing/fake-bridge';
import { routes } from '../../app.routes';
import { INSTALLED_TOOLS_STORAGE_KEY, ToolStoreService } from '../../core/tool-store';
import { Sidebar } from './sidebar';

async function renderSidebar() {
  TestBed.configureTestingModule({
    providers: [provideRouter(routes), provideFakeBridge(new FakeBridge())],
  });
  const fixture = TestBed.createComponent(Sidebar);
  const page = fixture.nativeElement as HTMLElement;
  await fixture.whenStable();
  const toolLinks = () =>
    Array.from(page.querySelectorAll<HTMLAnchorElement>('a[id^="nav-tool-"]')).map((a) => [
      a.id,
      a.textContent?.trim(),
      a.getAttribute('href'),
    ]);
  return { fixture, page, toolLinks, tools: TestBed.inject(ToolStoreService) };
}

describe('Sidebar tool section', () => {
  it('is absent, divider included, while no tool is installed', async () => {
    const { page, toolLinks } = await renderSidebar();

    expect(toolLinks()).toEqual([]);
    expect(page.querySelector('nav hr')).toBeNull();
  });

  it('follows installs and uninstalls at once, in sidebar order', async () => {
    localStorage.setItem(
      INSTALLED_TOOLS_STORAGE_KEY,
      JSON.stringify({
        version: 1,
        tools: [
          { id: 'port-manager', order: 4, installedAt: '', source: 'store', version: '1.0.0' },
          { id: 'text-tools', order: 1, installedAt: '', source: 'store', version: '1.0.0' },
        ],
      }),
    );
    const { fixture, page, toolLinks, tools } = await renderSidebar();

    expect(page.querySelector('nav hr')?.classList).toContain('border-dashed');
    expect(toolLinks()).toEqual([
      ['nav-tool-text-tools', 'Text Tools', '/tools/text'],
      ['nav-tool-port-manager', 'Port Manager', '/tools/port'],
    ]);
    expect(page.querySelector('#nav-tool-port-manager .pi-server')).not.toBeNull();

    tools.install('qr-code');
    tools.uninstall('text-tools');
    await fixture.whenStable();
    expect(toolLinks().map(([id]) => id)).toEqual(['nav-tool-port-manager', 'nav-tool-qr-code']);

    tools.uninstall('port-manager');
    tools.uninstall('qr-code');
    await fixture.whenStable();
    expect(toolLinks()).toEqual([]);
    expect(page.querySelector('nav hr')).toBeNull();
  });

  it.each([
    { path: '/', installed: [], marked: ['nav-profiles'] },
    { path: '/store', installed: ['port-manager'], marked: ['nav-store'] },
    { path: '/settings', installed: [], marked: ['nav-settings'] },
    // A tool opened by its address lives in the store until it is installed.
    { path: '/tools/port', installed: [], marked: ['nav-store'] },
    { path: '/tools/port?tab=dev', installed: ['qr-code'], marked: ['nav-store'] },
    {
      path: '/tools/port',
      installed: ['qr-code', 'port-manager'],
      marked: ['nav-tool-port-manager'],
    },
  ])('marks $marked on $path with $installed installed', async ({ path, installed, marked }) => {
    const { fixture, page, tools } = await renderSidebar();
    for (const id of installed) tools.install(id);
    await TestBed.inject(Router).navigateByUrl(path);
    await fixture.whenStable();

    expect(Array.from(page.querySelectorAll('a.nav-active')).map((a) => a.id)).toEqual(marked);
    expect(Array.from(page.querySelectorAll('a[aria-current="page"]')).map((a) => a.id)).toEqual(
      marked,
    );
  });

  it('moves the mark from the tool to "Store" when the open tool is uninstalled', async () => {
    const { fixture, page, tools } = await renderSidebar();
    tools.install('port-manager');
    await TestBed.inject(Router).navigateByUrl('/tools/port');
    await fixture.whenStable();
    expect(page.querySelector('a.nav-active')?.id).toBe('nav-tool-port-manager');

    tools.uninstall('port-manager');
    await fixture.whenStable();
    expect(page.querySelector('a.nav-active')?.id).toBe('nav-store');
  });

  it("marks the current tool's link active and shows its description to the right on hover", async () => {
    const { fixture, page, tools } = await renderSidebar();
    tools.install('port-manager');
    tools.install('qr-code');
    await TestBed.inject(Router).navigateByUrl('/tools/port');
    await fixture.whenStable();

    const active = Array.from(page.querySelectorAll('a.nav-active')).map((a) => a.id);
    expect(active).toEqual(['nav-tool-port-manager']);

    page.querySelector('#nav-tool-qr-code')!.dispatchEvent(new MouseEvent('mouseenter'));
    await fixture.whenStable();
    const tooltip = document.querySelector('.p-tooltip');
    expect(tooltip?.textContent?.trim()).toBe('Generate & read QR codes instantly');
    expect(tooltip?.classList).toContain('p-tooltip-right');
  });
});
