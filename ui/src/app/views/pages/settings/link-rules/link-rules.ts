// Settings → Links: the rules that open a clicked link in a profile without asking, in their order (the
// first that takes a link wins), reordered by dragging or with Alt+↑/↓ on a rule, switched on and off,
// edited and deleted; how links are cleaned before the rules see them; and a field that tells which rule
// and profile a link would get.
import {
  ChangeDetectionStrategy,
  Component,
  Injector,
  PendingTasks,
  afterNextRender,
  inject,
  signal,
  viewChild,
} from '@angular/core';
import { CdkDrag, CdkDragDrop, CdkDragHandle, CdkDropList } from '@angular/cdk/drag-drop';
import { FormsModule } from '@angular/forms';
import { ConfirmationService, MessageService } from 'primeng/api';
import { ButtonDirective, ButtonIcon, ButtonLabel } from 'primeng/button';
import { InputText } from 'primeng/inputtext';
import { ToggleSwitch } from 'primeng/toggleswitch';
import { Tooltip } from 'primeng/tooltip';

import { Bridge, errorText } from '../../../../core/bridge';
import { Notifications } from '../../../../core/notifications';
import { browserLogo } from '../../../../core/browser-icons';
import {
  LinkCleaning,
  LinkRoute,
  LinkRule,
  LinkRulesService,
  ruleMatchText,
} from '../../../../core/link-rules';
import { BrowserLogoView } from '../../../../shared/browser-logo/browser-logo';
import { RuleDialog } from './rule-dialog';

@Component({
  selector: 'app-link-rules',
  imports: [
    FormsModule,
    CdkDropList,
    CdkDrag,
    CdkDragHandle,
    ButtonDirective,
    ButtonIcon,
    ButtonLabel,
    InputText,
    ToggleSwitch,
    Tooltip,
    BrowserLogoView,
    RuleDialog,
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
  templateUrl: './link-rules.html',
})
export class LinkRules {
  private readonly bridge = inject(Bridge);
  protected readonly service = inject(LinkRulesService);
  private readonly notifications = inject(Notifications);
  private readonly confirmations = inject(ConfirmationService);
  private readonly pendingTasks = inject(PendingTasks);
  private readonly injector = inject(Injector);

  private readonly dialog = viewChild.required(RuleDialog);

  protected readonly testLink = signal('');
  protected readonly testRoute = signal<LinkRoute | null>(null);
  protected readonly testError = signal<string | null>(null);
  /** Which test answer is current: a later keystroke's question makes an earlier answer stale. */
  private testRound = 0;

  protected readonly matchText = ruleMatchText;
  protected readonly logo = browserLogo;

  constructor() {
    if (this.bridge.available)
      this.pendingTasks.run(() => this.run('Could Not Load Link Rules', () => this.service.load()));
  }

  protected addRule(): void {
    this.dialog().open(null);
  }

  protected editRule(rule: LinkRule): void {
    this.dialog().open(rule);
  }

  protected onSaved(): void {
    this.retest();
  }

  protected setEnabled(rule: LinkRule, enabled: boolean): void {
    const { id, ...draft } = rule;
    this.change('Could Not Change the Rule', () => this.service.update(id, { ...draft, enabled }));
  }

  protected deleteRule(rule: LinkRule): void {
    this.confirmations.confirm({
      key: 'confirmDialog',
      header: 'Delete Rule',
      message: `Links to ${ruleMatchText(rule)} will no longer open in ${rule.profile.name} by themselves.`,
      icon: 'pi pi-exclamation-triangle',
      rejectLabel: 'Cancel',
      rejectButtonProps: { label: 'Cancel', severity: 'secondary', outlined: true },
      acceptLabel: 'Delete',
      acceptButtonProps: { label: 'Delete', severity: 'danger' },
      accept: () => this.change('Could Not Delete the Rule', () => this.service.remove(rule.id)),
    });
  }

  protected dropped(event: CdkDragDrop<LinkRule[]>): void {
    const rule = this.service.rules()[event.previousIndex];
    if (rule && event.previousIndex !== event.currentIndex) this.moveTo(rule, event.currentIndex);
  }

  /** Alt+↑ and Alt+↓ on a rule move it one place, keeping the focus on it. */
  protected onRuleKey(event: KeyboardEvent, rule: LinkRule, index: number): void {
    if (!event.altKey || (event.key !== 'ArrowUp' && event.key !== 'ArrowDown')) return;
    event.preventDefault();
    this.moveBy(rule, index, event.key === 'ArrowUp' ? -1 : 1);
  }

  protected moveBy(rule: LinkRule, index: number, step: number): void {
    const to = index + step;
    if (to < 0 || to >= this.service.rules().length) return;
    this.moveTo(rule, to, true);
  }

  protected setCleaning(change: Partial<LinkCleaning>): void {
    this.change('Could Not Change the Setting', () => this.service.setCleaning(change));
  }

  protected onTestInput(value: string): void {
    this.testLink.set(value);
    this.retest();
  }

  private moveTo(rule: LinkRule, index: number, keepFocus = false): void {
    this.change('Could Not Move the Rule', async () => {
      await this.service.move(rule.id, index);
      // The rule keeps the focus in its new place, so Alt+↑/↓ can move it on.
      if (keepFocus)
        afterNextRender(() => document.getElementById(`links-rule-${index}`)?.focus(), {
          injector: this.injector,
        });
    });
  }

  private retest(): void {
    const link = this.testLink().trim();
    const round = ++this.testRound;
    if (link === '') {
      this.testRoute.set(null);
      this.testError.set(null);
      return;
    }
    this.pendingTasks.run(async () => {
      try {
        const route = await this.service.check(link);
        if (round !== this.testRound) return;
        this.testRoute.set(route);
        this.testError.set(null);
      } catch (e) {
        if (round !== this.testRound) return;
        this.testRoute.set(null);
        this.testError.set(errorText(e));
      }
    });
  }

  /** A change of the rules: the test answer follows it, a failure is told. */
  private change(summary: string, action: () => Promise<void>): void {
    this.pendingTasks.run(async () => {
      await this.run(summary, action);
      this.retest();
    });
  }

  private async run(summary: string, action: () => Promise<void>): Promise<void> {
    try {
      await action();
    } catch (e) {
      this.notifications.error(summary, errorText(e), 6000);
    }
  }
}
