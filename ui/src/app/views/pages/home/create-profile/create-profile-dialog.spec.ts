import { FakeBridge } from '../../../../../testing/fake-bridge';
import {
  HomePage,
  detected,
  installed,
  managed,
  openHome,
  profileBridge,
} from '../../../../../testing/home-page';

const folder = '/home/ann/Work/Clients/Browser Profiles';

const dialog = () => document.getElementById('create-profile-dialog');
const dialogText = () => dialog()?.textContent?.replace(/\s+/g, ' ').trim() ?? '';
const createButton = () => document.getElementById('create-btn-submit') as HTMLButtonElement;
const nameInput = () => document.getElementById('create-profile-name') as HTMLInputElement | null;
const tiles = () =>
  Array.from(dialog()?.querySelectorAll<HTMLElement>('[id^="create-browser-"]') ?? []).map((t) => [
    t.id,
    t.textContent?.trim(),
  ]);

async function openCreate(bridge: FakeBridge, { settled = true } = {}): Promise<HomePage> {
  const page = await openHome(bridge);
  page.byId('home-btn-create')!.click();
  if (settled) await page.settle();
  else page.fixture.detectChanges();
  return page;
}

async function typeName(page: HomePage, name: string): Promise<void> {
  const input = nameInput()!;
  input.value = name;
  input.dispatchEvent(new Event('input'));
  await page.settle();
}

async function chooseLocation(page: HomePage, label: string): Promise<void> {
  document.querySelector<HTMLElement>('#create-profile-source')!.click();
  await page.settle();
  const option = Array.from(document.querySelectorAll<HTMLElement>('[role="option"]')).find(
    (o) => o.textContent?.trim() === label,
  );
  if (!option) throw new Error(`no location ${label}`);
  option.click();
  await page.settle();
}

