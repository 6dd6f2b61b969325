import { TestBed } from '@angular/core/testing';

import { visibleText } from '../../../../../../testing/kit-overlays';
import { BatchRename } from './batch-rename';

async function openBatchRename() {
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
  const rows = () => Array.from(page.querySelectorAll('#rename-preview li')).map(visibleText);
  await settle();
  return { page, click, type, heading, rows };
}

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
});
