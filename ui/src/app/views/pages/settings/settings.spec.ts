import { TestBed } from '@angular/core/testing';
import { ConfirmationService, MessageService } from 'primeng/api';

import { environment } from '../../../../environments/environment';
import { FakeBridge, provideFakeBridge } from '../../../../testing/fake-bridge';
import { setSystemDark } from '../../../../testing/system-appearance';
import { recordToasts } from '../../../../testing/toasts';
import { THEME_STORAGE_KEY } from '../../../core/theme';
import { LANGUAGE_STORAGE_KEY, Settings } from './settings';

async function openSettings(bridge: FakeBridge) {
  // The rules editor in the Links section loads its list; it is tested on its own.
  bridge.reply('list_link_rules', {
    result: { cleaning: { unwrap: true, stripTracking: false }, rules: [], notice: null },
  });
  TestBed.configureTestingModule({
    providers: [provideFakeBridge(bridge), MessageService, ConfirmationService],
  });
  const fixture = TestBed.createComponent(Settings);
  const page = fixture.nativeElement as HTMLElement;
  const text = (selector: string) => page.querySelector(selector)?.textContent?.trim();
  const themeButtons = () =>
    Array.from(page.querySelectorAll<HTMLElement>('#settings-theme [role="button"]'));
  const pressedTheme = () =>
    themeButtons()
      .filter((b) => b.getAttribute('aria-pressed') === 'true')
      .map((b) => b.textContent?.trim());
  const chooseTheme = async (label: string) => {
    themeButtons()
      .find((b) => b.textContent?.trim() === label)!
      .click();
    await fixture.whenStable();
  };
  const chooseLanguage = async (label: string) => {
    page.querySelector<HTMLElement>('p-select')!.click();
    await fixture.whenStable();
    const option = Array.from(document.querySelectorAll<HTMLElement>('[role="option"]')).find(
      (o) => o.textContent?.trim() === label,
    );
    option!.click();
    await fixture.whenStable();
  };
  return { fixture, page, text, pressedTheme, chooseTheme, chooseLanguage };
}

