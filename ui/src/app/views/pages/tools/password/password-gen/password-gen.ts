// Password generator: random passwords from chosen character sets and passphrases from a word list,
// with a strength bar by entropy and a copy button. Nothing is kept after the view closes.
import { Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { DecimalPipe } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { ButtonDirective } from 'primeng/button';
import { Slider } from 'primeng/slider';
import { ToggleSwitch } from 'primeng/toggleswitch';
import { Tooltip } from 'primeng/tooltip';

import { copyText } from '../../../../../core/clipboard';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ToolTabs } from '../../../../../shared/tool-tabs/tool-tabs';
import {
  PassphraseOptions,
  PasswordOptions,
  generatePassphrase,
  generatePassword,
  passphraseEntropy,
  passwordEntropy,
  strengthOf,
} from './password-gen-ops';

export type PasswordTab = 'random' | 'passphrase';

/** How long the copy button shows "Copied!". */
export const COPIED_MS = 2000;

@Component({
  selector: 'app-password-gen',
  imports: [
    DecimalPipe,
    FormsModule,
    ButtonDirective,
    Slider,
    ToggleSwitch,
    Tooltip,
    ToolHeader,
    ToolTabs,
  ],
  templateUrl: './password-gen.html',
  host: { class: 'flex min-h-0 flex-1 flex-col' },
})
export class PasswordGen {
  protected readonly tabs: readonly { id: PasswordTab; label: string }[] = [
    { id: 'random', label: 'Random' },
    { id: 'passphrase', label: 'Passphrase' },
  ];
  protected readonly separators = [
    { value: '-', label: '-' },
    { value: '.', label: '.' },
    { value: '_', label: '_' },
    { value: ' ', label: '(space)' },
  ];
  protected readonly setToggles = [
    { key: 'upper', id: 'password-toggle-upper', name: 'Uppercase', hint: 'A-Z' },
    { key: 'lower', id: 'password-toggle-lower', name: 'Lowercase', hint: 'a-z' },
    { key: 'numbers', id: 'password-toggle-numbers', name: 'Numbers', hint: '0-9' },
    { key: 'symbols', id: 'password-toggle-symbols', name: 'Symbols', hint: '!@#$%' },
  ] as const;

  protected readonly activeTab = signal<PasswordTab>('random');
  protected readonly passwordOptions = signal<PasswordOptions>({
    length: 16,
    upper: true,
    lower: true,
    numbers: true,
    symbols: true,
  });
  protected readonly passphraseOptions = signal<PassphraseOptions>({
    words: 4,
    separator: '-',
    capitalize: true,
    number: true,
  });
  protected readonly password = signal('');
  protected readonly passphrase = signal('');
  protected readonly copied = signal(false);

  protected readonly result = computed(() =>
    this.activeTab() === 'random' ? this.password() : this.passphrase(),
  );
  protected readonly bits = computed(() =>
    this.activeTab() === 'random'
      ? passwordEntropy(this.passwordOptions())
      : passphraseEntropy(this.passphraseOptions()),
  );
  protected readonly strength = computed(() => strengthOf(this.result(), this.bits()));

  private copiedTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    this.generate();
    inject(DestroyRef).onDestroy(() => clearTimeout(this.copiedTimer));
  }

  protected selectTab(tab: PasswordTab): void {
    this.activeTab.set(tab);
    this.generate();
  }

  /** A new result for the active tab. */
  protected generate(): void {
    if (this.activeTab() === 'random') this.password.set(generatePassword(this.passwordOptions()));
    else this.passphrase.set(generatePassphrase(this.passphraseOptions()));
    this.resetCopied();
  }

  protected setPassword<K extends keyof PasswordOptions>(key: K, value: PasswordOptions[K]): void {
    this.passwordOptions.update((o) => ({ ...o, [key]: value }));
    this.generate();
  }

  protected setPassphrase<K extends keyof PassphraseOptions>(
    key: K,
    value: PassphraseOptions[K],
  ): void {
    this.passphraseOptions.update((o) => ({ ...o, [key]: value }));
    this.generate();
  }

  protected async copy(): Promise<void> {
    const text = this.result();
    if (!text) return;
    await copyText(text);
    // Whatever either way of copying reported, the feedback shows: the older copy command reports
    // failure in places where it did copy.
    this.resetCopied();
    this.copied.set(true);
    this.copiedTimer = setTimeout(() => this.copied.set(false), COPIED_MS);
  }

  private resetCopied(): void {
    clearTimeout(this.copiedTimer);
    this.copied.set(false);
  }
}
