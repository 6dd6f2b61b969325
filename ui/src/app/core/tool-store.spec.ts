import { TestBed } from '@angular/core/testing';

import { routes } from '../app.routes';
import { allTools, toolById, toolCategories } from './tool-catalog';
import { TOOL_ICONS } from './tool-icons';
import { INSTALLED_TOOLS_STORAGE_KEY, InstalledTool, ToolStoreService } from './tool-store';

const store = () => TestBed.inject(ToolStoreService);
const stored = () => JSON.parse(localStorage.getItem(INSTALLED_TOOLS_STORAGE_KEY) ?? 'null');
const sidebar = () =>
  store()
    .installedStoreTools()
    .map((t) => [t.name, t.order]);
const ids = (tools: readonly { id: string }[]) => tools.map((t) => t.id);

const installed = (id: string, order: number, version = '1.0.0'): InstalledTool => ({
  id,
  order,
  installedAt: '2026-03-10T08:15:30.123Z',
  source: 'store',
  version,
});
const storeInstalled = (value: unknown) =>
  localStorage.setItem(INSTALLED_TOOLS_STORAGE_KEY, JSON.stringify(value));

describe('tool catalogue', () => {
  it('lists the ten tools in store order, each with a drawable icon and a route of its own', () => {
    expect(ids(allTools())).toEqual([
      'text-tools',
      'qr-code',
      'image-tools',
      'pdf-tools',
      'password-gen',
      'color-picker',
      'batch-rename',
      'clipboard-history',
      'port-manager',
      'quick-notes',
    ]);
    const routePaths = routes.map((r) => '/' + r.path);
    for (const tool of allTools()) {
      expect(TOOL_ICONS[tool.phosphorIcon], tool.id).toMatch(/^<svg[^>]*viewBox="0 0 256 256"/);
      expect(routePaths, tool.id).toContain(tool.routePath);
      expect(tool.iconBg, tool.id).toMatch(/^from-[a-z]+-\d+ to-[a-z]+-\d+$/);
    }
    expect(Object.keys(TOOL_ICONS)).toHaveLength(13);
  });

  it('finds a tool by id and gives "all" then the categories in order of first appearance', () => {
    expect(toolById('port-manager')?.name).toBe('Port Manager');
    expect(toolById('nowhere')).toBeUndefined();
    expect(toolCategories()).toEqual([
      'all',
      'productivity',
      'generators',
      'media',
      'documents',
      'utilities',
      'files',
    ]);
  });
});

describe('ToolStoreService', () => {
  it('starts with no tools and writes nothing', () => {
    expect(store().installedTools()).toEqual([]);
    expect(localStorage.getItem(INSTALLED_TOOLS_STORAGE_KEY)).toBeNull();
  });

  it('appends an installed tool after the highest order and stores the whole list', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-10T08:15:30.123Z'));
    store().install('text-tools');
    store().install('qr-code');
    store().install('port-manager');
    vi.useRealTimers();

    expect(sidebar()).toEqual([
      ['Text Tools', 1],
      ['QR Code', 2],
      ['Port Manager', 3],
    ]);
    expect(stored()).toEqual({
      version: 1,
      tools: [installed('text-tools', 1), installed('qr-code', 2), installed('port-manager', 3)],
    });
  });

  it('keeps the order numbers of the others on uninstall, so a later install goes last', () => {
    store().install('text-tools');
    store().install('qr-code');
    store().uninstall('text-tools');
    store().install('pdf-tools');

    expect(sidebar()).toEqual([
      ['QR Code', 2],
      ['PDF Tools', 3],
    ]);
  });

  it('stores a tool once however often it is installed, and ignores ids it does not know', () => {
    store().install('qr-code');
    store().install('qr-code');
    store().install('nowhere');

    expect(ids(stored().tools)).toEqual(['qr-code']);
  });

  it('lists installed tools by order, leaving out ids the catalogue does not know but keeping them stored', () => {
    storeInstalled({
      version: 1,
      tools: [installed('qr-code', 5), installed('retired-tool', 1), installed('text-tools', 2)],
    });

    expect(sidebar()).toEqual([
      ['Text Tools', 2],
      ['QR Code', 5],
    ]);
    store().uninstall('qr-code');
    expect(ids(stored().tools)).toEqual(['retired-tool', 'text-tools']);
  });

  it.each([
    ['another version', { version: 2, tools: [installed('qr-code', 1)] }],
    ['no version', { tools: [installed('qr-code', 1)] }],
    ['a tools value that is not a list', { version: 1, tools: { id: 'qr-code' } }],
    ['a bare list', [installed('qr-code', 1)]],
  ])('ignores a stored value with %s until the next change overwrites it', (_case, value) => {
    storeInstalled(value);

    expect(store().installedTools()).toEqual([]);
    store().install('pdf-tools');
    expect(ids(stored().tools)).toEqual(['pdf-tools']);
    expect(stored().version).toBe(1);
  });

  it('starts empty from stored text that is not JSON', () => {
    localStorage.setItem(INSTALLED_TOOLS_STORAGE_KEY, '{"version":1,"tools":[');
    expect(store().installedTools()).toEqual([]);
  });

  it.each([
    ['qr-code', 'not-installed'],
    ['text-tools', 'installed'],
    ['pdf-tools', 'update-available'],
  ])('gives %s the status %s', (id, status) => {
    storeInstalled({
      version: 1,
      tools: [installed('text-tools', 1), installed('pdf-tools', 2, '0.9.0')],
    });
    expect(store().getStatus(id)).toBe(status);
  });

  it('keeps a change for the run when storage refuses the write', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    store().install('qr-code');
    vi.restoreAllMocks();

    expect(sidebar()).toEqual([['QR Code', 1]]);
  });

  it.each([
    ['merge', ['pdf-tools']], // through the sub-tool "Merge PDF"
    ['  QR ', ['qr-code']],
    ['   ', ids(allTools())],
    ['PASSWORD', ['password-gen']],
    ['wifi', ['qr-code']],
    ['kill', ['port-manager']],
    ['nothing like it', []],
  ])('searchTools(%j) finds %j', (query, expected) => {
    expect(ids(store().searchTools(query))).toEqual(expected);
  });

  it.each([
    ['all', ids(allTools())],
    ['productivity', ['text-tools', 'clipboard-history', 'quick-notes']],
    ['utilities', ['color-picker', 'port-manager']],
    ['games', []],
  ])('filterByCategory(%j) gives %j', (category, expected) => {
    expect(ids(store().filterByCategory(category))).toEqual(expected);
  });
});