describe('Settings', () => {
  it('shows "..." while the application information is pending, then its version and shell', async () => {
    const bridge = new FakeBridge();
    const appInfo = bridge.hold('shell.app_info');
    const { fixture, text } = await openSettings(bridge);
    fixture.detectChanges();

    expect(text('#settings-version')).toBe('...');

    appInfo.resolve({
      name: 'Pellora',
      version: '0.4.2',
      identifier: 'com.pellora.desktop',
      shell: 'WebKitGTK',
    });
    await fixture.whenStable();

    expect(text('#settings-version')).toBe('0.4.2');
    expect(text('#settings-build')).toBe('Desktop (WebKitGTK)');
    expect(bridge.argsOf('shell.app_info')).toHaveLength(1);
  });

  it.each([
    ['the shell refuses', { error: 'Unknown command: shell.app_info' }],
    ['the answer has no version or shell', { result: {} }],
    ['the answer is null', { result: null }],
  ])('shows "0.1.0" and "Desktop (WebKitGTK)" when %s', async (_case, reply) => {
    const bridge = new FakeBridge();
    bridge.reply('shell.app_info', reply);
    const { fixture, text } = await openSettings(bridge);
    await fixture.whenStable();

    expect(text('#settings-version')).toBe('0.1.0');
    expect(text('#settings-build')).toBe('Desktop (WebKitGTK)');
  });

  it('names the shell the application runs in', async () => {
    const bridge = new FakeBridge();
    bridge.reply('shell.app_info', { result: { version: '0.1.0', shell: 'WKWebView' } });
    const { fixture, text } = await openSettings(bridge);
    await fixture.whenStable();

    expect(text('#settings-build')).toBe('Desktop (WKWebView)');
  });

  describe('link handler', () => {
    const linkSwitch = (page: HTMLElement) =>
      page.querySelector<HTMLInputElement>('#settings-link-handler')!;

    it('shows what the desktop does and turns Pellora on as the link handler', async () => {
      const bridge = new FakeBridge();
      bridge.reply('get_link_handler', { result: { enabled: false } });
      bridge.reply('enable_link_handler', { result: null });
      const { fixture, page } = await openSettings(bridge);
      await fixture.whenStable();
      expect(linkSwitch(page).checked).toBe(false);
      expect(linkSwitch(page).disabled).toBe(false);

      // What the desktop says once Pellora has the links, and what it had before.
      bridge.reply('get_link_handler', {
        result: {
          enabled: true,
          handler: 'pellora-links.desktop',
          previous: 'firefox-esr.desktop',
        },
      });
      linkSwitch(page).click();
      await fixture.whenStable();
      expect(bridge.argsOf('enable_link_handler')).toHaveLength(1);
      expect(linkSwitch(page).checked).toBe(true);
      expect(page.querySelector('#settings-link-handler-note')?.textContent?.trim()).toBe(
        'Links clicked in other applications come here; off gives them back to firefox-esr',
      );
    });

    it('shows the reason and asks the desktop again when the change fails', async () => {
      const bridge = new FakeBridge();
      bridge.reply('get_link_handler', { result: { enabled: true } });
      bridge.reply('disable_link_handler', {
        error: 'Failed to give links back: xdg-mime failed: no such application',
      });
      const { fixture, page } = await openSettings(bridge);
      const toasts = recordToasts();
      await fixture.whenStable();
      expect(linkSwitch(page).checked).toBe(true);

      linkSwitch(page).click();
      await fixture.whenStable();
      expect(toasts.last()).toEqual({
        severity: 'error',
        summary: 'Could Not Give Links Back',
        detail: 'Failed to give links back: xdg-mime failed: no such application',
        life: 6000,
      });
      expect(bridge.argsOf('get_link_handler')).toHaveLength(2);
    });

    it('stays off and cannot be used when the desktop cannot be asked', async () => {
      const bridge = new FakeBridge();
      bridge.reply('get_link_handler', {
        error: 'Failed to run xdg-mime: No such file or directory',
      });
      const { fixture, page } = await openSettings(bridge);
      await fixture.whenStable();
      expect(linkSwitch(page).disabled).toBe(true);
    });
  });

  describe('theme', () => {
    it('shows "System" selected with no stored theme, and keeps exactly one option selected', async () => {
      setSystemDark(true);
      const bridge = new FakeBridge();
      bridge.reply('shell.app_info', { result: { version: '0.1.0', shell: 'WebKitGTK' } });
      const { fixture, pressedTheme, chooseTheme } = await openSettings(bridge);
      await fixture.whenStable();

      expect(pressedTheme()).toEqual(['System']);
      expect(document.documentElement.classList.contains('dark')).toBe(true);

      await chooseTheme('Light');
      expect(pressedTheme()).toEqual(['Light']);
      expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('false');
      expect(document.documentElement.classList.contains('dark')).toBe(false);

      await chooseTheme('Dark');
      await chooseTheme('Dark');
      expect(pressedTheme()).toEqual(['Dark']);
      expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('true');
      expect(document.documentElement.classList.contains('dark')).toBe(true);

      await chooseTheme('System');
      expect(pressedTheme()).toEqual(['System']);
      expect(localStorage.getItem(THEME_STORAGE_KEY)).toBeNull();
    });
  });

  describe('language', () => {
    it('starts as "English" and stores "vi" as plain text when "Tiếng Việt" is chosen', async () => {
      const bridge = new FakeBridge();
      bridge.reply('shell.app_info', { result: { version: '0.1.0', shell: 'WebKitGTK' } });
      const { fixture, text, chooseLanguage, page } = await openSettings(bridge);
      await fixture.whenStable();
      expect(text('p-select [role="combobox"]')).toBe('English');

      await chooseLanguage('Tiếng Việt');

      expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('vi');
      expect(text('p-select [role="combobox"]')).toBe('Tiếng Việt');
      // The interface has no translations: its texts stay in English.
      expect(text('h1')).toBe('Settings');
      expect(page.textContent).toContain('Interface language for Pellora');
    });

    it.each([
      ['vi', 'Tiếng Việt'],
      ['en', 'English'],
      ['', 'English'],
    ])('shows the stored language "%s" as "%s"', async (stored, shown) => {
      localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
      const bridge = new FakeBridge();
      bridge.reply('shell.app_info', { result: { version: '0.1.0', shell: 'WebKitGTK' } });
      const { fixture, text } = await openSettings(bridge);
      await fixture.whenStable();

      expect(text('p-select [role="combobox"]')).toBe(shown);
    });
  });

  it("links the card to the maker's site", async () => {
    const bridge = new FakeBridge();
    bridge.reply('shell.app_info', { result: { version: '0.1.0', shell: 'WebKitGTK' } });
    const { fixture, page } = await openSettings(bridge);
    await fixture.whenStable();

    const cta = page.querySelector<HTMLAnchorElement>('#settings-corvana-cta')!;
    expect(cta.textContent?.trim()).toBe('Get Corvana Free');
    expect(cta.getAttribute('href')).toBe(environment.makerSiteUrl);
    expect([cta.target, cta.rel]).toEqual(['_blank', 'noopener']);
    const card = page.querySelector('#settings-corvana-cta')!.parentElement!;
    expect(Array.from(card.querySelectorAll('li')).map((li) => li.textContent?.trim())).toEqual([
      'Unlimited browser profiles',
      'Anti-detect fingerprinting (Orvik + Sedrin)',
      'Proxy & VPN per-profile',
      'Team sharing & collaboration',
    ]);
  });
});
