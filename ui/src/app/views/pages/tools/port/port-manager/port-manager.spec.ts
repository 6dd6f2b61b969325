import { TestBed } from '@angular/core/testing';
import { MessageService } from 'primeng/api';

import { FakeBridge, provideFakeBridge } from '../../../../../../testing/fake-bridge';
import {
  answerDialog,
  dialogContent,
  openDialog,
  recordToasts,
  visibleText,
} from '../../../../../../testing/kit-overlays';
import { QueuedBridge } from '../../../../../../testing/queued-bridge';
import { KillHistoryEntry, PORT_HISTORY_STORAGE_KEY } from './kill-history';
import { PortEntry } from './port-entry';
import { PortManager } from './port-manager';

const entry = (
  port: number,
  pid: number,
  process_name: string,
  command = process_name,
  more: Partial<PortEntry> = {},
): PortEntry => ({
  port,
  protocol: 'TCP',
  pid,
  process_name,
  command,
  user: 'ann',
  other_user: false,
  is_pellora: false,
  ...more,
});

// A machine with development servers, a database, system daemons and no port held twice.
const MACHINE: PortEntry[] = [
  entry(631, 812, 'cupsd', '/usr/sbin/cupsd -l', { user: 'root' }),
  entry(3000, 4101, 'node', 'node server.js'),
  entry(5000, 4200, 'python3', 'python3 app.py'),
  entry(5173, 4300, 'node', 'node dev.mjs'),
  entry(5174, 4301, 'node', 'node dev.mjs --port 5174'),
  entry(5432, 900, 'postgres', 'postgres', { user: 'postgres' }),
  entry(8000, 4400, 'php', 'php -S localhost:8000'),
  entry(8080, 4500, 'java', 'java -jar app.jar'),
  entry(8081, 4600, 'node', 'node bundler.js'),
];

async function openPortManager(bridge: FakeBridge = new FakeBridge()) {
  // The shell tells the home folder, from which the rows show working folders.
  bridge.reply('shell.app_info', { result: { name: 'Pellora', home: '/home/ann' } });
  TestBed.configureTestingModule({ providers: [provideFakeBridge(bridge)] });
  const fixture = TestBed.createComponent(PortManager);
  const toasts = recordToasts(fixture.debugElement.injector.get(MessageService));
  const page = fixture.nativeElement as HTMLElement;
  // Timers are fake in these tests: letting them run to "now" also runs change detection.
  const settle = () => vi.advanceTimersByTimeAsync(0);
  const click = async (selector: string) => {
    const target = page.querySelector<HTMLElement>(selector);
    if (!target) throw new Error(`Nothing to click at ${selector}`);
    target.click();
    await settle();
  };
  const answer = async (label: string) => {
    answerDialog(label);
    await settle();
  };
  const search = async (text: string) => {
    const input = page.querySelector<HTMLInputElement>('#port-search')!;
    input.value = text;
    input.dispatchEvent(new Event('input'));
    await settle();
  };
  const rows = () => Array.from(page.querySelectorAll('[role="tabpanel"] li')).map(visibleText);
  const shownPorts = () => rows().map((text) => Number(/:(\d+)/.exec(text)![1]));
  const subtitle = () => page.querySelector('app-tool-header p')?.textContent?.trim();
  const tabLabels = () => Array.from(page.querySelectorAll('[role="tab"]')).map(visibleText);
  const panelText = () => visibleText(page.querySelector('[role="tabpanel"]')!);
  const scans = () => bridge.argsOf('scan_ports').length;
  await settle();
  return {
    fixture,
    page,
    toasts,
    settle,
    click,
    answer,
    search,
    rows,
    shownPorts,
    subtitle,
    tabLabels,
    panelText,
    scans,
  };
}

const storedHistory = (): KillHistoryEntry[] =>
  JSON.parse(localStorage.getItem(PORT_HISTORY_STORAGE_KEY) ?? 'null');

