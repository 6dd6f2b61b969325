// The rules that open a clicked link in a profile without asking, kept by the core in the application's
// data folder (the command line changes them too); the Settings editor and the link picker share this.
import { Injectable, inject, signal } from '@angular/core';

import { Bridge } from './bridge';
import type {
  LinkCleaning,
  LinkCleaningChange,
  LinkRoute,
  LinkRule,
  LinkRulesState,
  RuleDraft,
  RuleProfile,
} from './bridge-commands';

export type { LinkCleaning, LinkRoute, LinkRule, LinkRulesState, RuleDraft, RuleProfile };

/** What a rule takes, as the user wrote it: "example.org/docs", or its pattern. */
export function ruleMatchText(rule: Pick<LinkRule, 'host' | 'path' | 'pattern'>): string {
  return rule.pattern !== '' ? rule.pattern : rule.host + rule.path;
}

/**
 * The host a rule made from a link names: the link's host without a leading "www.", since such a rule
 * takes the subdomains too. Null for text that is no web address.
 */
export function ruleHostOf(link: string): string | null {
  let url: URL;
  try {
    url = new URL(link.trim());
  } catch {
    return null;
  }
  if ((url.protocol !== 'http:' && url.protocol !== 'https:') || url.hostname === '') return null;
  const host = url.hostname.replace(/^www\./i, '');
  return url.port ? `${host}:${url.port}` : host;
}

@Injectable({ providedIn: 'root' })
export class LinkRulesService {
  private readonly bridge = inject(Bridge);

  readonly rules = signal<LinkRule[]>([]);
  readonly cleaning = signal<LinkCleaning>({ unwrap: true, stripTracking: false });
  /** The core's word on a rules file it could not read whole. */
  readonly notice = signal<string | null>(null);

  /** Loads the rules; rejects with the core's error text. */
  async load(): Promise<void> {
    this.apply(await this.bridge.invoke('list_link_rules'));
  }

  /** Each change answers the whole list as it is now, which replaces the one shown. */
  async add(rule: RuleDraft): Promise<void> {
    this.apply(await this.bridge.invoke('add_link_rule', { rule }));
  }

  async update(id: string, rule: RuleDraft): Promise<void> {
    this.apply(await this.bridge.invoke('update_link_rule', { id, rule }));
  }

  async remove(id: string): Promise<void> {
    this.apply(await this.bridge.invoke('remove_link_rule', { id }));
  }

  /** Moves the rule to `index` (from 0), optimistically: the list shows the move at once. */
  async move(id: string, index: number): Promise<void> {
    const list = [...this.rules()];
    const from = list.findIndex((r) => r.id === id);
    if (from < 0 || from === index) return;
    const [rule] = list.splice(from, 1);
    list.splice(index, 0, rule);
    this.rules.set(list);
    try {
      this.apply(await this.bridge.invoke('move_link_rule', { id, index }));
    } catch (e) {
      await this.load().catch(() => undefined);
      throw e;
    }
  }

  async setCleaning(change: LinkCleaningChange): Promise<void> {
    this.apply(await this.bridge.invoke('set_link_cleaning', { cleaning: change }));
  }

  /** Which rule and profile the link would get; rejects for text that is no web link. */
  check(url: string): Promise<LinkRoute> {
    return this.bridge.invoke('check_link', { url: url.trim() });
  }

  private apply(state: LinkRulesState): void {
    this.rules.set(state.rules);
    this.cleaning.set(state.cleaning);
    // A list read from a damaged file says so; the change that rewrites the file clears it.
    this.notice.set(state.notice);
  }
}
