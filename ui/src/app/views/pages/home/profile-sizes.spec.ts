import { detected, managed, openHome, profileBridge } from '../../../../testing/home-page';

const sizeCell = (i: number) =>
  document.querySelector(`#home-profile-row-${i} .size-cell`)?.textContent?.trim();

describe('Size column', () => {
  it('measures the rows one at a time on demand and shows each size as it comes', async () => {
    const bridge = profileBridge({ managed: [managed('Work')], detected: [detected('Default')] });
    bridge.reply('measure_profile_size', { result: { bytes: 3 * 1024 * 1024 * 1024 } });
    const page = await openHome(bridge);
    expect([sizeCell(0), sizeCell(1)]).toEqual(['\u2014', '\u2014']);
    expect(bridge.argsOf('measure_profile_size')).toEqual([]);

    await page.click('home-sizes-btn');
    const calls = bridge.argsOf('measure_profile_size') as { path: string; requestId: string }[];
    expect(calls.map((c) => c.path)).toEqual([
      managed('Work').path,
      '/home/ann/.config/google-chrome/Default',
    ]);
    expect(new Set(calls.map((c) => c.requestId)).size).toBe(2);
    expect([sizeCell(0), sizeCell(1)]).toEqual(['3.0 GB', '3.0 GB']);
    expect(page.byId('home-sizes-progress')).toBeNull();

    // What was measured is shown again when the user comes back to the view.
    await page.revisit();
    expect([sizeCell(0), sizeCell(1)]).toEqual(['3.0 GB', '3.0 GB']);
    expect(bridge.argsOf('measure_profile_size')).toHaveLength(2);

    bridge.reply('measure_profile_size', { error: 'Failed to measure /x: Permission denied' });
    await page.click('home-sizes-btn');
    expect(sizeCell(0)).toBe('\u2014');
  });

  it('stops on Stop: the folder being measured is cancelled in the core and the rest never start', async () => {
    const bridge = profileBridge({ detected: [detected('A'), detected('B'), detected('C')] });
    const held = bridge.hold('measure_profile_size');
    bridge.reply('cancel_profile_size', { result: null });
    const page = await openHome(bridge);

    await page.click('home-sizes-btn', { settled: false });
    await page.fixture.whenRenderingDone();
    page.fixture.detectChanges();
    expect([sizeCell(0), sizeCell(1), sizeCell(2)]).toEqual([
      'Measuring\u2026',
      '\u2026',
      '\u2026',
    ]);
    expect(page.text('#home-sizes-progress')).toBe('Measuring sizes: 0 of 3');
    expect(page.byId('home-sizes-btn')?.textContent?.trim()).toBe('Stop');

    await page.click('home-sizes-btn', { settled: false });
    const [first] = bridge.argsOf('measure_profile_size') as { requestId: string }[];
    expect(bridge.argsOf('cancel_profile_size')).toEqual([{ requestId: first.requestId }]);
    held.resolve({ cancelled: true });
    await vi.waitFor(async () => {
      await page.settle();
      expect(page.byId('home-sizes-btn')?.textContent?.trim()).toBe('Size');
    });

    expect(bridge.argsOf('measure_profile_size')).toHaveLength(1);
    expect([sizeCell(0), sizeCell(1), sizeCell(2)]).toEqual(['\u2014', '\u2014', '\u2014']);
    expect(page.byId('home-sizes-btn')?.textContent?.trim()).toBe('Size');
  });
});