describe('New Profile dialog', () => {
  it('shows "Detecting browsers..." while the browsers are asked for, then one tile each', async () => {
    const bridge = profileBridge();
    const query = bridge.hold('list_installed_browsers');
    const page = await openCreate(bridge, { settled: false });

    expect(dialog()?.querySelector('.p-dialog-title')?.textContent).toBe('New Profile');
    expect(dialogText()).toContain('Detecting browsers...');
    expect(createButton().disabled).toBe(true);

    query.resolve([installed['chrome'], installed['brave']]);
    await page.settle();
    expect(tiles()).toEqual([
      ['create-browser-chrome', 'Google Chrome'],
      ['create-browser-brave', 'Brave'],
    ]);
    // Nothing but the browser is asked for until one is chosen.
    expect(nameInput()).toBeNull();
    expect(document.getElementById('create-profile-source')).toBeNull();
  });

  it('warns when the browsers cannot be listed, and Retry asks again without a second warning', async () => {
    const bridge = profileBridge();
    bridge.reply('list_installed_browsers', { error: 'Unknown command: list_installed_browsers' });
    const page = await openCreate(bridge);

    expect(page.toasts.all).toEqual([
      {
        severity: 'warn',
        summary: 'Warning',
        detail: 'Failed to load browsers: Unknown command: list_installed_browsers',
        life: 3000,
      },
    ]);
    expect(dialogText()).toContain('No supported browsers detected.');

    await page.click(page.buttonByLabel('Retry', dialog()!)!);
    expect(bridge.argsOf('list_installed_browsers')).toHaveLength(2);
    expect(page.toasts.all).toHaveLength(1);
    expect(dialogText()).toContain('No supported browsers detected.');

    bridge.reply('list_installed_browsers', { result: [installed['firefox']] });
    await page.click(page.buttonByLabel('Retry', dialog()!)!);
    expect(tiles()).toEqual([['create-browser-firefox', 'Firefox']]);
  });

  it('waits for a running scan instead of asking, then offers Retry', async () => {
    const bridge = profileBridge({ managed: [managed('Work')] });
    bridge.reply('list_installed_browsers', { result: [installed['chrome']] });
    const page = await openHome(bridge);
    const scan = bridge.hold('list_all_source_profiles');
    await page.click('home-btn-refresh', { settled: false });
    await page.click('home-btn-create', { settled: false });

    expect(dialogText()).toContain('Detecting browsers...');
    expect(bridge.argsOf('list_installed_browsers')).toEqual([]);

    scan.resolve([]);
    await page.settle();
    expect(dialogText()).toContain('No supported browsers detected.');
    await page.click(page.buttonByLabel('Retry', dialog()!)!);
    expect(tiles()).toEqual([['create-browser-chrome', 'Google Chrome']]);
  });

  it("fills the name from the first browser chosen and keeps it after that, or the user's own", async () => {
    const bridge = profileBridge();
    bridge.reply('list_installed_browsers', { result: [installed['chrome'], installed['brave']] });
    const page = await openCreate(bridge);

    await page.click('create-browser-brave');
    expect(nameInput()!.value).toBe('Brave Profile');
    expect(document.getElementById('create-browser-brave')!.getAttribute('aria-pressed')).toBe(
      'true',
    );
    await page.click('create-browser-chrome');
    expect(nameInput()!.value).toBe('Brave Profile');
    expect(document.getElementById('create-browser-brave')!.getAttribute('aria-pressed')).toBe(
      'false',
    );

    await typeName(page, '');
    await typeName(page, 'Shopping');
    await page.click('create-browser-brave');
    expect(nameInput()!.value).toBe('Shopping');
  });

  it.each([
    ['an empty name', '', true],
    ['a name of spaces', '   ', true],
    ['a name', ' Work ', false],
  ])('keeps Create disabled for %s', async (_case, name, disabled) => {
    const bridge = profileBridge();
    bridge.reply('list_installed_browsers', { result: [installed['chrome']] });
    const page = await openCreate(bridge);
    await page.click('create-browser-chrome');
    await typeName(page, name);

    expect(createButton().disabled).toBe(disabled);
  });

  it.each([
    ['Default AppData', { browser: 'chromium', name: 'Work' }],
    ['.../Work/Clients/Browser Profiles', { browser: 'chromium', name: 'Work', baseDir: folder }],
  ])(
    'creates in %s, adds the row at once among the managed rows and closes',
    async (location, args) => {
      const bridge = profileBridge({
        managed: [managed('Banking')],
        detected: [detected('Default')],
        sources: [folder],
      });
      bridge.reply('list_installed_browsers', { result: [installed['chromium']] });
      const created = { ...managed('Work', 'chromium'), path: `${folder}/Work` };
      bridge.reply('create_profile', { result: created });
      const page = await openCreate(bridge);

      await page.click('create-browser-chromium');
      await chooseLocation(page, location);
      await typeName(page, '  Work ');
      await page.click(createButton());

      // Exactly these keys: no baseDir at all for the default place.
      expect(bridge.argsOf('create_profile')).toEqual([args]);
      expect(page.toasts.last()).toEqual({
        severity: 'success',
        summary: 'Profile Created',
        detail: '"Work" has been created',
        life: 3000,
      });
      expect(dialog()).toBeNull();
      expect(page.rowNames()).toEqual(['Banking', 'Work', 'Default']);
      expect(bridge.argsOf('list_profiles')).toHaveLength(1);

      // The next opening starts from nothing chosen.
      await page.click('home-btn-create');
      expect(nameInput()).toBeNull();
      expect(dialog()!.querySelector('[aria-pressed="true"]')).toBeNull();
    },
  );

  it('creates with no baseDir when no location was chosen', async () => {
    const bridge = profileBridge({ sources: [folder] });
    bridge.reply('list_installed_browsers', { result: [installed['chrome']] });
    bridge.reply('create_profile', { result: managed('Google Chrome Profile') });
    const page = await openCreate(bridge);

    await page.click('create-browser-chrome');
    expect(
      document.querySelector('#create-profile-source [role="combobox"]')?.textContent?.trim(),
    ).toBe('Select where to create...');
    await page.click(createButton());

    expect(bridge.argsOf('create_profile')).toEqual([
      { browser: 'chrome', name: 'Google Chrome Profile' },
    ]);
  });

  it('keeps the dialog open with its inputs and the reason under the name when the core refuses it', async () => {
    const bridge = profileBridge();
    bridge.reply('list_installed_browsers', { result: [installed['chrome']] });
    bridge.reply('create_profile', {
      error: 'Profile name contains invalid characters (< > : " | ? *)',
    });
    const page = await openCreate(bridge);

    await page.click('create-browser-chrome');
    await typeName(page, 'What?');
    await page.click(createButton());

    expect(page.text('#create-profile-error')).toBe(
      'Profile name contains invalid characters (< > : " | ? *)',
    );
    expect(nameInput()!.getAttribute('aria-invalid')).toBe('true');
    expect(page.toasts.all).toEqual([]);
    expect(dialog()).not.toBeNull();
    expect(nameInput()!.value).toBe('What?');
    expect(createButton().disabled).toBe(false);
    expect(page.text('h2')).toBe('No profiles found');

    await typeName(page, 'What');
    expect(page.byId('create-profile-error')).toBeNull();
  });
});
