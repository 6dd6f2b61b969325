// The Launch settings dialog of a library profile: the page its browser opens on start and the proxy it
// goes through. The core checks both and saves them in the profile's record.
import {
  ChangeDetectionStrategy,
  Component,
  PendingTasks,
  effect,
  inject,
  signal,
  untracked,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { MessageService } from 'primeng/api';
import { ButtonDirective, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';

import { Bridge, errorText } from '../../../../core/bridge';
import { HomeService } from '../home-service';

/** The rules as typed: one per line or separated by commas or semicolons, blanks dropped. */
export function bypassRules(text: string): string[] {
  return text
    .split(/[\n,;]/)
    .map((rule) => rule.trim())
    .filter((rule) => rule !== '');
}

@Component({
  selector: 'app-launch-settings-dialog',
  imports: [FormsModule, Dialog, ButtonDirective, ButtonLabel, InputText, Textarea],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './launch-settings-dialog.html',
})
export class LaunchSettingsDialog {
  protected readonly home = inject(HomeService);
  private readonly bridge = inject(Bridge);
  private readonly messages = inject(MessageService);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly launchUrl = signal('');
  protected readonly proxy = signal('');
  protected readonly bypass = signal('');
  protected readonly hasCredentials = signal(false);
  protected readonly loaded = signal(false);
  protected readonly saving = signal(false);

  constructor() {
    effect(() => {
      const row = this.home.launchSettingsRow();
      if (row) untracked(() => this.pendingTasks.run(() => this.load(row.path)));
    });
  }

  protected close(): void {
    this.home.launchSettingsRow.set(null);
  }

  protected save(): void {
    this.pendingTasks.run(() => this.saveNow());
  }

  private async saveNow(): Promise<void> {
    const row = this.home.launchSettingsRow();
    if (!row || this.saving()) return;
    this.saving.set(true);
    try {
      await this.bridge.invoke('save_launch_settings', {
        profilePath: row.path,
        launchUrl: this.launchUrl(),
        proxy: this.proxy(),
        proxyBypassRules: bypassRules(this.bypass()),
      });
      this.messages.add({
        severity: 'success',
        summary: 'Launch Settings Saved',
        detail: `"${row.name}" uses them from its next start`,
        life: 3000,
      });
      this.close();
    } catch (e) {
      // The dialog stays open with what was typed, so the field can be mended.
      this.messages.add({
        severity: 'error',
        summary: 'Not Saved',
        detail: errorText(e),
        life: 4000,
      });
    } finally {
      this.saving.set(false);
    }
  }

  private async load(path: string): Promise<void> {
    this.loaded.set(false);
    this.launchUrl.set('');
    this.proxy.set('');
    this.bypass.set('');
    this.hasCredentials.set(false);
    try {
      const record = await this.bridge.invoke('get_profile_metadata_shared', {
        profilePath: path,
      });
      if (this.home.launchSettingsRow()?.path !== path) return;
      this.launchUrl.set(record.launchUrl ?? '');
      this.proxy.set(record.proxy ?? '');
      this.bypass.set((record.proxyBypassRules ?? []).join('\n'));
      this.hasCredentials.set(record.proxyUsername != null || record.proxyPassword != null);
      this.loaded.set(true);
      // The fields take the record's values and become editable on the next turn; the cursor goes to the
      // first one then, so nothing typed before it is overwritten.
      setTimeout(() => document.getElementById('launch-url')?.focus());
    } catch (e) {
      this.messages.add({
        severity: 'error',
        summary: 'Launch Settings',
        detail: errorText(e),
        life: 4000,
      });
      this.close();
    }
  }
}
