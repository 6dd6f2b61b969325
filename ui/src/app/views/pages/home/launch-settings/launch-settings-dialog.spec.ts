import { detected, managed, openHome, profileBridge } from '../../../../../testing/home-page';

const work = managed('Work');
const field = (id: string) => document.getElementById(id) as HTMLInputElement;
const type = (id: string, value: string) => {
  field(id).value = value;
  field(id).dispatchEvent(new Event('input'));
};
const record = {
  launchUrl: 'https://start.example',
  proxy: 'proxy:3128',
  proxyBypassRules: ['localhost'],
  proxyUsername: 'me',
  proxyPassword: null,
};

describe('Launch settings dialog', () => {
  it('is offered for library profiles only', async () => {
    const page = await openHome(
      profileBridge({ managed: [work], detected: [detected('Default')] }),
    );
    const entries = () =>
      Array.from(document.querySelectorAll('[role="menuitem"]')).map((e) => e.textContent?.trim());

    await page.click('home-profile-0-more-btn');
    expect(entries()).toContain('Launch settings\u2026');
    await page.click('home-profile-1-more-btn');
    expect(entries()).not.toContain('Launch settings\u2026');
  });

  it('shows the record, saves what was typed and closes; a refused value keeps it open', async () => {
    const bridge = profileBridge({ managed: [work] });
    bridge.reply('get_profile_metadata_shared', { result: record });
    bridge.reply('save_launch_settings', {
      error: 'Invalid proxy address: nope (expected host:port)',
    });
    const page = await openHome(bridge);

    await page.click('home-profile-0-more-btn');
    await page.chooseMenuEntry('Launch settings\u2026');
    expect(bridge.argsOf('get_profile_metadata_shared')).toEqual([{ profilePath: work.path }]);
    expect(field('launch-url').value).toBe('https://start.example');
    expect(field('launch-proxy').value).toBe('proxy:3128');
    expect(field('launch-bypass').value).toBe('localhost');
    expect(page.text('#launch-credentials-note')).toContain('the browser asks for them');

    type('launch-proxy', 'nope');
    await page.click('launch-settings-save');
    expect(page.toasts.last()).toEqual({
      severity: 'error',
      summary: 'Not Saved',
      detail: 'Invalid proxy address: nope (expected host:port)',
      life: 4000,
    });
    expect(page.byId('launch-settings-dialog')).not.toBeNull();

    bridge.reply('save_launch_settings', { result: null });
    type('launch-proxy', 'socks5://proxy:1080');
    type('launch-bypass', 'localhost\n*.lan, 10.0.0.0/8\n');
    await page.click('launch-settings-save');
    expect(bridge.argsOf('save_launch_settings').at(-1)).toEqual({
      profilePath: work.path,
      launchUrl: 'https://start.example',
      proxy: 'socks5://proxy:1080',
      proxyBypassRules: ['localhost', '*.lan', '10.0.0.0/8'],
    });
    expect(page.toasts.last()?.summary).toBe('Launch Settings Saved');
    expect(page.byId('launch-settings-dialog')).toBeNull();
  });
});
