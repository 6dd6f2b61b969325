import { TestBed } from '@angular/core/testing';

import { FakeBridge, provideFakeBridge } from '../../testing/fake-bridge';
import { Bridge, errorText } from './bridge';
import type { KillOutcome } from './bridge-commands';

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

  it("refuses at the type check a name, key or argument type that is not the command table's", async () => {
    const fake = new FakeBridge();
    TestBed.configureTestingModule({ providers: [provideFakeBridge(fake)] });
    const outcome = { ended: true, signalled: 1, still_running: [] };
    fake.reply('kill_port', { result: outcome });
    const bridge = TestBed.inject(Bridge);
    // Each line below must fail to compile; an unused @ts-expect-error fails the build.
    const mistakes = [
      // @ts-expect-error a key the command does not take (and its own key missing)
      () => bridge.invoke('kill_port', { pids: 1 }),
      // @ts-expect-error an argument of the wrong type
      () => bridge.invoke('kill_port', { pid: '1' }),
      // @ts-expect-error a command that does not exist
      () => bridge.invoke('kill_ports', { pid: 1 }),
      // @ts-expect-error a command without arguments given some
      () => bridge.invoke('list_profiles', {}),
      // @ts-expect-error a command with arguments given none
      () => bridge.invoke('kill_port'),
    ];
    expect(mistakes).toHaveLength(5);
    // The optional port may be absent or null; the reply is typed from the table as well.
    const reply: KillOutcome = await bridge.invoke('kill_port', { pid: 1, port: null });
    expect(reply).toEqual(outcome);
  });
});