describe('PortManager', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.useFakeTimers({
      toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'],
    });
    vi.setSystemTime(new Date('2026-03-25T14:05:09.250Z'));
  });
  afterEach(() => vi.useRealTimers());

  describe('scanning', () => {
    it('shows the tool description until a scan succeeds, then counts in the subtitle', async () => {
      const bridge = new FakeBridge();
      const scan = bridge.hold('scan_ports');
      const view = await openPortManager(bridge);

      expect(view.page.querySelector('h1')?.textContent?.trim()).toBe('Port Manager');
      expect(view.subtitle()).toBe('Scan, monitor, and kill processes on ports');
      expect(view.page.querySelector('[role="tabpanel"] .pi-spinner')).not.toBeNull();

      scan.resolve([...MACHINE, entry(3000, 4102, 'bun', 'bun run dev')]);
      await view.settle();

      const time = new Date('2026-03-25T14:05:09.250Z').toLocaleTimeString();
      expect(view.subtitle()).toBe(`10 ports · 9 dev · 1 conflicts · ${time}`);
      expect(view.tabLabels()).toEqual(['Active Ports (10)', 'Dev Ports (9)', 'History (0)']);
      expect(bridge.calls).toEqual([{ command: 'shell.app_info' }, { command: 'scan_ports' }]);
    });

    it('shows each port with its protocol, label and command line, the command only when it says more', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', {
        result: [
          entry(631, 812, 'cupsd', '/usr/sbin/cupsd -l', { user: 'root' }),
          entry(5353, 700, 'avahi-daemon', 'avahi-daemon', { protocol: 'UDP' }),
          entry(5432, 0, 'unknown', '', { user: '' }),
        ],
      });
      const view = await openPortManager(bridge);

      expect(view.rows()).toEqual([
        ':631 TCP cupsd PID 812 /usr/sbin/cupsd -l',
        ':5353 UDP avahi-daemon PID 700',
        ':5432 TCP unknown PID 0 PostgreSQL',
      ]);
      // The owner shows on the Dev Ports tab only.
      expect(view.panelText()).not.toContain('root');
    });

    it('keeps the last list and shows "Scan Failed" with the core\'s text when a scan fails', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      const view = await openPortManager(bridge);

      bridge.reply('scan_ports', { error: 'Failed to run lsof: No such file or directory' });
      await view.click('#port-btn-refresh');

      expect(view.shownPorts()).toEqual(MACHINE.map((p) => p.port));
      expect(view.toasts).toEqual([
        {
          severity: 'error',
          summary: 'Scan Failed',
          detail: 'Failed to run lsof: No such file or directory',
          life: 3000,
        },
      ]);
      // The view's own toast area shows it.
      expect(view.page.querySelector('p-toast')?.textContent).toContain(
        'Failed to run lsof: No such file or directory',
      );
    });

    it('says so when nothing listens', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: [] });
      const view = await openPortManager(bridge);

      expect(view.panelText()).toBe('No listening ports found');
      await view.click('#port-tab-dev');
      expect(view.panelText()).toBe(
        'No dev ports active Start a dev server (Angular, Vite, React, etc.)',
      );
    });
  });

  describe('search', () => {
    it.each([
      ['vite', [5000, 5173, 5174]], // through the labels alone
      ['80', [8000, 8080, 8081]], // the port number written out contains it
      ['  CUPSD ', [631]], // trimmed, any case
      ['server.js', [3000]], // the command line
      ['postgresql', [5432]],
      ['', MACHINE.map((p) => p.port)],
    ])('"%s" keeps %j', async (query, ports) => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      const view = await openPortManager(bridge);

      await view.search(query);

      expect(view.shownPorts()).toEqual(ports);
    });

    it('names the query when nothing matches, and Escape clears it', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      const view = await openPortManager(bridge);

      await view.search('nginx');
      expect(view.panelText()).toBe('No ports match "nginx"');

      view.page
        .querySelector('#port-search')!
        .dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
      await view.settle();
      expect(view.shownPorts()).toHaveLength(MACHINE.length);
    });
  });

  it('marks every entry of a port held twice as CONFLICT, also when the search shows one', async () => {
    const bridge = new FakeBridge();
    bridge.reply('scan_ports', {
      result: [
        entry(3000, 4101, 'node', 'node server.js'),
        entry(3000, 4102, 'node', 'node other.js', { protocol: 'UDP' }),
        entry(8080, 4500, 'java'),
      ],
    });
    const view = await openPortManager(bridge);

    expect(view.rows()).toEqual([
      ':3000 TCP node PID 4101 CONFLICT React / Next.js / Express node server.js',
      ':3000 UDP node PID 4102 CONFLICT React / Next.js / Express node other.js',
      ':8080 TCP java PID 4500 Spring Boot / Tomcat',
    ]);
    expect(view.subtitle()).toMatch(/^3 ports · 3 dev · 1 conflicts · /);

    await view.search('other');
    expect(view.rows()).toEqual([
      ':3000 UDP node PID 4102 CONFLICT React / Next.js / Express node other.js',
    ]);
  });

  it('shows what a row button does, and the full command line below it, on hover and focus', async () => {
    const long = 'node /srv/app/node_modules/.bin/next dev --port 3000 --hostname 127.0.0.1';
    const bridge = new FakeBridge();
    bridge.reply('scan_ports', { result: [entry(3000, 4101, 'node', long)] });
    const view = await openPortManager(bridge);
    const tooltips = () =>
      Array.from(document.querySelectorAll('[role="tooltip"]')).map((t) => [
        t.textContent,
        t.classList.contains('p-tooltip-bottom') ? 'below' : 'above',
      ]);
    const kill = view.page.querySelector('#port-kill-4101')!;

    kill.querySelector('span')!.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    expect(tooltips()).toEqual([['Kill (SIGTERM)', 'above']]);
    // Moving onto the button's own icon is still on the button.
    kill.dispatchEvent(
      new MouseEvent('mouseout', { bubbles: true, relatedTarget: kill.firstChild }),
    );
    expect(tooltips()).toHaveLength(1);
    kill.dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: view.page }));
    expect(tooltips()).toEqual([]);

    view.page.querySelector<HTMLButtonElement>('#port-force-kill-4101')!.focus();
    expect(tooltips()).toEqual([['Force Kill (SIGKILL)', 'above']]);

    const command = Array.from(view.page.querySelectorAll('li div')).find(
      (d) => d.textContent?.trim() === long,
    )!;
    command.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    expect(tooltips()).toEqual([[long, 'below']]);

    view.fixture.destroy();
    expect(tooltips()).toEqual([]);
  });

  describe('killing one process', () => {
    it('asks, kills, records it, reports it and scans again half a second later', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      bridge.reply('kill_port', { result: null });
      const view = await openPortManager(bridge);

      await view.click('#port-kill-4101');
      expect(dialogContent()).toEqual({
        header: 'Kill Process',
        message: 'Kill "node" (PID 4101) on port 3000?',
        buttons: ['Cancel', 'Kill'],
      });
      expect(openDialog()!.querySelector('.pi-info-circle')).not.toBeNull();
      await view.answer('Kill');

      expect(bridge.argsOf('kill_port')).toEqual([{ pid: 4101, port: 3000 }]);
      expect(view.toasts).toEqual([
        {
          severity: 'success',
          summary: 'Process Killed',
          detail: 'node (PID 4101) on port 3000',
          life: 3000,
        },
      ]);
      expect(storedHistory()).toEqual([
        {
          action: 'kill',
          port: 3000,
          pid: 4101,
          process_name: 'node',
          timestamp: '2026-03-25T14:05:09.250Z',
          success: true,
        },
      ]);
      expect(view.tabLabels()[2]).toBe('History (1)');

      await vi.advanceTimersByTimeAsync(499);
      expect(view.scans()).toBe(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(view.scans()).toBe(2);
    });

    it("records a refused force kill as a failure and shows the core's text for 5 seconds, without rescanning", async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: [entry(53, 99, 'dnsmasq')] });
      bridge.reply('force_kill_port', {
        error: 'Refusing to kill system process (PID 99 < 100)',
      });
      const view = await openPortManager(bridge);

      await view.click('#port-force-kill-99');
      expect(dialogContent()).toEqual({
        header: 'Force Kill Process',
        message: 'Kill "dnsmasq" (PID 99) on port 53?',
        buttons: ['Cancel', 'Force Kill'],
      });
      expect(openDialog()!.querySelector('.pi-exclamation-triangle')).not.toBeNull();
      await view.answer('Force Kill');
      await vi.advanceTimersByTimeAsync(1000);

      expect(bridge.argsOf('force_kill_port')).toEqual([{ pid: 99, port: 53 }]);
      expect(view.toasts).toEqual([
        {
          severity: 'error',
          summary: 'Kill Failed',
          detail: 'Refusing to kill system process (PID 99 < 100)',
          life: 5000,
        },
      ]);
      expect(storedHistory()).toMatchObject([
        { action: 'force_kill', port: 53, pid: 99, success: false },
      ]);
      expect(view.scans()).toBe(1);

      await view.click('#port-tab-history');
      const when = new Date('2026-03-25T14:05:09.250Z').toLocaleString();
      expect(view.rows()).toEqual([`Force killed :53 dnsmasq PID 99 ${when}`]);
      expect(view.page.querySelector('[role="tabpanel"] li .pi-times-circle')).not.toBeNull();
    });

    it('shows every button of a pid busy while its kill runs, and does nothing on Cancel', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', {
        result: [entry(3000, 4101, 'node'), entry(3001, 4101, 'node')],
      });
      const kill = bridge.hold('kill_port');
      const view = await openPortManager(bridge);
      const busy = () =>
        Array.from(view.page.querySelectorAll<HTMLButtonElement>('li button'))
          .filter((b) => b.disabled)
          .map((b) => b.id);

      await view.click('#port-kill-4101');
      await view.answer('Cancel');
      expect(bridge.argsOf('kill_port')).toEqual([]);
      expect(openDialog()).toBeNull();

      await view.click('#port-kill-4101');
      await view.answer('Kill');
      expect(busy()).toEqual([
        'port-kill-4101',
        'port-force-kill-4101',
        'port-kill-4101-3001',
        'port-force-kill-4101-3001',
      ]);

      kill.resolve(null);
      await view.settle();
      expect(busy()).toEqual([]);
    });
  });

  it('gives each row its own button ids: the pid on the first port of a process, pid and port after', async () => {
    const bridge = new FakeBridge();
    bridge.reply('scan_ports', {
      result: [
        entry(3000, 4101, 'node'),
        entry(3001, 4101, 'node'),
        entry(5173, 4300, 'vite'),
        entry(9229, 4101, 'node'),
      ],
    });
    const view = await openPortManager(bridge);
    const ids = () =>
      Array.from(view.page.querySelectorAll('[role="tabpanel"] li button'))
        .map((b) => b.id)
        .filter((id) => id.includes('kill'));

    expect(ids()).toEqual([
      'port-kill-4101',
      'port-force-kill-4101',
      'port-kill-4101-3001',
      'port-force-kill-4101-3001',
      'port-kill-4300',
      'port-force-kill-4300',
      'port-kill-4101-9229',
      'port-force-kill-4101-9229',
    ]);
    await view.click('#port-tab-dev');
    expect(ids()).toEqual([
      'port-dev-kill-4101',
      'port-dev-kill-4101-3001',
      'port-dev-kill-4300',
      'port-dev-kill-4101-9229',
    ]);

    await view.click('#port-dev-kill-4101-3001');
    expect(dialogContent()?.message).toBe('Kill "node" (PID 4101) on port 3001?');
  });

  it('starts a scan from the button while another scan still runs', async () => {
    const bridge = new QueuedBridge();
    bridge.queue('scan_ports');
    const view = await openPortManager(bridge);
    const button = view.page.querySelector<HTMLButtonElement>('#port-btn-refresh')!;
    expect(button.disabled).toBe(false);
    expect(button.getAttribute('aria-busy')).toBe('true');

    await view.click('#port-btn-refresh');
    expect(view.scans()).toBe(2);
    const [first, second] = bridge.waiting('scan_ports');
    second.resolve([entry(3000, 4101, 'node')]);
    first.resolve([]);
    await view.settle();
    // The last answer to arrive is what shows.
    expect(view.shownPorts()).toEqual([]);
    expect(button.getAttribute('aria-busy')).toBe('false');
  });

  describe('rows that cannot be ended', () => {
    it("marks another user's listener and Pellora's own, and disables their buttons with the reason", async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', {
        result: [
          entry(3000, 4101, 'node'),
          entry(5432, 0, 'unknown', '', { user: 'postgres', other_user: true }),
          entry(8088, 4700, 'pellora', 'pellora --automation', { is_pellora: true }),
          entry(9999, 0, 'unknown', '', { user: '' }),
        ],
      });
      const view = await openPortManager(bridge);
      // Another user's listener is folded away with the system's until asked for.
      expect(view.rows()).toEqual([
        ':3000 TCP node PID 4101 React / Next.js / Express',
        ':8088 TCP pellora PID 4700 (Pellora) pellora --automation',
        ':9999 TCP unknown PID 0',
      ]);
      await view.click('#port-system-fold');

      expect(view.rows()).toEqual([
        ':3000 TCP node PID 4101 React / Next.js / Express',
        ':5432 TCP unknown another user PostgreSQL',
        ':8088 TCP pellora PID 4700 (Pellora) pellora --automation',
        ':9999 TCP unknown PID 0',
      ]);
      const button = (id: string) => view.page.querySelector<HTMLButtonElement>(`#${id}`)!;
      const reasons = {
        'port-kill-0':
          'Held by a process of another user (postgres); only that user or an administrator can end it',
        'port-force-kill-4700': 'This is Pellora itself; it is not ended from here',
        'port-kill-0-9999': 'The system does not say which process holds this port',
      };
      for (const [id, reason] of Object.entries(reasons)) {
        expect(button(id).getAttribute('aria-disabled')).toBe('true');
        expect(button(id).getAttribute('data-tooltip')).toBe(reason);
        expect(button(id).getAttribute('aria-label')).toContain(reason);
        await view.click(`#${id}`);
        expect(openDialog()).toBeNull();
      }
      expect(button('port-kill-4101').getAttribute('aria-disabled')).toBeNull();
      expect(bridge.calls.map((c) => c.command)).toEqual(['shell.app_info', 'scan_ports']);

      await view.click('#port-tab-dev');
      expect(view.rows()).toEqual([
        ':3000 React / Next.js / Express node · PID 4101 · ann',
        ':5432 PostgreSQL unknown · another user · postgres',
      ]);
      expect(button('port-dev-kill-0').getAttribute('aria-disabled')).toBe('true');
      // One dev port is left that can be ended: there is nothing to end all at once.
      expect(view.page.querySelector('#port-btn-kill-all-dev')).toBeNull();
    });
  });

  describe('who owns a port', () => {
    const OWNED: PortEntry[] = [
      entry(3000, 4101, 'node', 'node server.js', {
        cwd: '/home/ann/code/shop',
        connections: 2,
      }),
      entry(3001, 4102, 'node', 'node server.js', { cwd: '/srv/blog', connections: 1 }),
      entry(5432, 812, 'postgres', 'postgres -D /var/lib/postgresql/15/main', {
        user: 'postgres',
        cwd: '/var/lib/postgresql/15/main',
        service: 'postgresql@15-main.service',
        service_manager: 'system',
        connections: 0,
      }),
      entry(6379, 990, 'redis-server', 'redis-server', {
        service: 'redis.service',
        service_manager: 'user',
      }),
      entry(8080, 5100, 'java', 'java -jar app.jar', {
        container: '3f2a9c1e0b7d4e5f8a6b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f',
      }),
    ];
    const owner = (view: Awaited<ReturnType<typeof openPortManager>>, port: number) =>
      Array.from(
        view.page.querySelectorAll<HTMLElement>(`li:has([id^="port-watch-"]) [data-owner]`),
      )
        .filter((part) => part.closest('li')!.textContent!.includes(`:${port}`))
        .map((part) => [part.dataset['owner'], part.textContent!.trim(), part.dataset['tooltip']]);

    it('shows the folder from the home folder, the service, the container and the connections', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: OWNED });
      const view = await openPortManager(bridge);
      await view.click('#port-system-fold');

      expect(owner(view, 3000)).toEqual([
        ['folder', '~/code/shop', '/home/ann/code/shop'],
        ['connections', '2 connections', '2 established connections'],
      ]);
      expect(owner(view, 3001)).toEqual([
        ['folder', '/srv/blog', '/srv/blog'],
        ['connections', '1 connection', '1 established connection'],
      ]);
      expect(owner(view, 5432)).toEqual([
        ['folder', '/var/lib/postgresql/15/main', '/var/lib/postgresql/15/main'],
        [
          'service',
          'service postgresql@15-main.service',
          "Run by the system's service manager: systemctl stop postgresql@15-main.service",
        ],
        ['connections', '0 connections', 'Nothing is connected to it now'],
      ]);
      expect(owner(view, 8080)).toEqual([
        [
          'container',
          'container 3f2a9c1e0b7d',
          'Container 3f2a9c1e0b7d4e5f8a6b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f',
        ],
      ]);
      // A service is stopped through its manager: its row offers the command instead of the kill buttons.
      expect(view.page.querySelector('#port-kill-812')).toBeNull();
      expect(view.page.querySelector('#port-copy-stop-812')?.getAttribute('data-tooltip')).toBe(
        'Copy: systemctl stop postgresql@15-main.service',
      );
      expect(view.page.querySelector('#port-copy-stop-990')?.getAttribute('data-tooltip')).toBe(
        'Copy: systemctl --user stop redis.service',
      );
      expect(view.page.querySelector('#port-kill-5100')).not.toBeNull();
    });

    it('copies the stop command of a service, and never asks the core to kill it', async () => {
      const writeText = vi.fn(async () => undefined);
      Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: OWNED });
      const view = await openPortManager(bridge);

      await view.click('#port-copy-stop-990');
      expect(writeText).toHaveBeenCalledWith('systemctl --user stop redis.service');
      expect(view.toasts.at(-1)).toEqual({
        severity: 'success',
        summary: 'Command Copied',
        detail: 'systemctl --user stop redis.service\nRun it in a terminal to stop the service.',
        life: 3000,
      });
      // Kill All Dev Ports leaves the services out: the node servers and the container's are asked.
      await view.click('#port-tab-dev');
      await view.click('#port-btn-kill-all-dev');
      expect(dialogContent()?.message).toBe(
        'Kill 3 dev processes? :3000 (node), :3001 (node), :8080 (java)',
      );
      expect(bridge.argsOf('kill_port')).toEqual([]);
    });

    it.each([
      ['code/shop', [3000]],
      ['~/code', [3000]],
      ['postgresql@15', [5432]],
      ['3f2a9c1e', [8080]],
      ['postgres', [5432]],
    ])('finds %j by its owner', async (query, ports) => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: OWNED });
      const view = await openPortManager(bridge);
      await view.click('#port-system-fold');
      await view.search(query);
      expect(view.shownPorts()).toEqual(ports);
    });
  });

  describe('Hide system', () => {
    const SYSTEM: PortEntry[] = [
      entry(22, 0, 'unknown', '', { user: 'root', other_user: true }),
      entry(631, 0, 'unknown', '', { user: 'root', other_user: true }),
      entry(3000, 4101, 'node', 'node server.js'),
      entry(5432, 812, 'postgres', 'postgres', {
        service: 'postgresql@15-main.service',
        service_manager: 'system',
      }),
      entry(6379, 990, 'redis-server', 'redis-server', {
        service: 'redis.service',
        service_manager: 'user',
      }),
    ];

    it("folds other users' and system services' listeners into one line until asked", async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: SYSTEM });
      const view = await openPortManager(bridge);
      const toggle = () => view.page.querySelector<HTMLInputElement>('#port-hide-system')!;

      expect(toggle().checked).toBe(true);
      // A service of the user's own manager is the user's: it stays.
      expect(view.shownPorts()).toEqual([3000, 6379]);
      expect(view.page.querySelector('#port-system-fold')?.textContent).toMatch(
        /3 system listeners\s*Show/,
      );
      // The counts are of the whole scan.
      expect(view.tabLabels()[0]).toBe('Active Ports (5)');

      await view.click('#port-system-fold');
      expect(view.shownPorts()).toEqual([22, 631, 3000, 5432, 6379]);
      expect(toggle().checked).toBe(false);
      expect(view.page.querySelector('#port-system-fold')).toBeNull();

      toggle().click();
      await view.settle();
      expect(view.shownPorts()).toEqual([3000, 6379]);
      // A search counts the matches it folds.
      await view.search('postgres');
      expect(view.shownPorts()).toEqual([]);
      expect(view.page.querySelector('#port-system-fold')?.textContent).toMatch(
        /1 system listener(?!s)/,
      );
    });
  });

  describe('a kill that leaves something running', () => {
    it('offers Force Kill for a listener still listening, and records both attempts', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      bridge.reply('kill_port', {
        result: {
          ended: false,
          signalled: 3,
          still_running: [
            { pid: 4101, process_name: 'node', listener: true, listening: true },
            { pid: 4110, process_name: 'esbuild', listener: false, listening: false },
          ],
        },
      });
      bridge.reply('force_kill_port', { result: { ended: true, signalled: 2, still_running: [] } });
      const view = await openPortManager(bridge);

      await view.click('#port-kill-4101');
      await view.answer('Kill');
      expect(dialogContent()).toEqual({
        header: 'Still Running',
        message:
          'node (PID 4101) is still listening on :3000 — Force Kill? A process it started is still running too: esbuild (PID 4110).',
        buttons: ['Cancel', 'Force Kill'],
      });
      expect(view.toasts).toEqual([]);
      await view.answer('Force Kill');

      expect(bridge.argsOf('force_kill_port')).toEqual([{ pid: 4101, port: 3000 }]);
      expect(view.toasts).toEqual([
        {
          severity: 'success',
          summary: 'Process Killed',
          detail: 'node (PID 4101) on port 3000 with 1 process it started',
          life: 3000,
        },
      ]);
      expect(storedHistory().map((h) => [h.action, h.success])).toEqual([
        ['force_kill', true],
        ['kill', false],
      ]);
    });

    it('says what a force kill could not end, and names the tree a kill ended', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      bridge.reply('kill_port', { result: { ended: true, signalled: 3, still_running: [] } });
      bridge.reply('force_kill_port', {
        result: {
          ended: false,
          signalled: 1,
          still_running: [{ pid: 4200, process_name: 'python3', listener: true, listening: true }],
        },
      });
      const view = await openPortManager(bridge);

      await view.click('#port-kill-4101');
      await view.answer('Kill');
      expect(view.toasts.at(-1)?.detail).toBe(
        'node (PID 4101) on port 3000 with 2 processes it started',
      );
      await view.click('#port-force-kill-4200');
      await view.answer('Force Kill');
      expect(openDialog()).toBeNull();
      expect(view.toasts.at(-1)).toEqual({
        severity: 'warn',
        summary: 'Still Running',
        detail: 'python3 (PID 4200) is still running after the kill signal.',
        life: 8000,
      });
    });
  });

  describe('watched ports', () => {
    it('stars a port, lists it on the Dev Ports tab when free, and keeps its note', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: [entry(3000, 4101, 'node'), entry(7000, 4800, 'api')] });
      const view = await openPortManager(bridge);

      await view.click('#port-watch-4800');
      expect(JSON.parse(localStorage.getItem('pellora-port-watch')!)).toEqual([7000]);
      await view.click('#port-watch-4101');
      expect(view.page.querySelector('#port-watch-4101')?.getAttribute('aria-pressed')).toBe(
        'true',
      );

      // A watched port that is no development port is on the Dev Ports tab too.
      await view.click('#port-tab-dev');
      expect(view.shownPorts()).toEqual([3000, 7000]);

      // Its note, written in place: Enter keeps it.
      await view.click('#port-note-4800');
      const input = view.page.querySelector<HTMLInputElement>('#port-note-input')!;
      expect(document.activeElement).toBe(input);
      input.value = '  shop API  ';
      input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
      await view.settle();
      expect(JSON.parse(localStorage.getItem('pellora-port-notes')!)).toEqual({ 7000: 'shop API' });
      expect(view.rows()[1]).toContain('shop API');

      // Nothing listens there any more: the row says "free" and keeps its star and note.
      bridge.reply('scan_ports', { result: [entry(3000, 4101, 'node')] });
      await view.click('#port-btn-refresh');
      expect(view.rows()).toEqual([
        ':3000 React / Next.js / Express node · PID 4101 · ann',
        ':7000 shop API free',
      ]);
      await view.click('#port-watch-free-7000');
      expect(view.shownPorts()).toEqual([3000]);
      expect(JSON.parse(localStorage.getItem('pellora-port-watch')!)).toEqual([3000]);

      // Found by its note.
      await view.click('#port-tab-active');
      bridge.reply('scan_ports', { result: [entry(7000, 4800, 'api')] });
      await view.click('#port-btn-refresh');
      await view.search('shop');
      expect(view.shownPorts()).toEqual([7000]);
    });
  });

  describe('Kill All Dev Ports', () => {
    it('asks each process once, however many dev ports it holds', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', {
        result: [entry(3000, 4101, 'node'), entry(3001, 4101, 'node'), entry(5173, 4300, 'vite')],
      });
      bridge.reply('kill_port', { result: null });
      const view = await openPortManager(bridge);
      await view.click('#port-tab-dev');
      await view.click('#port-btn-kill-all-dev');
      expect(dialogContent()?.message).toBe(
        'Kill 2 dev processes? :3000 (node), :3001 (node), :5173 (vite)',
      );
      await view.answer('Kill All');

      expect(bridge.argsOf('kill_port')).toEqual([
        { pid: 4101, port: 3000 },
        { pid: 4300, port: 5173 },
      ]);
      expect(view.toasts.map((t) => t.detail)).toEqual(['2/2 processes killed']);
      expect(storedHistory().map((h) => [h.pid, h.port])).toEqual([
        [4300, 5173],
        [4101, 3000],
      ]);
    });

    it('asks once, then kills the dev processes one after the other and counts the failures', async () => {
      const bridge = new QueuedBridge();
      bridge.reply('scan_ports', {
        result: [
          entry(631, 812, 'cupsd'),
          entry(3000, 4101, 'node'),
          entry(5173, 4300, 'vite'),
          entry(6379, 950, 'redis-server'),
        ],
      });
      bridge.queue('kill_port');
      const view = await openPortManager(bridge);
      await view.click('#port-tab-dev');

      expect(view.rows()).toEqual([
        ':3000 React / Next.js / Express node · PID 4101 · ann',
        ':5173 Vite vite · PID 4300 · ann',
        ':6379 Redis redis-server · PID 950 · ann',
      ]);
      await view.click('#port-btn-kill-all-dev');
      expect(dialogContent()).toEqual({
        header: 'Kill All Dev Ports',
        message: 'Kill 3 dev processes? :3000 (node), :5173 (vite), :6379 (redis-server)',
        buttons: ['Cancel', 'Kill All'],
      });
      await view.answer('Kill All');

      const calls = bridge.waiting('kill_port');
      expect(calls.map((c) => c.args)).toEqual([{ pid: 4101, port: 3000 }]);
      calls[0].resolve(null);
      await view.settle();
      expect(calls.map((c) => c.args)).toEqual([
        { pid: 4101, port: 3000 },
        { pid: 4300, port: 5173 },
      ]);
      calls[1].reject('Failed to kill process 4300');
      await view.settle();
      calls[2].resolve(null);
      await view.settle();

      expect(bridge.argsOf('kill_port')).toEqual([
        { pid: 4101, port: 3000 },
        { pid: 4300, port: 5173 },
        { pid: 950, port: 6379 },
      ]);
      expect(bridge.argsOf('force_kill_port')).toEqual([]);
      expect(view.toasts).toEqual([
        {
          severity: 'warn',
          summary: 'Kill All Dev Ports',
          detail: '2/3 processes killed',
          life: 3000,
        },
      ]);
      expect(storedHistory().map((h) => [h.action, h.pid, h.success])).toEqual([
        ['kill', 950, true],
        ['kill', 4300, false],
        ['kill', 4101, true],
      ]);

      await vi.advanceTimersByTimeAsync(500);
      expect(view.scans()).toBe(2);
    });

    it('reports success when every process was killed', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: [entry(3000, 4101, 'node'), entry(4200, 4102, 'ng')] });
      bridge.reply('kill_port', { result: null });
      const view = await openPortManager(bridge);
      await view.click('#port-tab-dev');
      await view.click('#port-btn-kill-all-dev');
      await view.answer('Kill All');

      expect(view.toasts).toEqual([
        {
          severity: 'success',
          summary: 'Kill All Dev Ports',
          detail: '2/2 processes killed',
          life: 3000,
        },
      ]);
    });

    it('leaves out, and does not count, the ports of other users and of Pellora itself', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', {
        result: [
          entry(3000, 4101, 'node'),
          entry(4200, 0, 'unknown', '', { user: 'root', other_user: true }),
          entry(5173, 4300, 'vite'),
          entry(8080, 4700, 'pellora', 'pellora --automation', { is_pellora: true }),
        ],
      });
      bridge.reply('kill_port', { result: null });
      const view = await openPortManager(bridge);
      await view.click('#port-tab-dev');
      await view.click('#port-btn-kill-all-dev');
      expect(dialogContent()?.message).toBe('Kill 2 dev processes? :3000 (node), :5173 (vite)');
      await view.answer('Kill All');

      expect(bridge.argsOf('kill_port')).toEqual([
        { pid: 4101, port: 3000 },
        { pid: 4300, port: 5173 },
      ]);
    });

    it('is not offered for a single dev port', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: [entry(631, 812, 'cupsd'), entry(3000, 4101, 'node')] });
      const view = await openPortManager(bridge);
      await view.click('#port-tab-dev');

      expect(view.rows()).toHaveLength(1);
      expect(view.page.querySelector('#port-dev-kill-4101')).not.toBeNull();
      expect(view.page.querySelector('#port-btn-kill-all-dev')).toBeNull();
    });
  });

  describe('history', () => {
    const old = (i: number): KillHistoryEntry => ({
      action: 'kill',
      port: 9000 + i,
      pid: 5000 + i,
      process_name: `old-${i}`,
      timestamp: '2026-03-01T10:00:00.000Z',
      success: true,
    });

    it('keeps the 50 newest entries, and Clear removes them from storage', async () => {
      localStorage.setItem(
        PORT_HISTORY_STORAGE_KEY,
        JSON.stringify(Array.from({ length: 50 }, (_, i) => old(i))),
      );
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      bridge.reply('kill_port', { result: null });
      const view = await openPortManager(bridge);
      expect(view.tabLabels()[2]).toBe('History (50)');

      await view.click('#port-kill-4101');
      await view.answer('Kill');

      const stored = storedHistory();
      expect(stored).toHaveLength(50);
      expect(stored[0]).toMatchObject({ pid: 4101, port: 3000 });
      expect(stored[49]).toEqual(old(48));

      await view.click('#port-tab-history');
      expect(view.rows()[0]).toMatch(/^Killed :3000 node PID 4101 /);
      await view.click('#port-btn-clear-history');

      expect(localStorage.getItem(PORT_HISTORY_STORAGE_KEY)).toBeNull();
      expect(view.panelText()).toBe('No kill history yet');
      expect(view.tabLabels()[2]).toBe('History (0)');
    });

    it.each([
      ['unparsable text', '[{"action":'],
      ['a value that is not a list', '{"action":"kill"}'],
    ])('starts empty from %s', async (_case, stored) => {
      localStorage.setItem(PORT_HISTORY_STORAGE_KEY, stored);
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: [] });
      const view = await openPortManager(bridge);

      await view.click('#port-tab-history');
      expect(view.panelText()).toBe('No kill history yet');
    });

    it('keeps the history for the visit, without an error, when storage refuses it', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      bridge.reply('kill_port', { result: null });
      const view = await openPortManager(bridge);
      vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
        throw new DOMException('full', 'QuotaExceededError');
      });

      await view.click('#port-kill-4101');
      await view.answer('Kill');
      await view.click('#port-tab-history');

      expect(view.rows()).toHaveLength(1);
      expect(view.toasts.map((t) => t.summary)).toEqual(['Process Killed']);
      vi.restoreAllMocks();
    });
  });

  describe('automatic refresh', () => {
    let hidden = false;
    beforeEach(() => {
      hidden = false;
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    });
    afterEach(() => {
      delete (document as { hidden?: boolean }).hidden;
    });

    it('scans every 5 seconds while on, skips ticks while the window is hidden, and stops when off', async () => {
      const bridge = new FakeBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      const view = await openPortManager(bridge);
      const toggle = view.page.querySelector<HTMLInputElement>('#port-auto-refresh')!;
      expect(toggle.checked).toBe(false);

      toggle.click();
      await view.settle();
      await vi.advanceTimersByTimeAsync(4999);
      expect(view.scans()).toBe(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(view.scans()).toBe(2);

      hidden = true;
      await vi.advanceTimersByTimeAsync(10000);
      expect(view.scans()).toBe(2);

      hidden = false;
      await vi.advanceTimersByTimeAsync(5000);
      expect(view.scans()).toBe(3);

      toggle.click();
      await view.settle();
      await vi.advanceTimersByTimeAsync(20000);
      expect(view.scans()).toBe(3);
    });

    it('stops when the view is left, rescans after a kill included', async () => {
      const bridge = new QueuedBridge();
      bridge.reply('scan_ports', { result: MACHINE });
      bridge.queue('kill_port');
      const view = await openPortManager(bridge);
      view.page.querySelector<HTMLInputElement>('#port-auto-refresh')!.click();
      await view.click('#port-kill-4101');
      await view.answer('Kill');
      await view.click('#port-kill-4500');
      await view.answer('Kill');
      const [first, second] = bridge.waiting('kill_port');
      first.resolve(null);
      await view.settle();

      view.fixture.destroy();
      second.resolve(null);
      await vi.advanceTimersByTimeAsync(20000);

      expect(view.scans()).toBe(1);
    });
  });
});
