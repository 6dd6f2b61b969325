import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { ConfirmationService, MessageService } from 'primeng/api';
import { ConfirmDialog } from 'primeng/confirmdialog';

import { FakeBridge, provideFakeBridge } from '../../../../../testing/fake-bridge';
import { answerDialog, dialogContent, visibleText } from '../../../../../testing/kit-overlays';
import { LinkRule, LinkRulesState } from '../../../../core/link-rules';
import { LinkRules } from './link-rules';

@Component({
  imports: [LinkRules, ConfirmDialog],
  template: `<p-confirmdialog key="confirmDialog" /><app-link-rules />`,
})
class Host {}

const work = {
  path: '/home/ann/.local/share/pellora/profiles/w',
  browser: 'chromium',
  name: 'Work',
};
const fox = { path: '/home/ann/.mozilla/firefox/abc.default', browser: 'firefox', name: 'Fox' };

function rule(id: string, host: string, more: Partial<LinkRule> = {}): LinkRule {
  return {
    id,
    enabled: true,
    host,
    subdomains: true,
    path: '',
    pattern: '',
    profile: work,
    private: false,
    ...more,
  };
}

function state(rules: LinkRule[], more: Partial<LinkRulesState> = {}): LinkRulesState {
  return { cleaning: { unwrap: true, stripTracking: false }, rules, notice: null, ...more };
}

async function openRules(bridge: FakeBridge) {
  TestBed.configureTestingModule({
    providers: [provideFakeBridge(bridge), MessageService, ConfirmationService],
  });
  const fixture = TestBed.createComponent(Host);
  await fixture.whenStable();
  const page = fixture.nativeElement as HTMLElement;
  const byId = (id: string) => document.getElementById(id);
  const rows = () =>
    Array.from(page.querySelectorAll('#links-rules-list > li[id^="links-rule-"]')).map((li) =>
      visibleText(li),
    );
  const type = async (id: string, value: string) => {
    const input = byId(id) as HTMLInputElement;
    input.value = value;
    input.dispatchEvent(new Event('input'));
    await fixture.whenStable();
  };
  return { fixture, page, byId, rows, type, settle: () => fixture.whenStable() };
}

