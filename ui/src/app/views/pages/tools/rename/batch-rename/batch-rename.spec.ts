import { TestBed } from '@angular/core/testing';
import { MessageService } from 'primeng/api';

import { FakeBridge, provideFakeBridge } from '../../../../../../testing/fake-bridge';
import { visibleText } from '../../../../../../testing/kit-overlays';
import { recordToasts } from '../../../../../../testing/toasts';
import { BatchRename } from './batch-rename';
import { DiskListing } from './disk-rename';

async function openBatchRename(bridge?: FakeBridge) {
  TestBed.configureTestingModule({
    providers: [MessageService, ...(bridge ? [provideFakeBridge(bridge)] : [])],
  });
  const toasts = recordToasts();
  const fixture = TestBed.createComponent(BatchRename);
  const page = fixture.nativeElement as HTMLElement;
  const settle = () => fixture.whenStable();
  const click = async (id: string) => {
    page.querySelector<HTMLElement>(`#${id}`)!.click();
    await settle();
  };
  const type = async (id: string, value: string) => {
    const field = page.querySelector<HTMLInputElement | HTMLTextAreaElement>(`#${id}`)!;
    field.value = value;
    field.dispatchEvent(new Event('input'));
    await settle();
  };
  const heading = () => visibleText(page.querySelector('h2')!);
  // Each row as its old name, its new name and its problem, as read on screen.
  const rows = () =>
    Array.from(page.querySelectorAll('#rename-preview li'), (row) =>
      ['.rename-old', '.rename-new', '.rename-problem']
        .map((part) => row.querySelector(part)?.textContent!.replace(/\s+/g, ' ').trim() ?? '')
        .filter((text) => text)
        .join(' '),
    );
  await settle();
  return { page, click, type, heading, rows, toasts, settle };
}

const LISTING: DiskListing = {
  folder: '/home/ann/Photos',
  entries: [
    { name: 'IMG_1.jpg', id: '1:11', kind: 'file' },
    { name: 'IMG_2.jpg', id: '1:12', kind: 'file' },
    { name: 'notes.txt', id: '1:13', kind: 'file' },
  ],
  taken: ['.hidden', 'Photo_2.jpg'],
  longest_name: 255,
  skipped: 0,
};

