import {
  HomePage,
  detected,
  managed,
  openHome,
  profileBridge,
} from '../../../../../testing/home-page';

const chromeWork = detected('Work', { path: '/home/ann/.config/google-chrome/Profile 1' });
const dialog = () => document.getElementById('home-details-dialog');
const field = (id: string) => document.getElementById(id) as HTMLInputElement;

async function type(page: HomePage, id: string, value: string): Promise<void> {
  const input = field(id);
  input.value = value;
  input.dispatchEvent(new Event('input'));
  await page.settle();
}

async function openDetails(page: HomePage, row = 0): Promise<void> {
  await page.click(`home-profile-${row}-more-btn`);
  await page.chooseMenuEntry('Edit Details');
}

function rowLook(page: HomePage, row = 0) {
  const cell = page.byId(`home-profile-row-${row}`)!.querySelector('td:nth-child(2)')!;
  return {
    emoji: cell.querySelector('.profile-emoji')?.textContent?.trim() ?? null,
    color: cell.querySelector<HTMLElement>('.profile-color')?.style.backgroundColor ?? null,
    pinned: cell.querySelector('.profile-pinned') !== null,
    group: cell.querySelector('.profile-group')?.textContent?.trim() ?? null,
  };
}

describe('Profile details panel', () => {
  it('edits the look of a browser profile and saves only the look, which the core puts into the record', async () => {
    const bridge = profileBridge({ detected: [chromeWork] });
    bridge.reply('get_source_profile_settings', {
      result: { emoji: '🦊', notes: 'old', launchCount: 3 },
    });
    const page = await openHome(bridge);

    await openDetails(page);
    expect(dialog()?.querySelector('.p-dialog-title')?.textContent).toBe(
      'Profile Details \u2014 Work',
    );
    expect(field('home-details-emoji').value).toBe('🦊');
    expect(field('home-details-notes').value).toBe('old');

    await page.click('home-details-color-blue');
    await type(page, 'home-details-group', ' Clients ');
    await type(page, 'home-details-tags', 'acme, beta,,acme');
    await page.click('home-details-pinned');
    bridge.reply('save_profile_look', { result: null });
    await page.click('home-details-save');

    // One call, with the look alone: a start counted meanwhile is the core's to keep.
    expect(bridge.argsOf('save_profile_look')).toEqual([
      {
        profilePath: '/home/ann/.config/google-chrome/Profile 1',
        look: {
          emoji: '🦊',
          color: '#3b82f6',
          group: 'Clients',
          tags: ['acme', 'beta'],
          notes: 'old',
          isFavorite: false,
          isPinned: true,
          isHidden: false,
        },
      },
    ]);
    expect(bridge.calls.map((c) => c.command)).not.toContain('save_source_profile_settings');
    expect(bridge.argsOf('get_source_profile_settings')).toHaveLength(1);
    expect(dialog()).toBeNull();
    expect(page.toasts.last()).toMatchObject({ severity: 'success', summary: 'Details Saved' });
    expect(rowLook(page)).toEqual({
      emoji: '🦊',
      color: 'rgb(59, 130, 246)',
      pinned: true,
      group: 'Clients',
    });
    // The pin shows in the menu of Pellora's icon in the dock.
    await page.settle();
    expect(bridge.argsOf('set_jump_list').at(-1)).toEqual({
      paths: ['/home/ann/.config/google-chrome/Profile 1'],
      names: ['Work'],
    });
  });

  it("saves a managed profile's look the same way, on Enter in a one-line field", async () => {
    const bridge = profileBridge({ managed: [managed('Daily')] });
    bridge.reply('get_source_profile_settings', { result: { browser: 'chromium' } });
    bridge.reply('save_profile_look', { result: null });
    const page = await openHome(bridge);

    await openDetails(page);
    await type(page, 'home-details-emoji', '💼');
    field('home-details-emoji').dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }),
    );
    await page.settle();

    expect(bridge.argsOf('save_profile_look')).toEqual([
      { profilePath: managed('Daily').path, look: expect.objectContaining({ emoji: '💼' }) },
    ]);
    expect(bridge.calls.map((c) => c.command)).not.toContain('save_profile_metadata_shared');
    expect(dialog()).toBeNull();
    expect(rowLook(page).emoji).toBe('💼');
  });

  it('closes on Escape without saving, and refuses a long text as the emoji', async () => {
    const bridge = profileBridge({ detected: [chromeWork] });
    bridge.reply('get_source_profile_settings', { result: {} });
    const page = await openHome(bridge);

    await openDetails(page);
    await type(page, 'home-details-emoji', 'abc');
    expect(dialog()?.textContent).toContain('Use one emoji, or at most two letters.');
    expect((document.getElementById('home-details-save') as HTMLButtonElement).disabled).toBe(true);

    document.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }),
    );
    await page.settle();
    expect(dialog()).toBeNull();
    expect(bridge.argsOf('save_profile_look')).toEqual([]);
  });

  it("shows the core's error when the record cannot be read or saved, and keeps the row as it was", async () => {
    const bridge = profileBridge({ detected: [chromeWork] });
    bridge.reply('get_source_profile_settings', {
      error: 'Failed to parse metadata: unexpected end of input',
    });
    const page = await openHome(bridge);

    await openDetails(page);
    expect(dialog()).toBeNull();
    expect(page.toasts.last()).toEqual({
      severity: 'error',
      summary: 'Cannot Edit Details',
      detail: 'Failed to parse metadata: unexpected end of input',
      life: 4000,
    });

    bridge.reply('get_source_profile_settings', { result: {} });
    bridge.reply('save_profile_look', {
      error: 'Failed to save profile settings: No space left on device',
    });
    await openDetails(page);
    await type(page, 'home-details-emoji', '🧪');
    await page.click('home-details-save');
    expect(page.toasts.last()).toEqual({
      severity: 'error',
      summary: 'Save Failed',
      detail: 'Failed to save profile settings: No space left on device',
      life: 4000,
    });
    expect(dialog()).not.toBeNull();
    expect(rowLook(page).emoji).toBeNull();
  });
});

