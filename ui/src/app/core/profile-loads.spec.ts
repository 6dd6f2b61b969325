// The profile lists are asked for at start-up and again by the Profiles view: a load under way is
// shared, never asked twice, unless the caller forces a fresh one or the sources changed meanwhile.
import { TestBed } from '@angular/core/testing';

import { FakeBridge, provideFakeBridge } from '../../testing/fake-bridge';
import { BrowserService } from './browsers';
import { ProfileService } from './profiles';

function setUp() {
  const bridge = new FakeBridge();
  TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge)] });
  return {
    bridge,
    profiles: TestBed.inject(ProfileService),
    browsers: TestBed.inject(BrowserService),
    count: (command: string) => bridge.calls.filter((c) => c.command === command).length,
  };
}

const managed = [
  { id: '1', name: 'Work', browser: 'chromium', path: '/p/1', created_at: '', last_launched: null },
];
const detected = [{ name: 'Default', path: '/c/Default', browser: 'chrome' }];

describe('Loads of the profile lists', () => {
  it('shares a load under way and asks again when forced or after a failure', async () => {
    const { bridge, profiles, count } = setUp();
    let held = bridge.hold('list_profiles');
    const first = profiles.loadProfiles();
    const second = profiles.loadProfiles();
    expect(count('list_profiles')).toBe(1);
    held.reject('disk gone');
    await expect(first).rejects.toThrow('disk gone');
    await expect(second).rejects.toThrow('disk gone');

    held = bridge.hold('list_profiles');
    const retry = profiles.loadProfiles();
    const forced = profiles.loadProfiles(true);
    expect(count('list_profiles')).toBe(3);
    held.resolve(managed);
    await Promise.all([retry, forced]);
    expect(profiles.profiles()).toEqual(managed);
    expect(profiles.loading()).toBe(false);
  });

  it('shares a scan under way, but not across a change of the sources', async () => {
    const { bridge, browsers, count } = setUp();
    const held = bridge.hold('list_all_source_profiles');
    const first = browsers.loadAllSourceProfiles();
    const shared = browsers.loadAllSourceProfiles();
    expect(count('list_all_source_profiles')).toBe(1);

    bridge.reply('add_source', { result: ['/src'] });
    await browsers.addSource('/src');
    const afterChange = browsers.loadAllSourceProfiles();
    expect(count('list_all_source_profiles')).toBe(2);

    held.resolve(detected);
    expect(await first).toEqual(detected);
    expect(await shared).toEqual(detected);
    await afterChange;
  });
});