describe('BatchRename', () => {
  it('previews the new names as options change, counts the changed ones and copies them', async () => {
    const copied: string[] = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: async (text: string) => void copied.push(text) },
    });
    const { page, click, type, heading, rows } = await openBatchRename();
    expect(visibleText(page)).toContain('Enter file names to preview');
    expect(page.querySelector('#rename-btn-copy')).toBeNull();

    await type('rename-input', '  a.txt\n\nIMG_1.jpg  \n');
    expect(rows()).toEqual(['a.txt a.txt', 'IMG_1.jpg IMG_1.jpg']);
    expect(heading()).toBe('Preview');

    await type('rename-find', 'img');
    await type('rename-replace', 'Photo');
    expect(rows()).toEqual(['a.txt a.txt', 'IMG_1.jpg Photo_1.jpg']);
    expect(heading()).toBe('Preview (1 changed)');

    await click('rename-mode-numbering');
    await type('rename-start', '');
    await type('rename-padding', '3');
    expect(rows()).toEqual(['a.txt a_001.txt', 'IMG_1.jpg IMG_1_002.jpg']);

    await click('rename-mode-case');
    await click('rename-case-camel');
    expect(heading()).toBe('Preview (1 changed)');
    await click('rename-btn-copy');
    expect(copied).toEqual(['a.txt\niMG1.jpg']);
  });

  it('loads the sample, and clears names and texts but keeps the mode and numbering', async () => {
    const { page, click, type, rows, heading } = await openBatchRename();
    await click('rename-btn-sample');
    await click('rename-mode-prefix-suffix');
    await type('rename-prefix', 'x-');
    expect(rows()).toHaveLength(6);
    expect(heading()).toBe('Preview (6 changed)');

    await click('rename-btn-clear');
    expect(rows()).toEqual([]);
    expect(page.querySelector<HTMLInputElement>('#rename-prefix')!.value).toBe('');
    expect(page.querySelector('#rename-mode-prefix-suffix')!.getAttribute('aria-selected')).toBe(
      'true',
    );
  });

  describe('with real files', () => {
    function diskBridge() {
      const bridge = new FakeBridge();
      bridge.reply('last_rename', { result: null });
      bridge.reply('rename_progress', { result: null });
      bridge.reply('shell.pick_folder', { result: LISTING.folder });
      bridge.reply('rename_list_folder', { result: LISTING });
      return bridge;
    }
    const marked = (page: HTMLElement) =>
      Array.from(page.querySelectorAll('#rename-preview .rename-added'), (m) => m.textContent);

    it('previews only the files that change, marks the change and flags conflicts before renaming', async () => {
      const bridge = diskBridge();
      const { page, click, type, rows, heading } = await openBatchRename(bridge);
      await click('rename-btn-choose-folder');
      expect(bridge.argsOf('rename_list_folder')).toEqual([{ folder: '/home/ann/Photos' }]);
      expect(visibleText(page.querySelector('#rename-source')!)).toContain('3 files');
      expect(page.querySelector('#rename-input')).toBeNull();

      await type('rename-find', 'IMG');
      await type('rename-replace', 'Photo');
      // Photo_2.jpg is held by a file outside the list.
      expect(rows()).toEqual([
        'IMG_1.jpg Photo_1.jpg',
        'IMG_2.jpg Photo_2.jpg Photo_2.jpg exists already',
      ]);
      expect(marked(page)).toEqual(['Photo', 'Photo']);
      expect(heading()).toBe('Preview (2 changed)');
      expect(page.querySelector('#rename-problems')!.textContent!.trim()).toBe('1 conflict');
      const apply = () => page.querySelector<HTMLButtonElement>('#rename-btn-apply')!;
      expect(apply().disabled).toBe(true);

      await click('rename-show-all');
      expect(rows()).toHaveLength(3);
      await click('rename-show-all');

      // Two files to one name, and names no file system takes.
      await type('rename-replace', 'same');
      await type('rename-find', 'IMG_');
      await click('rename-mode-numbering');
      await type('rename-template', 'x');
      expect(rows().map((r) => r.split(' ').slice(2).join(' '))).toEqual([
        'Another file would be named x.jpg too',
        'Another file would be named x.jpg too',
        '',
      ]);
      await type('rename-template', 'a/{num}');
      expect(rows()[0]).toContain('The name contains /');
      await type('rename-template', 'é'.repeat(126) + '{num}');
      expect(rows()[0]).toContain('The name is 258 bytes long; at most 255 fit');
      expect(apply().disabled).toBe(true);

      await type('rename-template', 'Trip {num}');
      expect(rows()).toEqual([
        'IMG_1.jpg Trip 01.jpg',
        'IMG_2.jpg Trip 02.jpg',
        'notes.txt Trip 03.txt',
      ]);
      expect(apply().textContent!.trim()).toBe('Rename 3 files');
      expect(apply().disabled).toBe(false);
    });

    it('renames, reads the folder again and undoes the last batch', async () => {
      const bridge = diskBridge();
      const { page, click, type, rows, toasts } = await openBatchRename(bridge);
      await click('rename-btn-choose-folder');
      await click('rename-mode-prefix-suffix');
      await type('rename-prefix', 'Trip ');
      bridge.reply('rename_files', {
        result: {
          total: 3,
          renamed: ['IMG_1.jpg', 'IMG_2.jpg', 'notes.txt'],
          refused: [],
          failed: null,
          aside: [],
        },
      });
      const renamedListing = {
        ...LISTING,
        entries: LISTING.entries.map((e) => ({ ...e, name: 'Trip ' + e.name })),
      };
      bridge.reply('rename_list_folder', { result: renamedListing });
      bridge.reply('last_rename', {
        result: { folder: LISTING.folder, count: 3, renamed: 3, time: '', state: 'finished' },
      });
      await click('rename-btn-apply');

      expect(bridge.argsOf('rename_files')).toEqual([
        {
          folder: '/home/ann/Photos',
          from: ['IMG_1.jpg', 'IMG_2.jpg', 'notes.txt'],
          to: ['Trip IMG_1.jpg', 'Trip IMG_2.jpg', 'Trip notes.txt'],
          ids: ['1:11', '1:12', '1:13'],
        },
      ]);
      expect(toasts.last()).toMatchObject({ severity: 'success', detail: '3 files renamed' });
      // The prefix applies again to the new names, shown as what would change next.
      expect(rows()[0]).toBe('Trip IMG_1.jpg Trip Trip IMG_1.jpg');
      expect(page.querySelector('#rename-btn-undo')).not.toBeNull();

      bridge.reply('undo_rename', {
        result: { folder: LISTING.folder, total: 3, restored: 3, failed: null },
      });
      bridge.reply('rename_list_folder', { result: LISTING });
      bridge.reply('last_rename', { result: null });
      await click('rename-btn-undo');
      expect(toasts.last()).toMatchObject({
        severity: 'success',
        summary: 'Rename Undone',
        detail: '3 files have their old names again',
      });
      expect(rows()[0]).toBe('IMG_1.jpg Trip IMG_1.jpg');
      expect(page.querySelector('#rename-btn-undo')).toBeNull();
    });

    it('says where a batch stopped and which files sit at a temporary name', async () => {
      const bridge = diskBridge();
      const { click, type, toasts } = await openBatchRename(bridge);
      await click('rename-btn-choose-folder');
      await type('rename-find', 'IMG');
      await type('rename-replace', 'P');
      bridge.reply('rename_files', {
        result: {
          total: 2,
          renamed: ['IMG_1.jpg'],
          refused: [],
          failed: { from: 'IMG_2.jpg', to: 'P_2.jpg', error: 'Permission denied' },
          aside: [],
        },
      });
      await click('rename-btn-apply');
      expect(toasts.last()).toMatchObject({
        severity: 'error',
        summary: 'Renaming Stopped',
        detail:
          'IMG_2.jpg → P_2.jpg: Permission denied\n1 of 2 files renamed; Undo puts them back.\n' +
          'IMG_1.jpg → P_1.jpg',
      });
    });

    it('offers to undo the last batch of an earlier run', async () => {
      const bridge = diskBridge();
      bridge.reply('last_rename', {
        result: { folder: '/home/ann/x', count: 5, renamed: 2, time: '', state: 'interrupted' },
      });
      const { page } = await openBatchRename(bridge);
      expect(page.querySelector('#rename-btn-undo')).not.toBeNull();
      expect(visibleText(page.querySelector('#rename-interrupted')!)).toContain('cut short');
    });
  });
});
