// Settings: theme, display language, the application's version and the maker's card.
import { Component, PendingTasks, computed, inject, signal, viewChild } from '@angular/core';
import { FormsModule, NgModel } from '@angular/forms';
import { Select } from 'primeng/select';
import { SelectButton } from 'primeng/selectbutton';
import { ToggleSwitch } from 'primeng/toggleswitch';

import { environment } from '../../../../environments/environment';
import { Bridge, errorText } from '../../../core/bridge';
import { Notifications } from '../../../core/notifications';
import { loadText, saveText } from '../../../core/storage';
import { ThemeService, ThemeValue } from '../../../core/theme';
import { LinkRules } from './link-rules/link-rules';

/** Local-storage key of the display language, stored as plain text ("en" or "vi"). */
export const LANGUAGE_STORAGE_KEY = 'pellora-language';

// Shown when the shell cannot tell: the version this interface was built for, and the Linux shell.
const FALLBACK_VERSION = '0.1.0';
const FALLBACK_SHELL = 'WebKitGTK';

@Component({
  selector: 'app-settings',
  imports: [FormsModule, SelectButton, Select, ToggleSwitch, LinkRules],
  templateUrl: './settings.html',
})
export class Settings {
  private readonly bridge = inject(Bridge);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);
  protected readonly theme = inject(ThemeService);

  /** Whether the desktop opens web links with Pellora; null until known (or when it cannot be told). */
  protected readonly linkHandler = signal<boolean | null>(null);
  /** The application that had the links before Pellora (an entry id), which gets them back when off. */
  private readonly previousHandler = signal('');
  protected readonly linkHandlerNote = computed(() => {
    const previous = this.previousHandler().replace(/\.desktop$/, '');
    if (this.linkHandler() === true)
      return previous
        ? `Links clicked in other applications come here; off gives them back to ${previous}`
        : 'Links clicked in other applications come here';
    return 'Links clicked in other applications open in the profile a rule names, or ask which';
  });
  protected readonly linkHandlerBusy = signal(false);
  private readonly linkSwitch = viewChild('linkSwitch', { read: NgModel });

  protected readonly language = signal(readStoredLanguage() ?? 'en');
  protected readonly appVersion = signal('...');
  protected readonly build = signal('...');

  protected readonly themeOptions: { label: string; value: ThemeValue }[] = [
    { label: 'Light', value: 'light' },
    { label: 'Dark', value: 'dark' },
    { label: 'System', value: 'system' },
  ];
  protected readonly languageOptions = [
    { label: 'English', value: 'en' },
    { label: 'Tiếng Việt', value: 'vi' },
  ];
  protected readonly corvanaFeatures = [
    'Unlimited browser profiles',
    'Anti-detect fingerprinting (Orvik + Sedrin)',
    'Proxy & VPN per-profile',
    'Team sharing & collaboration',
  ];
  protected readonly makerSiteUrl = environment.makerSiteUrl;

  constructor() {
    // Counted as pending work so the view is not considered settled before the version is shown.
    this.pendingTasks.run(() => this.loadAppInfo());
    if (this.bridge.available) this.pendingTasks.run(() => this.loadLinkHandler());
  }

  protected onLinkHandlerChange(enabled: boolean): void {
    this.linkHandlerBusy.set(true);
    this.pendingTasks.run(async () => {
      try {
        await this.bridge.invoke(enabled ? 'enable_link_handler' : 'disable_link_handler');
        await this.loadLinkHandler();
      } catch (e) {
        this.notifications.error(
          enabled ? 'Could Not Open Links' : 'Could Not Give Links Back',
          errorText(e),
          6000,
        );
        // The switch shows what the desktop does, not what was asked for. It has already moved, and
        // its binding may not have seen a change, so it is put back directly.
        await this.loadLinkHandler();
        this.linkSwitch()?.control.setValue(this.linkHandler(), { emitViewToModelChange: false });
      } finally {
        this.linkHandlerBusy.set(false);
      }
    });
  }

  private async loadLinkHandler(): Promise<void> {
    try {
      const state = await this.bridge.invoke('get_link_handler');
      this.linkHandler.set(state?.enabled === true);
      this.previousHandler.set(state?.previous ?? '');
    } catch {
      this.linkHandler.set(null);
    }
  }

  protected onThemeChange(value: ThemeValue | null): void {
    // The control never clears its selection, but a null must not reach the theme either way.
    if (value) this.theme.setTheme(value);
  }

  protected onLanguageChange(value: string): void {
    this.language.set(value);
    // Storage unavailable: the choice holds until the view is left.
    saveText(LANGUAGE_STORAGE_KEY, value);
  }

  private async loadAppInfo(): Promise<void> {
    try {
      const info = await this.bridge.appInfo();
      this.appVersion.set(nonEmpty(info?.version) ?? FALLBACK_VERSION);
      this.build.set(`Desktop (${nonEmpty(info?.shell) ?? FALLBACK_SHELL})`);
    } catch {
      this.appVersion.set(FALLBACK_VERSION);
      this.build.set(`Desktop (${FALLBACK_SHELL})`);
    }
  }
}

function readStoredLanguage(): string | null {
  return nonEmpty(loadText(LANGUAGE_STORAGE_KEY));
}

function nonEmpty(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}