describe('LinkRules', () => {
  it('lists the rules in order and moves, switches off and deletes them', async () => {
    const bridge = new FakeBridge();
    const rules = [
      rule('a', 'example.org', { path: '/docs' }),
      rule('b', 'private.example', { profile: fox, private: true, subdomains: false }),
    ];
    bridge.reply('list_link_rules', { result: state(rules) });
    const page = await openRules(bridge);
    expect(page.rows()).toEqual([
      '1. example.org/docs and subdomains · Work',
      '2. private.example Fox private window',
    ]);

    // Alt+↓ on the first rule moves it below the second; the list shows what the core answers.
    bridge.reply('move_link_rule', { result: state([rules[1], rules[0]]) });
    page
      .byId('links-rule-0')!
      .dispatchEvent(
        new KeyboardEvent('keydown', { key: 'ArrowDown', altKey: true, bubbles: true }),
      );
    await page.settle();
    expect(bridge.argsOf('move_link_rule')).toEqual([{ id: 'a', index: 1 }]);
    expect(page.rows()[0]).toContain('private.example');
    expect(document.activeElement?.id).toBe('links-rule-1');

    bridge.reply('update_link_rule', {
      result: state([rules[1], { ...rules[0], enabled: false }]),
    });
    (page.byId('links-rule-1-enabled') as HTMLInputElement).click();
    await page.settle();
    const { id, ...draft } = rules[0];
    expect(bridge.argsOf('update_link_rule')).toEqual([{ id, rule: { ...draft, enabled: false } }]);

    (page.byId('links-rule-0-delete') as HTMLButtonElement).click();
    await page.settle();
    expect(dialogContent()?.message).toBe(
      'Links to private.example will no longer open in Fox by themselves.',
    );
    bridge.reply('remove_link_rule', { result: state([{ ...rules[0], enabled: false }]) });
    answerDialog('Delete');
    await page.settle();
    expect(bridge.argsOf('remove_link_rule')).toEqual([{ id: 'b' }]);
    expect(page.rows()).toHaveLength(1);
  });

  it('tells which rule and profile a typed link gets, and what it opens as', async () => {
    const bridge = new FakeBridge();
    const rules = [rule('a', 'example.org')];
    bridge.reply('list_link_rules', { result: state(rules) });
    const page = await openRules(bridge);
    const result = () => page.byId('links-test-result')!.textContent!.replace(/\s+/g, ' ').trim();

    bridge.reply('check_link', {
      result: { url: 'https://docs.example.org/', index: 0, rule: rules[0], note: null },
    });
    await page.type(
      'links-test-input',
      'https://www.google.com/url?q=https%3A%2F%2Fdocs.example.org%2F',
    );
    expect(bridge.argsOf('check_link')).toEqual([
      { url: 'https://www.google.com/url?q=https%3A%2F%2Fdocs.example.org%2F' },
    ]);
    expect(result()).toBe(
      'Rule 1 (example.org) opens it in Work. Opens as https://docs.example.org/',
    );

    bridge.reply('check_link', {
      result: { url: 'https://other.example/', index: null, rule: null, note: null },
    });
    await page.type('links-test-input', 'https://other.example/');
    expect(result()).toBe('No rule takes it: the picker asks which profile opens it.');

    bridge.reply('check_link', { error: 'Only http and https addresses can be opened: ftp://x' });
    await page.type('links-test-input', 'ftp://x');
    expect(result()).toBe('Only http and https addresses can be opened: ftp://x');
  });

  it('says when the rules file could not be read whole', async () => {
    const bridge = new FakeBridge();
    bridge.reply('list_link_rules', {
      result: state([], {
        notice: 'The link rules in /x cannot all be read (it is not a JSON object)',
      }),
    });
    const page = await openRules(bridge);
    expect(page.byId('links-notice')?.textContent?.trim()).toBe(
      'The link rules in /x cannot all be read (it is not a JSON object)',
    );
    expect(page.byId('links-rules-empty')).not.toBeNull();
  });

  it('adds a rule for a host and a profile, and shows the core’s word when it refuses one', async () => {
    const bridge = new FakeBridge();
    bridge.reply('list_link_rules', { result: state([]) });
    bridge.reply('list_profiles', {
      result: [
        {
          id: 'w',
          name: 'Work',
          browser: 'chromium',
          path: work.path,
          created_at: '',
          last_launched: null,
          is_running: false,
        },
      ],
    });
    bridge.reply('list_all_source_profiles', { result: [] });
    bridge.reply('get_profile_metadata_shared', { result: {} });
    const page = await openRules(bridge);

    (page.byId('links-add-rule') as HTMLButtonElement).click();
    await page.settle();
    await page.type('rule-host', 'example.org:not-a-port');
    document.querySelector<HTMLElement>('#rule-dialog p-select')!.click();
    await page.settle();
    Array.from(document.querySelectorAll<HTMLElement>('[role="option"]'))
      .find((o) => o.textContent?.includes('Work'))!
      .click();
    await page.settle();
    bridge.reply('add_link_rule', { error: 'Not a host name: example.org:not-a-port' });
    (page.byId('rule-save') as HTMLButtonElement).click();
    await page.settle();
    expect(page.byId('rule-error')?.textContent?.trim()).toBe(
      'Not a host name: example.org:not-a-port',
    );

    await page.type('rule-host', 'example.org');
    bridge.reply('add_link_rule', { result: state([rule('n', 'example.org')]) });
    (page.byId('rule-save') as HTMLButtonElement).click();
    await page.settle();
    expect(bridge.argsOf('add_link_rule').at(-1)).toEqual({
      rule: {
        enabled: true,
        host: 'example.org',
        subdomains: true,
        path: '',
        pattern: '',
        profile: work,
        private: false,
      },
    });
    expect(page.byId('rule-dialog')).toBeNull();
    expect(page.rows()).toEqual(['1. example.org and subdomains · Work']);
  });
});
