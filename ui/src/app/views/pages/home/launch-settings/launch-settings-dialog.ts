// The Launch settings dialog of a library profile: the page its browser opens on start and the proxy it
// goes through. The core checks both and saves them in the profile's record.
import { ChangeDetectionStrategy, Component, PendingTasks, inject, signal } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective, ButtonLabel } from 'primeng/button';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';

import { Bridge, errorText } from '../../../../core/bridge';
import { Notifications } from '../../../../core/notifications';
import { completeWebAddress } from '../../../../core/web-address';
import { ProfileRow } from '../profile-row';

/** A field of the dialog, or the form as a whole for a failure that is no field's. */
export type LaunchField = 'launchUrl' | 'proxy' | 'bypass' | 'form';

// The core checks the start page, then the proxy, then the rules, and its texts say which failed.
const FIELD_OF_ERROR: [prefix: string, field: LaunchField][] = [
  ['Only http and https addresses', 'launchUrl'],
  ['Invalid address', 'launchUrl'],
  ['Addresses with a user name or password', 'launchUrl'],
  ['Invalid proxy bypass rule', 'bypass'],
  ['Invalid proxy address', 'proxy'],
  ['Unsupported proxy scheme', 'proxy'],
  ['Proxy user names and passwords', 'proxy'],
];

/** The field a refusal of `save_launch_settings` is about, from the core's text. */
export function fieldOfError(text: string): LaunchField {
  return FIELD_OF_ERROR.find(([prefix]) => text.startsWith(prefix))?.[1] ?? 'form';
}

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
  private readonly bridge = inject(Bridge);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  /** The library profile whose settings the dialog shows. */
  protected readonly row = signal<ProfileRow | null>(null);
  protected readonly launchUrl = signal('');
  protected readonly proxy = signal('');
  protected readonly bypass = signal('');
  protected readonly hasCredentials = signal(false);
  protected readonly loaded = signal(false);
  protected readonly saving = signal(false);
  /** The core's reason for refusing what was typed, and the field it is about. */
  protected readonly error = signal<{ field: LaunchField; text: string } | null>(null);

  /** Opens the dialog on the row and reads its settings from the profile's record. */
  open(row: ProfileRow): void {
    this.row.set(row);
    this.pendingTasks.run(() => this.load(row.path));
  }

  protected close(): void {
    this.row.set(null);
  }

  /** The refusal shown under `field`, if any. */
  protected errorOf(field: LaunchField): string | null {
    const error = this.error();
    return error?.field === field ? error.text : null;
  }

  /** Takes what was typed into a field; a refusal of that field goes once it changes. */
  protected edit(field: Exclude<LaunchField, 'form'>, value: string): void {
    if (field === 'launchUrl') this.launchUrl.set(value);
    else if (field === 'proxy') this.proxy.set(value);
    else this.bypass.set(value);
    const shown = this.error()?.field;
    if (shown === field || shown === 'form') this.error.set(null);
  }

  protected save(): void {
    this.pendingTasks.run(() => this.saveNow());
  }

  private async saveNow(): Promise<void> {
    const row = this.row();
    if (!row || this.saving()) return;
    // The field shows the start page as it is kept, scheme added, before it is saved.
    this.launchUrl.set(completeWebAddress(this.launchUrl()));
    this.error.set(null);
    this.saving.set(true);
    try {
      await this.bridge.invoke('save_launch_settings', {
        profilePath: row.path,
        launchUrl: this.launchUrl(),
        proxy: this.proxy(),
        proxyBypassRules: bypassRules(this.bypass()),
      });
      this.notifications.success(
        'Launch Settings Saved',
        `"${row.name}" uses them from its next start`,
      );
      this.close();
    } catch (e) {
      // The dialog stays open with what was typed and the reason under the field it is about, which
      // takes the cursor so it can be mended.
      const text = errorText(e);
      const field = fieldOfError(text);
      this.error.set({ field, text });
      const input = { launchUrl: 'launch-url', proxy: 'launch-proxy', bypass: 'launch-bypass' };
      if (field !== 'form') setTimeout(() => document.getElementById(input[field])?.focus());
    } finally {
      this.saving.set(false);
    }
  }

  private async load(path: string): Promise<void> {
    this.loaded.set(false);
    this.error.set(null);
    this.launchUrl.set('');
    this.proxy.set('');
    this.bypass.set('');
    this.hasCredentials.set(false);
    try {
      const record = await this.bridge.invoke('get_profile_metadata_shared', {
        profilePath: path,
      });
      if (this.row()?.path !== path) return;
      this.launchUrl.set(record.launchUrl ?? '');
      this.proxy.set(record.proxy ?? '');
      this.bypass.set((record.proxyBypassRules ?? []).join('\n'));
      this.hasCredentials.set(record.proxyUsername != null || record.proxyPassword != null);
      this.loaded.set(true);
      // The fields take the record's values and become editable on the next turn; the cursor goes to the
      // first one then, so nothing typed before it is overwritten.
      setTimeout(() => document.getElementById('launch-url')?.focus());
    } catch (e) {
      this.notifications.error('Launch Settings', errorText(e), 4000);
      this.close();
    }
  }
}