describe('Profiles view with looks', () => {
  const rows = [detected('Alpha'), detected('Bravo'), detected('Charlie'), detected('Delta')];
  const at = (name: string) => `/home/ann/.config/google-chrome/${name}`;

  it('lists pinned rows first, hides hidden ones behind the toggle, filters by group and searches tags and notes', async () => {
    const bridge = profileBridge({
      managed: [managed('Own')],
      detected: rows,
      settings: [
        {
          path: at('Bravo'),
          metadata: { isPinned: true, group: 'Work', emoji: '💼', color: '#22c55e' },
        },
        { path: at('Charlie'), metadata: { isHidden: true, group: 'Work', notes: 'Bank login' } },
        { path: at('Delta'), metadata: { tags: ['Client-X'], color: 'red; x' } },
      ],
    });
    const page = await openHome(bridge);
    expect(bridge.argsOf('list_profile_settings')).toEqual([
      { paths: [managed('Own').path, ...rows.map((r) => r.path)] },
    ]);
    expect(page.rowNames()).toEqual(['Bravo', 'Own', 'Alpha', 'Delta']);
    expect(rowLook(page, 0)).toEqual({
      emoji: '💼',
      color: 'rgb(34, 197, 94)',
      pinned: true,
      group: 'Work',
    });
    // A colour that is not a plain hex colour is not drawn.
    expect(rowLook(page, 3).color).toBeNull();

    await page.search('client-x');
    expect(page.rowNames()).toEqual(['Delta']);
    await page.search('bank');
    expect(page.rowNames()).toEqual([]);

    await page.click('home-show-hidden');
    expect(page.rowNames()).toEqual(['Charlie']);
    await page.search('');
    expect(page.rowNames()).toEqual(['Bravo', 'Own', 'Alpha', 'Charlie', 'Delta']);

    // Sorting keeps the pinned row on top.
    await page.click(page.fixture.nativeElement.querySelector('th[psortablecolumn="name"]'));
    await page.click(page.fixture.nativeElement.querySelector('th[psortablecolumn="name"]'));
    expect(page.rowNames()).toEqual(['Bravo', 'Own', 'Delta', 'Charlie', 'Alpha']);
  });
});
