import { TestBed } from '@angular/core/testing';

import { FakeBridge, provideFakeBridge } from '../../testing/fake-bridge';
import { Bridge, errorText } from './bridge';

describe('Bridge', () => {
  afterEach(() => {
    delete (globalThis as { __pellora?: unknown }).__pellora;
  });

  it('rejects every call with "Pellora core is not available" outside the application', async () => {
    const bridge = TestBed.inject(Bridge);
    expect(bridge.available).toBe(false);
    await expect(bridge.invoke('list_profiles')).rejects.toThrow(
      new Error('Pellora core is not available'),
    );
  });

  it("uses the shell's window.__pellora, passing no argument object to commands without one", async () => {
    const invoke = vi.fn().mockResolvedValue([{ id: 'p1' }]);
    (globalThis as { __pellora?: unknown }).__pellora = { invoke };
    const bridge = TestBed.inject(Bridge);

    await expect(bridge.invoke('list_profiles')).resolves.toEqual([{ id: 'p1' }]);
    await bridge.invoke('kill_port', { pid: 42 });

    expect(invoke.mock.calls).toEqual([['list_profiles'], ['kill_port', { pid: 42 }]]);
  });

  it.each([
    [
      'an Error',
      new Error('Failed to read directory: Permission denied'),
      'Failed to read directory: Permission denied',
    ],
    ['a string', 'Profile path does not exist: /tmp/x', 'Profile path does not exist: /tmp/x'],
    ['an object', { code: 7 }, '[object Object]'],
  ])(
    'turns a rejection with %s into an Error with the text unchanged',
    async (_case, rejection, text) => {
      (globalThis as { __pellora?: unknown }).__pellora = {
        invoke: () => Promise.reject(rejection),
      };
      const bridge = TestBed.inject(Bridge);

      const failure = await bridge.invoke('scan_ports').catch((e: unknown) => e);

      expect(failure).toBeInstanceOf(Error);
      expect(errorText(failure)).toBe(text);
    },
  );

  it('calls the shell services by their reserved names', async () => {
    const fake = new FakeBridge();
    TestBed.configureTestingModule({ providers: [provideFakeBridge(fake)] });
    fake.reply('shell.pick_folder', { result: null });
    fake.reply('shell.open_url', { result: null });
    const bridge = TestBed.inject(Bridge);

    await expect(bridge.pickFolder('Choose a folder')).resolves.toBeNull();
    await bridge.openUrl('mailto:team@example.com');

    expect(fake.calls).toEqual([
      { command: 'shell.pick_folder', args: { title: 'Choose a folder' } },
      { command: 'shell.open_url', args: { url: 'mailto:team@example.com' } },
    ]);
  });
});
