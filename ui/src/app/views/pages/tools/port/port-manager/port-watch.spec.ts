import { TestBed } from '@angular/core/testing';

import { FakeBridge, provideFakeBridge } from '../../../../../../testing/fake-bridge';
import { PortEntry } from './port-entry';
import {
  PORT_NOTES_STORAGE_KEY,
  PORT_WATCH_INTERVAL_MS,
  PORT_WATCH_STORAGE_KEY,
  PortWatch,
} from './port-watch';

const node: PortEntry = {
  port: 3000,
  protocol: 'TCP',
  pid: 4242,
  process_name: 'node',
  command: 'node server.js',
  user: 'ann',
  other_user: false,
  is_pellora: false,
  cwd: '/home/ann/code/shop',
};

describe('PortWatch', () => {
  let bridge: FakeBridge;

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout'] });
    localStorage.clear();
    bridge = new FakeBridge();
    bridge.reply('shell.app_info', { result: { name: 'Pellora', home: '/home/ann' } });
    bridge.reply('shell.notify', { result: null });
    TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge)] });
  });
  afterEach(() => vi.useRealTimers());

  const tick = () => vi.advanceTimersByTimeAsync(PORT_WATCH_INTERVAL_MS);
  const notified = () => bridge.argsOf('shell.notify');

  it('tells when a watched port starts and stops listening, never of the state it found', async () => {
    localStorage.setItem(PORT_WATCH_STORAGE_KEY, '[3000, 8080]');
    localStorage.setItem(PORT_NOTES_STORAGE_KEY, '{"8080": "shop API"}');
    bridge.reply('listening_ports', { result: [8080, 9999] });
    bridge.reply('scan_ports', { result: [node] });
    const watch = TestBed.inject(PortWatch);
    watch.start();
    await vi.advanceTimersByTimeAsync(0);
    // The first look only takes the state: 8080 was already listening.
    expect(notified()).toEqual([]);

    bridge.reply('listening_ports', { result: [3000, 8080] });
    await tick();
    expect(notified()).toEqual([
      {
        title: 'Port 3000 is listening',
        body: 'React / Next.js / Express\nnode (PID 4242) in ~/code/shop',
      },
    ]);

    bridge.reply('listening_ports', { result: [3000] });
    await tick();
    await tick();
    expect(notified()).toHaveLength(2);
    expect(notified()[1]).toEqual({
      title: 'Port 8080 stopped listening',
      body: 'shop API\nNothing listens there now',
    });
    watch.stop();
  });

  it('looks at nothing while no port is watched; a port starts being watched from the state seen', async () => {
    bridge.reply('listening_ports', { result: [5173] });
    const watch = TestBed.inject(PortWatch);
    watch.start();
    await tick();
    expect(bridge.argsOf('listening_ports')).toEqual([]);

    // Starred without a state: the first look takes it.
    watch.toggle(5173);
    expect(JSON.parse(localStorage.getItem(PORT_WATCH_STORAGE_KEY)!)).toEqual([5173]);
    await tick();
    expect(bridge.argsOf('listening_ports')).toHaveLength(1);
    expect(notified()).toEqual([]);
    watch.toggle(5173);
    expect(localStorage.getItem(PORT_WATCH_STORAGE_KEY)).toBeNull();

    // Starred on a listener's row, then gone before the next look: that is a stop.
    bridge.reply('listening_ports', { result: [] });
    watch.toggle(4200, true);
    await tick();
    expect(notified()).toEqual([
      { title: 'Port 4200 stopped listening', body: 'Angular CLI\nNothing listens there now' },
    ]);
    watch.stop();
  });

  it('keeps short notes, drops blank ones, and reads only sound stored values', async () => {
    localStorage.setItem(PORT_WATCH_STORAGE_KEY, '[3000, "x", 70000, 0]');
    localStorage.setItem(PORT_NOTES_STORAGE_KEY, '{"3000": " a ", "nope": "b", "4000": 5}');
    const watch = TestBed.inject(PortWatch);
    expect([...watch.watched()]).toEqual([3000]);
    expect([...watch.notes()]).toEqual([[3000, 'a']]);

    watch.setNote(4000, 'x'.repeat(100));
    expect(watch.notes().get(4000)).toHaveLength(60);
    watch.setNote(3000, '   ');
    watch.setNote(4000, '');
    expect(localStorage.getItem(PORT_NOTES_STORAGE_KEY)).toBeNull();
  });
});
