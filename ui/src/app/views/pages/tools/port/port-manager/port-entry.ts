// What the core reports for one listening socket, and the ports this view calls development ports.

// One listening port with the process that holds it (`scan_ports`), and what a kill answers once it has
// signalled the process tree (`kill_port`, `force_kill_port`): typed from the core's command table.
import type { KillOutcome, PortEntry } from '../../../../../core/bridge-commands';

export type { KillOutcome, PortEntry };

/** A listener of the system rather than the user's: another user's, or a system service's. */
export function isSystemListener(entry: PortEntry): boolean {
  return entry.other_user === true || entry.service_manager === 'system';
}

/** The command that stops the entry's service through its manager, or null when no service runs it. */
export function serviceStopCommand(entry: PortEntry): string | null {
  if (!entry.service) return null;
  // Unit names are letters, digits and ":-_.@\"; the backslash of an escaped name needs quoting.
  const unit = /^[A-Za-z0-9:_.@-]+$/.test(entry.service)
    ? entry.service
    : `'${entry.service.replace(/'/g, `'\\''`)}'`;
  return entry.service_manager === 'user'
    ? `systemctl --user stop ${unit}`
    : `systemctl stop ${unit}`;
}

/** A folder as a row shows it: inside the home folder from "~". */
export function shortFolder(folder: string, home: string | undefined): string {
  if (!home || home === '/') return folder;
  const base = home.endsWith('/') ? home.slice(0, -1) : home;
  if (folder === base) return '~';
  return folder.startsWith(base + '/') ? '~' + folder.slice(base.length) : folder;
}

/** A container's id as `docker ps` shows it: its first twelve characters. */
export function shortContainerId(id: string): string {
  return id.slice(0, 12);
}

/** Why the process behind the entry cannot be ended from here, or null when it can be asked to. */
export function killBlockedReason(entry: PortEntry): string | null {
  if (entry.is_pellora) return 'This is Pellora itself; it is not ended from here';
  if (entry.other_user) {
    const owner = entry.user ? ` (${entry.user})` : '';
    return `Held by a process of another user${owner}; only that user or an administrator can end it`;
  }
  if (entry.pid === 0) return 'The system does not say which process holds this port';
  if (entry.service) {
    return `Run by the service ${entry.service}: stop it with ${serviceStopCommand(entry)}`;
  }
  return null;
}

/** Who holds the port, as a row shows it in place of the pid when there is none to show. */
export function holderText(entry: PortEntry): string {
  if (entry.other_user) return 'another user';
  return entry.is_pellora ? `PID ${entry.pid} (Pellora)` : `PID ${entry.pid}`;
}

/** Well-known development ports and what usually listens there. */
export const devPortLabels: ReadonlyMap<number, string> = new Map([
  [1433, 'SQL Server'],
  [1521, 'Oracle DB'],
  [3000, 'React / Next.js / Express'],
  [3001, 'React (alt)'],
  [3306, 'MySQL'],
  [3333, 'AdonisJS'],
  [4000, 'Phoenix / GraphQL'],
  [4200, 'Angular CLI'],
  [4230, 'Pellora'],
  [4321, 'Astro'],
  [5000, 'Flask / Vite preview'],
  [5173, 'Vite'],
  [5174, 'Vite (alt)'],
  [5432, 'PostgreSQL'],
  [5500, 'Live Server'],
  [5555, 'Android ADB'],
  [6006, 'Storybook'],
  [6379, 'Redis'],
  [8000, 'Django / PHP'],
  [8080, 'Spring Boot / Tomcat'],
  [8081, 'Metro Bundler'],
  [8443, 'HTTPS dev'],
  [8888, 'Jupyter Notebook'],
  [9000, 'SonarQube / PHP-FPM'],
  [9090, 'Prometheus'],
  [9229, 'Node.js debugger'],
  [19006, 'Expo'],
  [27017, 'MongoDB'],
]);
