import { FakeBridge } from '../../../../../testing/fake-bridge';
import { HomePage, detected, openHome, profileBridge } from '../../../../../testing/home-page';

const folder = '/home/ann/Work/Browser Profiles';
const deepFolder = '/home/ann/Work/Clients/Browser Profiles';
const inFolder = detected('Client A', { path: `${folder}/client-a`, source: folder });

async function openSources(bridge: FakeBridge): Promise<HomePage> {
  const page = await openHome(bridge);
  await page.click('home-btn-more');
  await page.chooseMenuEntry('Manage Sources');
  return page;
}

const dialog = () => document.getElementById('home-sources-dialog');
const shownSources = () =>
  Array.from(dialog()?.querySelectorAll('li') ?? []).map((li) => li.textContent?.trim());

describe('Manage Sources dialog', () => {
  it('shows the default paths and the empty state when the source list cannot be read', async () => {
    const page = await openSources(profileBridge({ sources: { error: 'poisoned lock' } }));

    expect(dialog()?.querySelector('.p-dialog-title')?.textContent).toBe('Manage Sources');
    expect(dialog()?.textContent).toContain(
      'Chrome, Brave, Edge, Arc, Firefox profiles are automatically detected from standard system locations.',
    );
    expect(dialog()?.textContent).toContain('No custom sources added yet.');
    expect(page.toasts.all).toEqual([]);

    await page.click(page.buttonByLabel('Done', dialog()!)!);
    expect(dialog()).toBeNull();
  });

  it('adds the chosen folder, shows the list the core returned and scans once more', async () => {
    const bridge = profileBridge({ sources: [deepFolder] });
    bridge.reply('shell.pick_folder', { result: folder });
    bridge.reply('add_source', { result: [folder, deepFolder] });
    const page = await openSources(bridge);
    expect(shownSources()).toEqual(['.../Work/Clients/Browser Profiles']);

    bridge.reply('list_all_source_profiles', { result: [inFolder] });
    await page.click(page.buttonByLabel('Add Source', dialog()!)!);

    expect(bridge.argsOf('shell.pick_folder')).toEqual([{ title: 'Select profile source folder' }]);
    expect(bridge.argsOf('add_source')).toEqual([{ path: folder }]);
    expect(shownSources()).toEqual([
      '.../ann/Work/Browser Profiles',
      '.../Work/Clients/Browser Profiles',
    ]);
    expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(2);
    expect(bridge.argsOf('list_profiles')).toHaveLength(1);
    expect(page.toasts.last()).toEqual({
      severity: 'success',
      summary: 'Source Added',
      detail: `Added: ${folder}`,
      life: 3000,
    });
    expect(page.rowNames()).toEqual(['Client A']);
  });

  it('says once that the sources file was damaged and where its copy is', async () => {
    const file = '/home/ann/.local/share/pellora/profile_sources.json';
    const copy = `${file}.damaged-20260325T140509Z`;
    const message =
      `The list of source folders in ${file} is damaged (it is not a JSON list of folders as ` +
      `Pellora writes it), so it starts empty. A copy of it was kept as ${copy}.`;
    const bridge = profileBridge();
    bridge.reply('take_sources_notice', {
      result: { file, problem: 'it is not a JSON list of folders', copy, message },
    });
    const page = await openHome(bridge);
    expect(page.toasts.all).toEqual([
      { severity: 'warn', summary: 'Sources List Damaged', detail: message, life: 15000 },
    ]);

    // The core answers it once; a change that finds nothing new says nothing more.
    bridge.reply('take_sources_notice', { result: null });
    bridge.reply('shell.pick_folder', { result: folder });
    bridge.reply('add_source', { result: [folder] });
    await page.click('home-btn-more');
    await page.chooseMenuEntry('Manage Sources');
    await page.click(page.buttonByLabel('Add Source Folder', dialog()!)!);
    expect(bridge.argsOf('take_sources_notice')).toHaveLength(2);
    expect(page.toasts.all.map((t) => t.summary)).toEqual(['Sources List Damaged', 'Source Added']);
  });

  it('does nothing when the folder dialog is cancelled', async () => {
    const bridge = profileBridge();
    bridge.reply('shell.pick_folder', { result: null });
    const page = await openSources(bridge);

    await page.click(page.buttonByLabel('Add Source Folder', dialog()!)!);

    expect(bridge.argsOf('add_source')).toEqual([]);
    expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(1);
    expect(page.toasts.all).toEqual([]);
    expect(dialog()?.textContent).toContain('No custom sources added yet.');
  });

  it.each([
    [
      'the core refuses the folder',
      { result: folder },
      { error: 'Path must be within home directory or mounted volumes' },
      'Path must be within home directory or mounted volumes',
    ],
    [
      'the folder dialog fails',
      { error: 'No folder dialog in this session' },
      { result: [] },
      'No folder dialog in this session',
    ],
  ])('shows the error text and keeps the list when %s', async (_case, pick, add, text) => {
    const bridge = profileBridge({ sources: [deepFolder] });
    bridge.reply('shell.pick_folder', pick);
    bridge.reply('add_source', add);
    const page = await openSources(bridge);

    await page.click(page.buttonByLabel('Add Source', dialog()!)!);

    expect(page.toasts.all).toEqual([
      { severity: 'error', summary: 'Error', detail: text, life: 4000 },
    ]);
    expect(shownSources()).toEqual(['.../Work/Clients/Browser Profiles']);
    expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(1);
  });

  it('removes a folder without asking, and its profiles leave the table after the rescan', async () => {
    const bridge = profileBridge({ sources: [folder], detected: [detected('Default'), inFolder] });
    bridge.reply('remove_source', { result: [] });
    const page = await openSources(bridge);
    expect(page.rowNames()).toEqual(['Default', 'Client A']);

    bridge.reply('list_all_source_profiles', { result: [detected('Default')] });
    const remove = dialog()!.querySelector<HTMLButtonElement>(
      'button[aria-label="Remove source"]',
    )!;
    await page.click(remove);

    expect(page.confirmation()).toBeNull();
    expect(bridge.argsOf('remove_source')).toEqual([{ path: folder }]);
    expect(page.toasts.last()).toEqual({
      severity: 'success',
      summary: 'Source Removed',
      detail: `Removed: ${folder}`,
      life: 3000,
    });
    expect(dialog()?.textContent).toContain('No custom sources added yet.');
    expect(page.rowNames()).toEqual(['Default']);
  });

  it('keeps the folder and says why when the core cannot remove it', async () => {
    const bridge = profileBridge({ sources: [folder] });
    bridge.reply('remove_source', { error: 'Read-only file system (os error 30)' });
    const page = await openSources(bridge);

    await page.click(dialog()!.querySelector<HTMLElement>('button[aria-label="Remove source"]')!);

    expect(page.toasts.last()).toEqual({
      severity: 'error',
      summary: 'Error',
      detail: 'Read-only file system (os error 30)',
      life: 4000,
    });
    expect(shownSources()).toEqual(['.../ann/Work/Browser Profiles']);
    expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(1);
  });

  it('still confirms the added folder when the rescan after it fails', async () => {
    const bridge = profileBridge();
    bridge.reply('shell.pick_folder', { result: folder });
    bridge.reply('add_source', { result: [folder] });
    const page = await openSources(bridge);

    bridge.reply('list_all_source_profiles', { error: 'Too many open files (os error 24)' });
    await page.click(page.buttonByLabel('Add Source', dialog()!)!);

    expect(page.toasts.all.map((t) => [t.summary, t.detail])).toEqual([
      ['Failed to load profiles', 'Too many open files (os error 24)'],
      ['Source Added', `Added: ${folder}`],
    ]);
  });
});
