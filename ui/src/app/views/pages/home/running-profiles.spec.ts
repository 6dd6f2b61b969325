import { TestBed } from '@angular/core/testing';

import { FakeBridge, provideFakeBridge } from '../../../../testing/fake-bridge';
import {
  RUNNING_CHECK_MS,
  RunningProfiles,
  STARTED_CHECK_LIMIT_MS,
  STARTED_CHECK_MS,
} from './running-profiles';

function setVisibility(state: 'visible' | 'hidden'): void {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

describe('RunningProfiles', () => {
  let bridge: FakeBridge;
  let running: RunningProfiles;
  const checks = () => bridge.argsOf('check_running_profiles').length;

  beforeEach(() => {
    vi.useFakeTimers();
    bridge = new FakeBridge();
    bridge.reply('check_running_profiles', { result: ['/p/a'] });
    TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge), RunningProfiles] });
    running = TestBed.inject(RunningProfiles);
  });

  afterEach(() => {
    setVisibility('visible');
    vi.useRealTimers();
  });

  it('checks the watched paths at its pace while the window can be seen, and not while it is hidden', async () => {
    running.watch(() => ['/p/a', '/p/b', '/p/a']);
    expect(checks()).toBe(0);
    await vi.advanceTimersByTimeAsync(RUNNING_CHECK_MS);
    expect(bridge.argsOf('check_running_profiles')).toEqual([{ paths: ['/p/a', '/p/b'] }]);
    expect(running.isRunning('/p/a', false)).toBe(true);
    expect(running.isRunning('/p/b', true)).toBe(false);
    // A path the check did not ask about keeps what its list said.
    expect(running.isRunning('/p/c', true)).toBe(true);

    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(5 * RUNNING_CHECK_MS);
    expect(checks()).toBe(1);
    // Shown again, or focused: checked at once.
    setVisibility('visible');
    await vi.advanceTimersByTimeAsync(0);
    expect(checks()).toBe(2);
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    expect(checks()).toBe(3);
  });

  it('checks often after a start until the browser holds the profile, for a bounded time', async () => {
    bridge.reply('check_running_profiles', { result: [] });
    running.watch(() => ['/p/a']);
    running.afterStart('/p/a');
    await vi.advanceTimersByTimeAsync(0);
    expect(checks()).toBe(1);
    await vi.advanceTimersByTimeAsync(4 * STARTED_CHECK_MS);
    expect(checks()).toBe(5);
    bridge.reply('check_running_profiles', { result: ['/p/a'] });
    await vi.advanceTimersByTimeAsync(STARTED_CHECK_MS);
    expect(running.isRunning('/p/a', false)).toBe(true);
    const held = checks();
    await vi.advanceTimersByTimeAsync(RUNNING_CHECK_MS - STARTED_CHECK_MS);
    expect(checks()).toBeLessThanOrEqual(held + 1);

    // A browser that never takes the profile is not waited for beyond the limit.
    bridge.reply('check_running_profiles', { result: [] });
    running.afterStart('/p/b');
    await vi.advanceTimersByTimeAsync(STARTED_CHECK_LIMIT_MS + STARTED_CHECK_MS);
    const after = checks();
    await vi.advanceTimersByTimeAsync(RUNNING_CHECK_MS);
    expect(checks()).toBe(after + 1);
  });

  it('asks once at a time: a check asked for meanwhile follows the one under way', async () => {
    const held = bridge.hold('check_running_profiles');
    running.watch(() => ['/p/a']);
    void running.check();
    void running.check();
    void running.check();
    expect(checks()).toBe(1);
    bridge.reply('check_running_profiles', { result: [] });
    held.resolve(['/p/a']);
    await vi.advanceTimersByTimeAsync(0);
    expect(checks()).toBe(2);
    expect(running.isRunning('/p/a', true)).toBe(false);
  });

  it('stops every timer and listener when the view goes', async () => {
    running.watch(() => ['/p/a']);
    running.afterStart('/p/a');
    await vi.advanceTimersByTimeAsync(0);
    const before = checks();
    TestBed.resetTestingModule();
    await vi.advanceTimersByTimeAsync(10 * RUNNING_CHECK_MS);
    window.dispatchEvent(new Event('focus'));
    setVisibility('visible');
    await vi.advanceTimersByTimeAsync(0);
    expect(checks()).toBe(before);
  });
});
