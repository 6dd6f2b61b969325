import { TestBed } from '@angular/core/testing';

import { BrowserService } from '../../../core/browsers';
import {
  HomePage,
  detected,
  managed,
  openHome,
  profileBridge,
} from '../../../../testing/home-page';

const chromeDefault = detected('Default');
const chromeWork = detected('Work', { path: '/home/ann/.config/google-chrome/Profile 1' });
const devEdition = detected('dev-edition-default', {
  browser: 'firefox-dev',
  path: '/home/ann/.mozilla/firefox/x1.dev-edition-default',
  source: 'Firefox Developer Edition (Default)',
});
const clientA = detected('Client A', {
  path: '/home/ann/Profiles/client-a',
  source: '/home/ann/Profiles',
});

const headerLine = (page: HomePage) => page.text('#home-summary');
const startButton = (page: HomePage, i: number) => `home-profile-${i}-start-btn`;
const menuButton = (page: HomePage, i: number) => `home-profile-${i}-more-btn`;
const cellText = (page: HomePage, i: number, cell: string) =>
  page.byId(`home-profile-row-${i}`)?.querySelector(`td.${cell}`)?.textContent?.trim();

describe('Profiles view', () => {
  describe('body', () => {
    it('shows the spinner while the first scan runs, then the table', async () => {
      const bridge = profileBridge();
      const scan = bridge.hold('list_all_source_profiles');
      const page = await openHome(bridge, { settled: false });

      expect(page.text('[role="status"]')).toBe('Scanning all sources...');
      expect(page.byId('home-search')).toBeNull();

      scan.resolve([chromeDefault]);
      await page.settle();
      expect(page.text('[role="status"]')).toBeUndefined();
      expect(page.rowNames()).toEqual(['Default']);
      expect(page.byId('home-search')).not.toBeNull();
    });

    it('shows the empty state, without search field, when there are no profiles', async () => {
      const page = await openHome(profileBridge());

      expect(headerLine(page)).toMatch(/^0 profiles detected \(\d+ms\)$/);
      expect(page.text('h2')).toBe('No profiles found');
      expect(page.fixture.nativeElement.textContent).toContain(
        'Add a source folder containing browser profiles, or create a new profile.',
      );
      expect(page.byId('home-search')).toBeNull();
      expect(page.byId('home-profiles-table')).toBeNull();

      await page.click(page.buttonByLabel('Manage Sources')!);
      expect(document.querySelector('#home-sources-dialog .p-dialog-title')?.textContent).toBe(
        'Manage Sources',
      );
    });

    it('lists managed rows first, then discovered ones, and counts them, one as "1 profile"', async () => {
      const page = await openHome(
        profileBridge({ managed: [managed('Zeta')], detected: [chromeDefault, clientA] }),
      );
      expect(headerLine(page)).toMatch(/^3 profiles detected \(\d+ms\)$/);
      expect(page.rowNames()).toEqual(['Zeta', 'Default', 'Client A']);
      expect(page.rowIds()).toEqual([
        'home-profile-row-0',
        'home-profile-row-1',
        'home-profile-row-2',
      ]);

      const one = await reopen(profileBridge({ managed: [managed('Work')] }));
      expect(headerLine(one)).toMatch(/^1 profile detected \(\d+ms\)$/);
    });
  });

  describe('display', () => {
    // A folder shows by its own name and its parent's: two source folders that share a long prefix
    // read apart.
    it.each([
      ['a standard location', 'Chrome (Default)', 'Chrome (Default)'],
      ['a standard location, even when long', 'A/B/C/D/E (Default)', 'A/B/C/D/E (Default)'],
      ['two pieces', '/srv/profiles', '/srv/profiles'],
      ['three pieces', '/Users/ann/Profiles', '.../ann/Profiles'],
      ['a deep folder', '/tmp/pellora-e2e-Xy/profiles-z3kY6J/Sources/team', '.../Sources/team'],
      ['a folder written with a final slash', '/home/ann/Sources/work/', '.../Sources/work'],
      ['a relative folder', 'a/b/c/d/e', '.../d/e'],
    ])('shows the source of %s as it should', async (_case, source, shown) => {
      const page = await openHome(profileBridge({ detected: [detected('P', { source })] }));
      expect(cellText(page, 0, 'source-cell')).toBe(shown);
    });

    it('gives the full source folder as the tooltip of the shortened one', async () => {
      const source = '/tmp/pellora-e2e-Xy/profiles-z3kY6J/Sources/team';
      const page = await openHome(profileBridge({ detected: [detected('P', { source })] }));
      page
        .byId('home-profile-row-0')!
        .querySelector('td.source-cell span')!
        .dispatchEvent(new MouseEvent('mouseenter'));
      await page.settle();
      expect(document.querySelector('.p-tooltip')?.textContent?.trim()).toBe(source);
    });

    it('shows the managed source text, and the generic glyph for browsers without a logo', async () => {
      const page = await openHome(
        profileBridge({ managed: [managed('Work', 'brave')], detected: [devEdition] }),
      );
      expect(cellText(page, 0, 'source-cell')).toBe('Pellora Profile');

      const logo = (i: number) =>
        page.byId(`home-profile-row-${i}`)!.querySelector('td.browser-cell app-browser-logo')!;
      expect(logo(0).querySelector('svg')!.getAttribute('fill')).toBe('#FB542B');
      expect(logo(0).querySelector('svg path')!.getAttribute('d')).toMatch(/^M/);
      expect(logo(1).querySelector('svg')).toBeNull();
      expect(logo(1).querySelector('i')!.className).toContain('pi pi-desktop');
    });

    it('marks the managed and discovered rows a browser runs on, and no others', async () => {
      const page = await openHome(
        profileBridge({
          managed: [{ ...managed('Work'), is_running: true }, managed('Banking')],
          detected: [{ ...chromeDefault, is_running: true }, chromeWork],
        }),
      );
      const badge = (i: number) =>
        page.byId(`home-profile-row-${i}`)?.querySelector('.running-badge')?.textContent?.trim();
      expect([0, 1, 2, 3].map(badge)).toEqual(['Running', undefined, 'Running', undefined]);
      expect(page.rowNames()).toEqual(['Work', 'Banking', 'Default', 'Work']);
      // The button of a running profile says what it does there: it opens a new window.
      const button = (i: number) => page.byId(startButton(page, i))?.textContent?.trim();
      expect([0, 1, 2, 3].map(button)).toEqual(['Open window', 'Start', 'Open window', 'Start']);
      expect(page.byId(startButton(page, 0))?.getAttribute('aria-label')).toBe(
        'Open a new window in Work',
      );
    });

    it("names the browser, or the build or install the row names, on the browser's logo", async () => {
      const page = await openHome(
        profileBridge({
          detected: [
            chromeDefault,
            detected('Snap', { browser: 'chromium', build: 'Chromium (Snap)' }),
            detected('Flatpak', { browser: 'firefox', install: { label: 'Firefox (Flatpak)' } }),
            detected('Gone', { browser: 'brave', browser_installed: false }),
          ],
        }),
      );
      const label = (i: number) =>
        page
          .byId(`home-profile-row-${i}`)
          ?.querySelector('td.browser-cell [role="img"]')
          ?.getAttribute('aria-label');
      expect([0, 1, 2, 3].map(label)).toEqual([
        'Chrome',
        'Chromium (Snap)',
        'Firefox (Flatpak)',
        'Brave',
      ]);
    });

    it('shows when each profile was last started and how often, and sorts by either', async () => {
      const now = Date.now();
      const ago = (hours: number) => new Date(now - hours * 3600000).toISOString();
      const [a, b, c] = [managed('A'), managed('B'), managed('C')];
      const page = await openHome(
        profileBridge({
          managed: [a, b, c],
          settings: [
            { path: a.path, metadata: { lastOpened: ago(26), launchCount: 3 } },
            { path: b.path, metadata: { lastOpened: ago(2), launchCount: 12 } },
          ],
        }),
      );
      const cells = (cell: string) => [0, 1, 2].map((i) => cellText(page, i, cell));
      expect(cells('last-opened-cell')).toEqual(['Yesterday', '2 h ago', '\u2014']);
      expect(cells('launches-cell')).toEqual(['3', '12', '\u2014']);

      const header = (label: string) =>
        Array.from(page.fixture.nativeElement.querySelectorAll('th')).find(
          (th) => (th as HTMLElement).textContent?.trim() === label,
        ) as HTMLElement;
      await page.click(header('Last opened'));
      expect(page.rowNames()).toEqual(['C', 'A', 'B']);
      await page.click(header('Launches'));
      await page.click(header('Launches'));
      expect(page.rowNames()).toEqual(['B', 'A', 'C']);
      // The sorted column is marked for assistive technology too.
      expect(header('Launches').getAttribute('aria-sort')).toBe('descending');
    });

    it('says so on the rows whose own browser is not installed', async () => {
      const brave = detected('Brave work', { browser: 'brave', browser_installed: false });
      const page = await openHome(profileBridge({ detected: [chromeDefault, brave] }));
      const badge = (i: number) =>
        page
          .byId(`home-profile-row-${i}`)
          ?.querySelector('.missing-browser-badge')
          ?.textContent?.trim();
      expect([0, 1].map(badge)).toEqual([undefined, 'Not installed']);
    });
  });

  describe('search', () => {
    const bridge = () =>
      profileBridge({
        managed: [managed('Work'), managed('Banking', 'firefox')],
        detected: [chromeDefault, chromeWork, devEdition, clientA],
      });

    it.each([
      ['default', ['Default', 'Work', 'dev-edition-default']],
      ['pellora', ['Work', 'Banking']],
      ['  WORK ', ['Work', 'Work']],
      ['firefox', ['Banking', 'dev-edition-default']],
      ['/home/ann/profiles', ['Client A']],
      ['', ['Work', 'Banking', 'Default', 'Work', 'dev-edition-default', 'Client A']],
    ])('"%s" leaves the rows whose name, browser or full source hold it', async (query, names) => {
      const page = await openHome(bridge());
      await page.search(query);
      expect(page.rowNames()).toEqual(names);
      // The count is of all rows, not of the ones the search leaves.
      expect(headerLine(page)).toMatch(/^6 profiles detected/);
    });

    it('says so when nothing matches, and numbers the rows left from 0', async () => {
      const page = await openHome(bridge());
      await page.search('nothing like it');
      expect(page.rowNames()).toEqual([]);
      expect(page.text('#home-profiles-table tbody')).toBe('No profiles match "nothing like it"');

      await page.search('client');
      expect(page.rowIds()).toEqual(['home-profile-row-0']);
      expect(page.byId(startButton(page, 0))).not.toBeNull();
    });
  });

  it('sorts by name and by source, ascending first, and reverses on a second click', async () => {
    const page = await openHome(
      profileBridge({
        managed: [managed('beta')],
        detected: [
          detected('Alpha', { source: '/home/ann/z' }),
          detected('gamma', { source: 'Chrome (Default)' }),
        ],
      }),
    );
    const header = (label: string) =>
      Array.from(page.fixture.nativeElement.querySelectorAll('th')).find(
        (th) => (th as HTMLElement).textContent?.trim() === label,
      ) as HTMLElement;

    await page.click(header('Name'));
    expect(page.rowNames()).toEqual(['Alpha', 'beta', 'gamma']);
    await page.click(header('Name'));
    expect(page.rowNames()).toEqual(['gamma', 'beta', 'Alpha']);
    await page.click(header('Source'));
    expect(page.rowNames()).toEqual(['Alpha', 'gamma', 'beta']);

    // Row ids follow the order on screen, and the sort holds while searching.
    await page.search('a');
    expect(page.rowNames()).toEqual(['Alpha', 'gamma', 'beta']);
    expect(page.byId('home-profile-row-0')!.textContent).toContain('Alpha');
  });

  describe('launch', () => {
    it('launches by path and browser from the Start button and on a double click of the row', async () => {
      const bridge = profileBridge({ managed: [managed('Work', 'firefox')], detected: [clientA] });
      bridge.reply('launch_source_profile', { result: null });
      const page = await openHome(bridge);

      await page.click(startButton(page, 0));
      expect(page.toasts.last()).toEqual({
        severity: 'success',
        summary: 'Launched',
        detail: 'Work launched successfully',
        life: 2000,
      });

      await page.doubleClick('home-profile-row-1');
      // A double click on the Start button is two clicks of the button, not a third launch.
      await page.doubleClick(startButton(page, 1));
      // Clicks on the check box and the menu cell never launch.
      await page.doubleClick(page.byId('home-profile-row-1')!.querySelector('td')!);

      expect(bridge.argsOf('launch_source_profile')).toEqual([
        { path: managed('Work').path, browser: 'firefox' },
        { path: clientA.path, browser: 'chrome' },
        { path: clientA.path, browser: 'chrome' },
        { path: clientA.path, browser: 'chrome' },
      ]);
    });

    it('warns, and calls the start no failure, when the browser started but its record was not written', async () => {
      const bridge = profileBridge({ managed: [managed('Work')] });
      bridge.reply('launch_source_profile', {
        result: {
          warning: 'The start was not recorded: Failed to write metadata: No space left on device',
        },
      });
      const page = await openHome(bridge);

      await page.click(startButton(page, 0));
      expect(page.toasts.last()).toEqual({
        severity: 'warn',
        summary: 'Launched',
        detail:
          'Work launched. The start was not recorded: Failed to write metadata: No space left on device',
        life: 6000,
      });
    });

    it("shows the core's error text when the launch fails", async () => {
      const bridge = profileBridge({ detected: [clientA] });
      bridge.reply('launch_source_profile', {
        error: 'Please wait before launching this profile again',
      });
      const page = await openHome(bridge);

      await page.click(startButton(page, 0));
      expect(page.toasts.last()).toEqual({
        severity: 'error',
        summary: 'Launch Failed',
        detail: 'Please wait before launching this profile again',
        life: 4000,
      });
      expect(page.rowNames()).toEqual(['Client A']);
    });
  });

  describe('running marks', () => {
    const badge = (page: HomePage, i: number) =>
      page.byId(`home-profile-row-${i}`)?.querySelector('.running-badge')?.textContent?.trim();

    it('follow the browser after Start and when the window gets the focus back, without a scan', async () => {
      const bridge = profileBridge({ managed: [managed('Work')], detected: [clientA] });
      bridge.reply('launch_source_profile', { result: null });
      const held = bridge.hold('check_running_profiles');
      const page = await openHome(bridge);
      expect([badge(page, 0), badge(page, 1)]).toEqual([undefined, undefined]);

      await page.click(startButton(page, 1));
      // Right after the start the listed profiles are checked, not scanned again.
      expect(bridge.argsOf('check_running_profiles').at(-1)).toEqual({
        paths: [managed('Work').path, clientA.path],
      });
      held.resolve([clientA.path]);
      await vi.waitFor(async () => {
        await page.settle();
        expect([badge(page, 0), badge(page, 1)]).toEqual([undefined, 'Running']);
      });

      // The browser was closed; the next check, here on the window's focus, takes the mark away.
      bridge.reply('check_running_profiles', { result: [] });
      window.dispatchEvent(new Event('focus'));
      await vi.waitFor(async () => {
        await page.settle();
        expect(badge(page, 1)).toBeUndefined();
      });
      expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(1);
      expect(bridge.argsOf('list_profiles')).toHaveLength(1);
    });

    it('keep what was known when a check fails', async () => {
      const bridge = profileBridge({ detected: [{ ...clientA, is_running: true }] });
      bridge.reply('check_running_profiles', { error: 'Task join error: busy' });
      const page = await openHome(bridge);
      window.dispatchEvent(new Event('focus'));
      await page.settle();
      expect(bridge.argsOf('check_running_profiles').length).toBeGreaterThan(0);
      expect(badge(page, 0)).toBe('Running');
      expect(page.toasts.all).toEqual([]);
    });
  });

  describe('deleting one profile', () => {
    async function deleteFirstRow(reply: { result: unknown } | { error: string }) {
      const bridge = profileBridge({ managed: [managed('Work')], detected: [clientA] });
      bridge.reply('delete_source_profiles', reply);
      const page = await openHome(bridge);
      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Delete');
      expect(page.confirmation()).toEqual({
        header: 'Delete Profile',
        message:
          'Are you sure you want to permanently delete "Work" from disk? This cannot be undone.',
      });
      await page.answerConfirmation('Delete');
      expect(bridge.argsOf('delete_source_profiles')).toEqual([
        { paths: [managed('Work').path], requestId: expect.any(String) },
      ]);
      return page;
    }

    it('removes the row of a managed profile the core deleted', async () => {
      const page = await deleteFirstRow({ result: [] });
      expect(page.toasts.last()).toEqual({
        severity: 'success',
        summary: 'Deleted',
        detail: '"Work" deleted',
        life: 3000,
      });
      expect(page.rowNames()).toEqual(['Client A']);
    });

    it("keeps the row and shows the core's message when it was not deleted", async () => {
      const message = `Refused to delete (outside safe dirs): ${managed('Work').path}`;
      const page = await deleteFirstRow({ result: [message] });
      expect(page.toasts.last()).toEqual({
        severity: 'warn',
        summary: 'Delete Warning',
        detail: message,
        life: 6000,
      });
      expect(page.rowNames()).toEqual(['Work', 'Client A']);
    });

    it('keeps the row when the call fails', async () => {
      const page = await deleteFirstRow({ error: 'Unknown command: delete_source_profiles' });
      expect(page.toasts.last()).toEqual({
        severity: 'error',
        summary: 'Delete Failed',
        detail: 'Unknown command: delete_source_profiles',
        life: 4000,
      });
      expect(page.rowNames()).toEqual(['Work', 'Client A']);
    });

    it('says why instead of asking when a browser runs on the profile', async () => {
      const bridge = profileBridge({ detected: [clientA] });
      const refusal = `${clientA.path} is in use by Chrome; close it first`;
      bridge.reply('deletion_refusals', { result: [refusal] });
      const page = await openHome(bridge);
      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Delete');

      expect(page.confirmation()).toBeNull();
      expect(bridge.argsOf('deletion_refusals')).toEqual([{ paths: [clientA.path] }]);
      expect(page.toasts.last()).toEqual({
        severity: 'warn',
        summary: 'Cannot Delete',
        detail: refusal,
        life: 6000,
      });
      expect(bridge.argsOf('delete_source_profiles')).toEqual([]);
      expect(page.rowNames()).toEqual(['Client A']);
    });

    it('shows how far a deletion that takes a moment has come, and closes when it ends', async () => {
      const bridge = profileBridge({ managed: [managed('Work')] });
      const deletion = bridge.hold('delete_source_profiles');
      bridge.reply('delete_progress', {
        result: { folder: 0, folders: 1, removed_entries: 1024, total_entries: 3004 },
      });
      const page = await openHome(bridge);
      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Delete');
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
      try {
        const confirm = document.querySelector<HTMLElement>(
          '.p-confirmdialog[role="alertdialog"]',
        )!;
        page.buttonByLabel('Delete', confirm)!.click();
        page.fixture.detectChanges();
        // Quick deletions end before the dialog would show.
        await vi.advanceTimersByTimeAsync(300);
        page.fixture.detectChanges();
        expect(page.byId('home-delete-dialog')).toBeNull();
        await vi.advanceTimersByTimeAsync(200);
        page.fixture.detectChanges();
        const dialog = page.byId('home-delete-dialog')!;
        expect(dialog.textContent).toContain('Deleting "Work"…');
        expect(dialog.textContent).toContain('1,024 of 3,004 files removed');
        const [args] = bridge.argsOf('delete_source_profiles') as { requestId: string }[];
        expect(bridge.argsOf('delete_progress')).toContainEqual({ requestId: args.requestId });
      } finally {
        vi.useRealTimers();
      }
      deletion.resolve([]);
      await page.settle();
      expect(page.byId('home-delete-dialog')).toBeNull();
      expect(page.toasts.last()?.summary).toBe('Deleted');
      expect(page.rowNames()).toEqual([]);
    });

    it('deletes nothing when the question is answered with Cancel', async () => {
      const bridge = profileBridge({ detected: [clientA] });
      const page = await openHome(bridge);
      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Delete');
      await page.answerConfirmation('Cancel');

      expect(bridge.argsOf('delete_source_profiles')).toEqual([]);
      expect(page.rowNames()).toEqual(['Client A']);
      expect(page.toasts.all).toEqual([]);
    });
  });

  describe('deleting the selection', () => {
    const first = detected('Profile 1', { path: '/home/ann/.config/chromium/Profile 1' });
    const second = detected('Profile 10', { path: '/home/ann/.config/chromium/Profile 10' });
    const other = detected('Other', { path: '/home/ann/.config/chromium/Other' });

    async function deleteSelection(reply: { result: unknown } | { error: string }) {
      const bridge = profileBridge({ detected: [first, second, other] });
      bridge.reply('delete_source_profiles', reply);
      const page = await openHome(bridge);
      await page.select(1);
      await page.select(0);
      expect(page.text('[aria-label="Selection"] span')).toBe('2 selected');

      await page.click('home-bulk-delete');
      expect(page.confirmation()).toEqual({
        header: 'Delete Profiles',
        message:
          'Are you sure you want to permanently delete 2 profile(s) from disk? This cannot be undone.',
      });
      await page.answerConfirmation('Delete');
      // In the order they were selected.
      expect(bridge.argsOf('delete_source_profiles')).toEqual([
        { paths: [second.path, first.path], requestId: expect.any(String) },
      ]);
      return page;
    }

    it.each([
      {
        outcome: 'all deleted',
        reply: { result: [] },
        toast: {
          severity: 'success',
          summary: 'Deleted',
          detail: '2 profile(s) deleted',
          life: 3000,
        },
        left: ['Other'],
        selected: undefined,
      },
      {
        // "Profile 1" is part of the path in the message about "Profile 10": only "Profile 10" stays.
        outcome: 'partly deleted',
        reply: { result: [`Failed to delete '${second.path}': Permission denied`] },
        toast: {
          severity: 'warn',
          summary: 'Partial Delete',
          detail: `Failed to delete '${second.path}': Permission denied`,
          life: 6000,
        },
        left: ['Profile 10', 'Other'],
        selected: undefined,
      },
      {
        outcome: 'not deleted with two messages',
        reply: {
          result: [`Path does not exist: ${second.path}`, `Path does not exist: ${first.path}`],
        },
        toast: {
          severity: 'warn',
          summary: 'Partial Delete',
          detail: `Path does not exist: ${second.path}\nPath does not exist: ${first.path}`,
          life: 6000,
        },
        left: ['Profile 1', 'Profile 10', 'Other'],
        selected: undefined,
      },
      {
        outcome: 'failed',
        reply: { error: 'poisoned lock: another task failed inside' },
        toast: {
          severity: 'error',
          summary: 'Delete Failed',
          detail: 'poisoned lock: another task failed inside',
          life: 4000,
        },
        left: ['Profile 1', 'Profile 10', 'Other'],
        selected: '2 selected',
      },
    ])('when $outcome', async ({ reply, toast, left, selected }) => {
      const page = await deleteSelection(reply);
      expect(page.toasts.last()).toEqual(toast);
      expect(page.rowNames()).toEqual(left);
      expect(page.text('[aria-label="Selection"] span')).toBe(selected);
    });

    it('keeps each check mark with its profile when the search moves the rows', async () => {
      const page = await openHome(profileBridge({ detected: [first, second, other] }));
      const checked = () =>
        page
          .rowIds()
          .map((id) => page.byId(id)!.querySelector<HTMLInputElement>('input[type="checkbox"]')!)
          .map((box) => box.checked);
      await page.select(0);
      expect(checked()).toEqual([true, false, false]);

      await page.search('other');
      expect(page.rowNames()).toEqual(['Other']);
      expect(checked()).toEqual([false]);

      await page.search('');
      expect(checked()).toEqual([true, false, false]);
      expect(page.text('[aria-label="Selection"] span')).toBe('1 selected');
    });

    it('counts and deletes only the selected rows the search leaves on screen', async () => {
      const bridge = profileBridge({ detected: [first, second, other] });
      bridge.reply('delete_source_profiles', { result: [] });
      const page = await openHome(bridge);
      await page.select(0);
      await page.select(2);
      expect(page.text('[aria-label="Selection"] span')).toBe('2 selected');

      await page.search('other');
      expect(page.text('[aria-label="Selection"] span')).toBe('1 selected');
      await page.search('profile 10');
      expect(page.text('[aria-label="Selection"]')).toBeUndefined();

      await page.search('profile');
      await page.select(1);
      expect(page.text('[aria-label="Selection"] span')).toBe('2 selected');
      await page.click('home-bulk-delete');
      expect(page.confirmation()?.message).toBe(
        'Are you sure you want to permanently delete 2 profile(s) from disk? This cannot be undone.',
      );
      await page.answerConfirmation('Delete');
      // "Other" was checked but hidden by the search: it stays on disk.
      expect(bridge.argsOf('delete_source_profiles')).toEqual([
        { paths: [first.path, second.path], requestId: expect.any(String) },
      ]);
      expect(page.toasts.last()?.detail).toBe('2 profile(s) deleted');
      await page.search('');
      expect(page.rowNames()).toEqual(['Other']);
    });

    it('names the rows a browser runs on and asks about the others only', async () => {
      const bridge = profileBridge({ detected: [first, second, other] });
      const refusal = `Chromium is running on /home/ann/.config/chromium; close it first to delete ${first.path}`;
      bridge.reply('deletion_refusals', { result: [refusal] });
      bridge.reply('delete_source_profiles', { result: [] });
      const page = await openHome(bridge);
      await page.select(0);
      await page.select(1);
      await page.click('home-bulk-delete');

      expect(page.toasts.last()).toEqual({
        severity: 'warn',
        summary: 'Cannot Delete',
        detail: refusal,
        life: 6000,
      });
      expect(page.confirmation()?.message).toBe(
        'Are you sure you want to permanently delete 1 profile(s) from disk? This cannot be undone.',
      );
      await page.answerConfirmation('Delete');
      expect(bridge.argsOf('delete_source_profiles')).toEqual([
        { paths: [second.path], requestId: expect.any(String) },
      ]);
      expect(page.rowNames()).toEqual(['Profile 1', 'Other']);
    });

    it('selects and clears the rows the search leaves with the header check box', async () => {
      const page = await openHome(profileBridge({ detected: [first, second, other] }));
      await page.search('profile');
      await page.click(
        page.fixture.nativeElement.querySelector('th input[type="checkbox"]') as HTMLElement,
      );
      expect(page.text('[aria-label="Selection"] span')).toBe('2 selected');

      await page.click(page.buttonByLabel('Clear')!);
      expect(page.text('[aria-label="Selection"]')).toBeUndefined();
    });
  });

  describe('loading', () => {
    it('shows one toast when the scan fails, keeps the managed rows and scans again on the next visit', async () => {
      const bridge = profileBridge({
        managed: [managed('Work')],
        detected: { error: 'poisoned lock: another task failed inside' },
      });
      const page = await openHome(bridge);

      expect(page.toasts.all).toEqual([
        {
          severity: 'error',
          summary: 'Failed to load profiles',
          detail: 'poisoned lock: another task failed inside',
          life: 4000,
        },
      ]);
      expect(page.rowNames()).toEqual(['Work']);
      expect(headerLine(page)).toBe('1 profile detected');

      bridge.reply('list_all_source_profiles', { result: [chromeDefault] });
      await page.revisit();
      expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(2);
      // The managed list loaded fine the first time and is not asked again.
      expect(bridge.argsOf('list_profiles')).toHaveLength(1);
      expect(page.rowNames()).toEqual(['Work', 'Default']);
    });

    it('shows one toast when both lists fail, and the empty state', async () => {
      const page = await openHome(
        profileBridge({
          managed: { error: 'Permission denied (os error 13)' },
          detected: { error: 'Permission denied (os error 13)' },
        }),
      );
      expect(page.toasts.all.map((t) => t.summary)).toEqual(['Failed to load profiles']);
      expect(page.text('h2')).toBe('No profiles found');
    });

    it('shows the cached lists on the next visit without scanning again, and rescans on Refresh', async () => {
      const bridge = profileBridge({ managed: [managed('Work')], detected: [chromeDefault] });
      const page = await openHome(bridge);
      const shownTime = headerLine(page);
      expect(TestBed.inject(BrowserService).lastLoadTimeMs()).not.toBeNull();

      await page.revisit();
      expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(1);
      expect(bridge.argsOf('list_profiles')).toHaveLength(1);
      expect(headerLine(page)).toBe(shownTime);
      expect(page.rowNames()).toEqual(['Work', 'Default']);

      bridge.reply('list_all_source_profiles', { result: [] });
      await page.click('home-btn-refresh');
      expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(2);
      expect(bridge.argsOf('list_profiles')).toHaveLength(2);
      expect(page.rowNames()).toEqual(['Work']);

      // F5 does the same, and the page is never reloaded by it.
      const f5 = new KeyboardEvent('keydown', { key: 'F5', cancelable: true });
      window.dispatchEvent(f5);
      await page.settle();
      expect(f5.defaultPrevented).toBe(true);
      expect(bridge.argsOf('list_all_source_profiles')).toHaveLength(3);
    });
  });

  describe('row menu', () => {
    it('shows the profile details and the traffic dialog; a discovered profile cannot be cloned', async () => {
      const page = await openHome(profileBridge({ detected: [clientA] }));

      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Info');
      expect(page.toasts.last()).toEqual({
        severity: 'info',
        summary: 'Client A',
        detail: 'Browser: chrome\nPath: /home/ann/Profiles/client-a\nSource: /home/ann/Profiles',
        life: 6000,
      });

      await page.click(menuButton(page, 0));
      const clone = Array.from(document.querySelectorAll<HTMLElement>('[role="menuitem"]')).find(
        (item) => item.textContent?.trim() === 'Clone profile',
      );
      expect(clone?.getAttribute('aria-disabled')).toBe('true');
      await page.click(menuButton(page, 0));

      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Traffic Details');
      const dialog = page.byId('home-traffic-dialog')!;
      expect(dialog.querySelector('.p-dialog-title')?.textContent).toBe(
        'Traffic Details \u2014 Client A',
      );
      expect(dialog.textContent).toContain('No traffic data available');
      await page.click(page.buttonByLabel('Close', dialog)!);
      expect(page.byId('home-traffic-dialog')).toBeNull();
    });

    it('clones a library profile and shows the copy with its looks at once, or the reason it failed', async () => {
      const look = { emoji: '💼', color: '#3b82f6', group: 'Clients', isFavorite: true };
      const copy = managed('Work (copy)');
      const bridge = profileBridge({
        managed: [managed('Work')],
        settings: [{ path: managed('Work').path, metadata: look }],
      });
      bridge.reply('clone_progress', { result: null });
      bridge.reply('clone_profile', { result: copy });
      const page = await openHome(bridge);
      bridge.reply('list_profile_settings', { result: [{ path: copy.path, metadata: look }] });

      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Clone profile');
      expect(bridge.argsOf('clone_profile')).toEqual([{ id: 'work' }]);
      expect(page.rowNames()).toEqual(['Work', 'Work (copy)']);
      const copied = page.byId('home-profile-row-1')!;
      expect(copied.querySelector('.profile-emoji')?.textContent?.trim()).toBe('💼');
      expect(copied.querySelector('.profile-group')?.textContent?.trim()).toBe('Clients');
      expect(copied.querySelector('.profile-favorite')).not.toBeNull();
      // The original keeps its own looks.
      expect(page.byId('home-profile-row-0')!.querySelector('.profile-emoji')).not.toBeNull();
      expect(page.toasts.last()).toEqual({
        severity: 'success',
        summary: 'Profile Cloned',
        detail: '"Work (copy)" has been created',
        life: 3000,
      });

      bridge.reply('clone_profile', { error: 'Failed to copy profile: No space left on device' });
      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Clone profile');
      expect(page.toasts.last()).toEqual({
        severity: 'error',
        summary: 'Clone Failed',
        detail: 'Failed to copy profile: No space left on device',
        life: 4000,
      });
      expect(page.rowNames()).toEqual(['Work', 'Work (copy)']);
    });

    it("opens a typed address in the row's profile and keeps the dialog when it is refused", async () => {
      const bridge = profileBridge({ detected: [clientA] });
      bridge.reply('launch_profile_url', {
        error: 'Only http and https addresses can be opened: javascript:x',
      });
      const page = await openHome(bridge);

      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Open URL\u2026');
      const input = page.byId('home-open-url-input') as HTMLInputElement;
      const type = async (text: string) => {
        input.value = text;
        input.dispatchEvent(new Event('input'));
        await page.settle();
      };
      expect(page.byId('home-open-url-submit')?.hasAttribute('disabled')).toBe(true);
      await type(' javascript:x ');
      await page.click('home-open-url-submit');
      // The core's reason shows under the field, not as a toast, and goes once the address changes.
      expect(page.text('#home-open-url-error')).toBe(
        'Only http and https addresses can be opened: javascript:x',
      );
      expect(input.getAttribute('aria-invalid')).toBe('true');
      expect(page.toasts.all).toEqual([]);
      expect(page.byId('home-open-url-dialog')).not.toBeNull();
      await type('example.org/a');
      expect(page.byId('home-open-url-error')).toBeNull();

      // An address without a scheme is shown completed in the field before it opens.
      bridge.reply('launch_profile_url', { result: null });
      const opened = bridge.hold('launch_profile_url');
      input.form!.dispatchEvent(new Event('submit'));
      page.fixture.detectChanges();
      expect(input.value).toBe('https://example.org/a');
      opened.resolve(null);
      await page.settle();
      expect(bridge.argsOf('launch_profile_url')).toEqual([
        { path: clientA.path, browser: 'chrome', url: 'javascript:x', private: false },
        { path: clientA.path, browser: 'chrome', url: 'https://example.org/a', private: false },
      ]);
      expect(page.toasts.last()).toEqual({
        severity: 'success',
        summary: 'Link Opened',
        detail: 'Opened in Client A',
        life: 2000,
      });
      expect(page.byId('home-open-url-dialog')).toBeNull();
    });

    it("opens a private window of the row's profile from its menu", async () => {
      const bridge = profileBridge({ detected: [clientA] });
      bridge.reply('launch_profile_url', { result: null });
      const page = await openHome(bridge);

      await page.click(menuButton(page, 0));
      await page.chooseMenuEntry('Open in a private window');
      expect(bridge.argsOf('launch_profile_url')).toEqual([
        { path: clientA.path, browser: 'chrome', url: null, private: true },
      ]);
      expect(page.toasts.last()).toEqual({
        severity: 'success',
        summary: 'Launched',
        detail: 'A private window of Client A opened',
        life: 2000,
      });
    });
  });
});

async function reopen(bridge: ReturnType<typeof profileBridge>): Promise<HomePage> {
  TestBed.resetTestingModule();
  return openHome(bridge);
}
