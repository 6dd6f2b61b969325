// What the core reports for one listening socket, and the ports this view calls development ports.

/** One listening port with the process that holds it, as `scan_ports` returns it. */
export interface PortEntry {
  port: number;
  /** "TCP" or "UDP". */
  protocol: string;
  /** 0 when the system did not say which process holds the port. */
  pid: number;
  process_name: string;
  /** The full command line, or empty when it is not known. */
  command: string;
  user: string;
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
