// Adding or changing one link rule: what it takes (a host with its subdomains and a path, or a pattern for
// experts), the profile it opens links in and whether in a private window. The core checks the rule and
// answers the whole list; its error text shows in the dialog.
import {
  ChangeDetectionStrategy,
  Component,
  PendingTasks,
  computed,
  inject,
  output,
  signal,
} from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { Checkbox } from 'primeng/checkbox';
import { Dialog } from 'primeng/dialog';
import { InputText } from 'primeng/inputtext';
import { Select } from 'primeng/select';
import { SelectButton } from 'primeng/selectbutton';

import { errorText } from '../../../../core/bridge';
import { LinkRule, LinkRulesService, RuleDraft, RuleProfile } from '../../../../core/link-rules';
import { LinkTarget, OpenLinkService } from '../../../../core/open-link';

type Kind = 'host' | 'pattern';

@Component({
  selector: 'app-rule-dialog',
  imports: [
    FormsModule,
    Dialog,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    Checkbox,
    InputText,
    Select,
    SelectButton,
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './rule-dialog.html',
})
export class RuleDialog {
  private readonly rules = inject(LinkRulesService);
  private readonly openLink = inject(OpenLinkService);
  private readonly pendingTasks = inject(PendingTasks);

  /** The rule was saved; the list the service holds already shows it. */
  readonly saved = output<void>();

  protected readonly visible = signal(false);
  /** The rule being changed, or null for a new one. */
  protected readonly editing = signal<LinkRule | null>(null);
  protected readonly kind = signal<Kind>('host');
  protected readonly host = signal('');
  protected readonly subdomains = signal(true);
  protected readonly path = signal('');
  protected readonly pattern = signal('');
  protected readonly privateWindow = signal(false);
  protected readonly enabled = signal(true);
  /** The chosen profile's folder. */
  protected readonly profilePath = signal<string | null>(null);
  protected readonly targets = signal<ProfileOption[]>([]);
  protected readonly saving = signal(false);
  protected readonly error = signal<string | null>(null);

  protected readonly kindOptions: { label: string; value: Kind }[] = [
    { label: 'Host', value: 'host' },
    { label: 'Pattern', value: 'pattern' },
  ];
  protected readonly canSave = computed(
    () =>
      !this.saving() &&
      this.profilePath() !== null &&
      (this.kind() === 'host' ? this.host().trim() !== '' : this.pattern().trim() !== ''),
  );

  /** Opens the dialog on a rule to change, or empty for a new one. */
  open(rule: LinkRule | null): void {
    this.editing.set(rule);
    this.kind.set(rule && rule.pattern !== '' ? 'pattern' : 'host');
    this.host.set(rule?.host ?? '');
    this.subdomains.set(rule?.subdomains ?? true);
    this.path.set(rule?.path ?? '');
    this.pattern.set(rule?.pattern ?? '');
    this.privateWindow.set(rule?.private ?? false);
    this.enabled.set(rule?.enabled ?? true);
    this.profilePath.set(rule?.profile.path ?? null);
    this.error.set(null);
    this.visible.set(true);
    this.pendingTasks.run(() => this.loadTargets(rule?.profile ?? null));
  }

  protected close(): void {
    this.visible.set(false);
  }

  protected save(): void {
    const target = this.targets().find((t) => t.path === this.profilePath());
    if (!this.canSave() || !target) return;
    const pattern = this.kind() === 'pattern';
    const draft: RuleDraft = {
      enabled: this.enabled(),
      host: pattern ? '' : this.host(),
      subdomains: this.subdomains(),
      path: pattern ? '' : this.path(),
      pattern: pattern ? this.pattern() : '',
      profile: { path: target.path, browser: target.browser, name: target.name },
      private: this.privateWindow(),
    };
    const editing = this.editing();
    this.saving.set(true);
    this.error.set(null);
    this.pendingTasks.run(async () => {
      try {
        if (editing) await this.rules.update(editing.id, draft);
        else await this.rules.add(draft);
        this.visible.set(false);
        this.saved.emit();
      } catch (e) {
        this.error.set(errorText(e));
      } finally {
        this.saving.set(false);
      }
    });
  }

  private async loadTargets(current: RuleProfile | null): Promise<void> {
    const options: ProfileOption[] = (await this.openLink.targets()).map((t: LinkTarget) => ({
      ...t,
      label: `${t.name} · ${t.source}`,
    }));
    // A rule's profile that is no longer found is still offered, so the dialog shows what it names.
    if (current && !options.some((o) => o.path === current.path))
      options.unshift({
        ...current,
        source: 'not found',
        pinned: false,
        label: `${current.name || current.path} · not found`,
      });
    this.targets.set(options);
  }
}

interface ProfileOption extends LinkTarget {
  label: string;
}
