import { TestBed } from '@angular/core/testing';

import { PasswordGen } from './password-gen';

async function openPasswordGen() {
  const fixture = TestBed.createComponent(PasswordGen);
  const page = fixture.nativeElement as HTMLElement;
  const settle = () => vi.advanceTimersByTimeAsync(0);
  const click = async (selector: string) => {
    page.querySelector<HTMLElement>(selector)!.click();
    await settle();
  };
  const output = () => page.querySelector('#password-output')!.textContent!.trim();
  const strength = () =>
    page.querySelector('#password-strength')!.textContent!.replace(/\s+/g, ' ').trim();
  const copyButton = () => {
    const button = page.querySelector('#password-btn-copy')!;
    return [
      button.getAttribute('aria-label'),
      button.querySelector('.pi-check') ? 'check' : 'copy',
    ];
  };
  // Lets `ms` pass and draws the view at once, without waiting for an animation frame.
  const wait = async (ms: number) => {
    await vi.advanceTimersByTimeAsync(ms);
    fixture.detectChanges();
  };
  await settle();
  return { fixture, page, settle, wait, click, output, strength, copyButton };
}

describe('PasswordGen', () => {
  let clipboard: string[];
  let refuse: boolean;
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    clipboard = [];
    refuse = false;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: {
        writeText: async (text: string) => {
          if (refuse) throw new DOMException('Not allowed', 'NotAllowedError');
          clipboard.push(text);
        },
      },
    });
  });
  afterEach(() => vi.useRealTimers());

  it('opens with a 16-character password, and each tab makes a fresh result of its own', async () => {
    const { click, output, strength } = await openPasswordGen();
    const first = output();
    expect(first).toMatch(/^[a-zA-Z0-9!@#$%^&*()_+\-=[\]{}|;:,.<>?]{16}$/);
    expect(strength()).toBe('Strong · 103 bits');

    await click('#password-tab-passphrase');
    expect(output()).toMatch(/^([A-Z][a-z]+-){4}\d{1,2}$/);
    expect(strength()).toBe('Weak · 32 bits');

    await click('[data-separator=" "]');
    expect(output()).toMatch(/^([A-Z][a-z]+ ){4}\d{1,2}$/);

    await click('#password-tab-random');
    expect(output()).toHaveLength(16);
    expect(output()).not.toBe(first);
  });

  it('makes a new password on every option change', async () => {
    const { click, output, strength } = await openPasswordGen();
    for (const id of ['upper', 'numbers', 'symbols', 'lower'])
      await click(`#password-toggle-${id}`);
    expect(output()).toMatch(/^[a-z]{16}$/);
    expect(strength()).toBe('Good · 75 bits');

    await click('#password-toggle-numbers');
    expect(output()).toMatch(/^[a-z0-9]{16}$/);
  });

  it('shows "Copied!" for two seconds, and "Copy" again at once on a new result', async () => {
    const { click, wait, output, copyButton } = await openPasswordGen();
    expect(copyButton()).toEqual(['Copy', 'copy']);

    await click('#password-btn-copy');
    expect(clipboard).toEqual([output()]);
    expect(copyButton()).toEqual(['Copied!', 'check']);
    await wait(1999);
    expect(copyButton()).toEqual(['Copied!', 'check']);
    await wait(1);
    expect(copyButton()).toEqual(['Copy', 'copy']);

    await click('#password-btn-copy');
    await click('#password-btn-regenerate');
    expect(copyButton()).toEqual(['Copy', 'copy']);
  });

  it('copies through the older copy command when the clipboard refuses', async () => {
    refuse = true;
    const copied: string[] = [];
    document.execCommand = vi.fn((command: string) => {
      copied.push(`${command}:${document.querySelector('textarea')?.value}`);
      return true;
    });
    const { click, output, copyButton } = await openPasswordGen();

    await click('#password-btn-copy');

    expect(copied).toEqual([`copy:${output()}`]);
    expect(copyButton()).toEqual(['Copied!', 'check']);
    expect(document.querySelectorAll('textarea')).toHaveLength(0);
  });
});
