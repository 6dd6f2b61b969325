import { TestBed } from '@angular/core/testing';
import { MessageService } from 'primeng/api';

import { FakeBridge, provideFakeBridge } from '../../../testing/fake-bridge';
import { visibleText } from '../../../testing/kit-overlays';
import { ToastLog, recordToasts } from '../../../testing/toasts';
import { LinkRule } from '../../core/link-rules';
import { LinkPicker } from './link-picker';

const work = {
  path: '/home/ann/.local/share/pellora/profiles/w',
  browser: 'chromium',
  name: 'Work',
};
const alpha = {
  path: '/home/ann/.local/share/pellora/profiles/a',
  browser: 'firefox',
  name: 'Alpha',
};
const wrapped = 'https://www.google.com/url?q=https%3A%2F%2Fwww.example.org%2Fa%3Fb%3D1';
const cleaned = 'https://www.example.org/a?b=1';

function pickerBridge(links: unknown[], route: object) {
  const bridge = new FakeBridge();
  bridge.reply('shell.take_links', { result: links });
  bridge.reply('check_link', { result: route });
  bridge.reply('list_profiles', {
    result: [work, alpha].map((p, i) => ({
      id: String(i),
      ...p,
      created_at: '',
      last_launched: null,
      is_running: false,
    })),
  });
  bridge.reply('list_all_source_profiles', { result: [] });
  bridge.reply('get_profile_metadata_shared', { result: {} });
  bridge.reply('launch_profile_url', { result: null });
  return bridge;
}

async function openPicker(
  bridge: FakeBridge,
): Promise<{ page: HTMLElement; settle: () => Promise<void>; toasts: ToastLog }> {
  TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge), MessageService] });
  const fixture = TestBed.createComponent(LinkPicker);
  const toasts = recordToasts();
  await fixture.whenStable();
  return { page: document.body, settle: () => fixture.whenStable(), toasts };
}

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null;
const key = (id: string, key: string) =>
  byId(id)!.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
const names = () =>
  Array.from(document.querySelectorAll('[id^="link-picker-item-"]')).map((li) => visibleText(li));

describe('LinkPicker', () => {
  it('shows the link as the rules see it and opens it in the n-th profile on its number key', async () => {
    const bridge = pickerBridge([{ url: wrapped, note: null }], {
      url: cleaned,
      index: null,
      rule: null,
      note: null,
    });
    const { settle, toasts } = await openPicker(bridge);
    expect(byId<HTMLTextAreaElement>('link-picker-url')!.value).toBe(cleaned);
    expect(names()).toEqual(['1 Alpha Pellora Profile', '2 Work Pellora Profile']);
    expect(byId('link-picker-always-label')!.textContent!.trim()).toBe(
      'Always open example.org here',
    );

    key('link-picker-filter', '2');
    await settle();
    expect(bridge.argsOf('launch_profile_url')).toEqual([
      { path: work.path, browser: 'chromium', url: cleaned, private: false },
    ]);
    expect(toasts.last()).toEqual({
      severity: 'success',
      summary: 'Link Opened',
      detail: 'Opened in Work',
      life: 2000,
    });
    expect(byId('link-picker-dialog')).toBeNull();
    expect(bridge.argsOf('add_link_rule')).toEqual([]);
  });

  it('opens an edited link in a private window and always opens its host there from then on', async () => {
    const bridge = pickerBridge([{ url: cleaned, note: null }], {
      url: cleaned,
      index: null,
      rule: null,
      note: null,
    });
    bridge.reply('add_link_rule', {
      result: { cleaning: { unwrap: true, stripTracking: false }, rules: [], notice: null },
    });
    const { settle, toasts } = await openPicker(bridge);
    const text = byId<HTMLTextAreaElement>('link-picker-url')!;
    text.value = 'https://docs.example.org/edited';
    text.dispatchEvent(new Event('input'));
    await settle();
    expect(byId('link-picker-always-label')!.textContent!.trim()).toBe(
      'Always open docs.example.org here',
    );
    byId<HTMLInputElement>('link-picker-always')!.click();
    byId<HTMLInputElement>('link-picker-private')!.click();
    await settle();

    key('link-picker-filter', 'Enter');
    await settle();
    expect(bridge.argsOf('launch_profile_url')).toEqual([
      {
        path: alpha.path,
        browser: 'firefox',
        url: 'https://docs.example.org/edited',
        private: true,
      },
    ]);
    expect(bridge.argsOf('add_link_rule')).toEqual([
      {
        rule: {
          enabled: true,
          host: 'docs.example.org',
          subdomains: true,
          path: '',
          pattern: '',
          profile: alpha,
          private: true,
        },
      },
    ]);
    expect(toasts.last()?.detail).toBe(
      'Opened in Alpha. Links to docs.example.org open there from now on',
    );
  });

  it('says why it asks about a link a rule took, and points that rule at the profile chosen', async () => {
    const gone: LinkRule = {
      id: 'r1',
      enabled: true,
      host: 'example.org',
      subdomains: true,
      path: '',
      pattern: '',
      profile: { path: '/home/ann/gone', browser: 'chromium', name: 'Gone' },
      private: false,
    };
    const note = 'The rule for example.org opens Gone, which is no longer there';
    const bridge = pickerBridge(['https://example.org/'], {
      url: 'https://example.org/',
      index: 0,
      rule: gone,
      note,
    });
    bridge.reply('update_link_rule', {
      result: { cleaning: { unwrap: true, stripTracking: false }, rules: [], notice: null },
    });
    const { settle } = await openPicker(bridge);
    expect(byId('link-picker-note')!.textContent!.trim()).toBe(note);

    byId<HTMLInputElement>('link-picker-always')!.click();
    await settle();
    key('link-picker-filter', '1');
    await settle();
    const { id, ...rule } = gone;
    expect(bridge.argsOf('update_link_rule')).toEqual([{ id, rule: { ...rule, profile: alpha } }]);
    expect(bridge.argsOf('add_link_rule')).toEqual([]);
  });
});
