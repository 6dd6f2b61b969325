import { detected, managed, openHome, profileBridge } from '../../../../../testing/home-page';

const work = managed('Work');
const field = (id: string) => document.getElementById(id) as HTMLInputElement;
const type = (id: string, value: string) => {
  field(id).value = value;
  field(id).dispatchEvent(new Event('input'));
};
const credentialsRefused =
  'Proxy user names and passwords are never passed to the browser: enter the proxy as host:port, ' +
  'and the browser asks for them when the proxy does';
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
    bridge.reply('save_launch_settings', { error: credentialsRefused });
    const page = await openHome(bridge);

    await page.click('home-profile-0-more-btn');
    await page.chooseMenuEntry('Launch settings\u2026');
    expect(bridge.argsOf('get_profile_metadata_shared')).toEqual([{ profilePath: work.path }]);
    expect(field('launch-url').value).toBe('https://start.example');
    expect(field('launch-proxy').value).toBe('proxy:3128');
    expect(field('launch-bypass').value).toBe('localhost');
    expect(page.text('#launch-credentials-note')).toContain('the browser asks for them');

    // The core's reason shows under the field it is about, and goes once that field changes.
    type('launch-proxy', 'http://user:pw@127.0.0.1:3128');
    await page.click('launch-settings-save');
    expect(page.text('#launch-proxy-error')).toBe(credentialsRefused);
    expect(field('launch-proxy').getAttribute('aria-invalid')).toBe('true');
    expect(page.byId('launch-url-error')).toBeNull();
    expect(page.toasts.all).toEqual([]);
    expect(page.byId('launch-settings-dialog')).not.toBeNull();
    type('launch-proxy', 'proxy:3128');
    await page.settle();
    expect(page.byId('launch-proxy-error')).toBeNull();

    bridge.reply('save_launch_settings', {
      error: 'Only http and https addresses can be opened: ftp://x',
    });
    type('launch-url', 'ftp://x');
    await page.click('launch-settings-save');
    expect(page.text('#launch-url-error')).toBe(
      'Only http and https addresses can be opened: ftp://x',
    );
    expect(page.byId('launch-proxy-error')).toBeNull();

    // A start page without a scheme is saved completed.
    bridge.reply('save_launch_settings', { result: null });
    type('launch-url', 'localhost:3000/home');
    type('launch-proxy', 'socks5://proxy:1080');
    type('launch-bypass', 'localhost\n*.lan, 10.0.0.0/8\n');
    await page.click('launch-settings-save');
    expect(bridge.argsOf('save_launch_settings').at(-1)).toEqual({
      profilePath: work.path,
      launchUrl: 'http://localhost:3000/home',
      proxy: 'socks5://proxy:1080',
      proxyBypassRules: ['localhost', '*.lan', '10.0.0.0/8'],
    });
    expect(page.toasts.last()?.summary).toBe('Launch Settings Saved');
    expect(page.byId('launch-settings-dialog')).toBeNull();
  });
});
