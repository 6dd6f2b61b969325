// The commands of the core and the services of the shell, with the arguments each takes and the reply it
// gives. Written by tools/bridge_types.cpp from the command table (core/bridge/command_table.cpp) and
// the shell's services (shell/common/shell_commands.cpp): do not edit. After a change of a command,
// `cmake --build build --target bridge_types` writes it again; the core tests fail while it is out of date.

export type Profile = {
  id: string;
  name: string;
  browser: string;
  path: string;
  created_at: string;
  last_launched: string | null;
  is_running: boolean;
};

export type CloneStatus = {
  copied_bytes: number;
  total_bytes: number;
};

export type InstalledBrowser = {
  id: string;
  name: string;
  icon: string;
  binary_path: string;
};

export type LaunchWarning = {
  warning: string;
};

export type SourcesNotice = {
  file: string;
  problem: string;
  copy: string | null;
  message: string;
};

export type DetectedProfile = {
  browser: NativeBrowser;
  name: string;
  path: string;
  description: string;
  source: string;
  is_running: boolean;
  browser_installed: boolean;
};

export type NativeBrowser =
  | 'chrome'
  | 'brave'
  | 'edge'
  | 'chromium'
  | 'arc'
  | 'firefox'
  | 'firefox-dev'
  | 'zen'
  | 'vivaldi'
  | 'opera'
  | 'unknown';

export type DeletionStatus = {
  folder: number;
  folders: number;
  removed_entries: number;
  total_entries: number;
};

export type ProfileInfo = {
  name: string;
  path: string;
  metadata: ProfileMetadata;
  isRunning: boolean;
};

export type ProfileMetadata = {
  emoji?: string | null;
  notes?: string | null;
  group?: string | null;
  shortcut?: number | null;
  browser?: string | null;
  tags?: string[] | null;
  launchUrl?: string | null;
  isPinned?: boolean | null;
  lastOpened?: string | null;
  createdAt?: string | null;
  color?: string | null;
  isHidden?: boolean | null;
  launchCount?: number | null;
  totalUsageMinutes?: number | null;
  lastSessionDuration?: number | null;
  isFavorite?: boolean | null;
  customFlags?: string | null;
  proxy?: string | null;
  proxyId?: string | null;
  proxyUsername?: string | null;
  proxyPassword?: string | null;
  antidetectEnabled?: boolean | null;
  extensionsDisabled?: boolean | null;
  protectionLevel?: string | null;
  browserEngine?: string | null;
  fingerprintConfig?: string | null;
  fingerprintOs?: string | null;
  fingerprintWebglRenderer?: string | null;
  fingerprintWebglVendor?: string | null;
  fingerprintTimezone?: string | null;
  fingerprintTimezoneOffset?: number | null;
  fingerprintLocale?: string | null;
  fingerprintScreenWidth?: number | null;
  fingerprintScreenHeight?: number | null;
  fingerprintScreenPixelRatio?: number | null;
  fingerprintHardwareConcurrency?: number | null;
  fingerprintDeviceMemory?: number | null;
  isEphemeral?: boolean | null;
  ownerUid?: string | null;
  vpnId?: string | null;
  launchHook?: string | null;
  extensionGroupId?: string | null;
  proxyBypassRules?: string[] | null;
  blockAds?: boolean | null;
  blockImages?: boolean | null;
  blockMedia?: boolean | null;
  dnsBlocklist?: string | null;
  metadataHmac?: string | null;
};

export type ProfileSettingsEntry = {
  path: string;
  metadata: ProfileMetadata;
};

export type ProfileLook = {
  emoji?: string | null;
  notes?: string | null;
  group?: string | null;
  tags?: string[] | null;
  isPinned?: boolean | null;
  color?: string | null;
  isHidden?: boolean | null;
  isFavorite?: boolean | null;
};

export type MeasuredSize = {
  bytes: number;
};

export type SizeCancelled = {
  cancelled: boolean;
};

export type PortEntry = {
  port: number;
  protocol: string;
  pid: number;
  process_name: string;
  command: string;
  user: string;
  other_user: boolean;
  is_pellora: boolean;
  cwd?: string;
  service?: string;
  service_manager?: string;
  container?: string;
  connections?: number;
};

export type KillOutcome = {
  ended: boolean;
  signalled: number;
  still_running: StillRunning[];
};

export type StillRunning = {
  pid: number;
  process_name: string;
  listener: boolean;
  listening: boolean;
};

export type LinkHandlerState = {
  enabled: boolean;
  handler: string;
  previous: string;
};

export type RenameListing = {
  folder: string;
  entries: RenameEntry[];
  taken: string[];
  longest_name: number;
  skipped: number;
};

export type RenameEntry = {
  name: string;
  id: string;
  kind: 'file' | 'folder' | 'link' | 'other';
};

export type RenameOutcome = {
  total: number;
  renamed: string[];
  refused: RenameProblem[];
  failed: RenameFailure | null;
  aside: RenameAside[];
};

export type RenameProblem = {
  name: string;
  problem: string;
};

export type RenameFailure = {
  from: string;
  to: string;
  error: string;
};

export type RenameAside = {
  name: string;
  temporary: string;
};

export type RenameStatus = {
  done: number;
  total: number;
};

export type UndoOutcome = {
  folder: string;
  total: number;
  restored: number;
  failed: RenameFailure | null;
};

export type LastRename = {
  folder: string;
  count: number;
  renamed: number;
  time: string;
  state: 'interrupted' | 'finished' | 'stopped';
};

export type LinkRulesState = {
  cleaning: LinkCleaning;
  rules: LinkRule[];
  notice: string | null;
};

export type LinkCleaning = {
  unwrap: boolean;
  stripTracking: boolean;
};

export type LinkRule = {
  id: string;
  enabled: boolean;
  host: string;
  subdomains: boolean;
  path: string;
  pattern: string;
  profile: RuleProfile;
  private: boolean;
};

export type RuleProfile = {
  path: string;
  browser: string;
  name: string;
};

export type RuleDraft = {
  enabled?: boolean;
  host?: string;
  subdomains?: boolean;
  path?: string;
  pattern?: string;
  profile: RuleProfile;
  private?: boolean;
};

export type LinkCleaningChange = {
  unwrap?: boolean;
  stripTracking?: boolean;
};

export type LinkRoute = {
  url: string;
  index: number | null;
  rule: LinkRule | null;
  note: string | null;
};

export type AppInfo = {
  name: string;
  version: string;
  identifier: string;
  shell: string;
  home: string;
};

export type StatsConfig = {
  serverUrl: string;
  appId: string;
};

export type PendingLink = {
  url: string;
  note: string | null;
};

export type ClipboardReading = {
  text: string | null;
  secret: boolean;
};

export interface CommandArgs {
  list_profiles: undefined;
  create_profile: { browser: string; name: string; baseDir?: string | null };
  import_profile: { sourcePath: string; browser: string; name: string };
  delete_profile: { id: string };
  clone_profile: { id: string };
  clone_progress: { id: string };
  list_installed_browsers: undefined;
  launch_profile: { profileId: string };
  launch_source_profile: { path: string; browser: string };
  launch_profile_url: {
    path: string;
    browser: string;
    url?: string | null;
    private?: boolean | null;
  };
  open_url: { profile: string; url: string };
  check_running_profiles: { paths: string[] };
  save_launch_settings: {
    profilePath: string;
    launchUrl?: string | null;
    proxy?: string | null;
    proxyBypassRules: string[];
  };
  list_sources: undefined;
  add_source: { path: string };
  take_sources_notice: undefined;
  remove_source: { path: string };
  list_all_source_profiles: undefined;
  scan_custom_path: { path: string };
  delete_source_profiles: { paths: string[]; requestId?: string | null };
  delete_progress: { requestId: string };
  deletion_refusals: { paths: string[] };
  scan_profiles_shared: { path: string };
  scan_profiles_with_metadata_shared: { path: string };
  get_profile_metadata_shared: { profilePath: string };
  save_profile_metadata_shared: { profilePath: string; metadata: ProfileMetadata };
  list_profile_settings: { paths: string[] };
  get_source_profile_settings: { profilePath: string };
  save_source_profile_settings: { profilePath: string; metadata: ProfileMetadata };
  save_profile_look: { profilePath: string; look: ProfileLook };
  measure_profile_size: { path: string; requestId: string };
  cancel_profile_size: { requestId: string };
  scan_ports: undefined;
  listening_ports: undefined;
  kill_port: { pid: number; port?: number | null };
  force_kill_port: { pid: number; port?: number | null };
  check_port_available: { port: number };
  get_link_handler: undefined;
  enable_link_handler: undefined;
  disable_link_handler: undefined;
  rename_list_folder: { folder: string };
  rename_list_files: { paths: string[] };
  rename_files: { folder: string; from: string[]; to: string[]; ids: string[] };
  rename_progress: undefined;
  undo_rename: undefined;
  last_rename: undefined;
  list_link_rules: undefined;
  add_link_rule: { rule: RuleDraft };
  update_link_rule: { id: string; rule: RuleDraft };
  remove_link_rule: { id: string };
  move_link_rule: { id: string; index: number };
  set_link_cleaning: { cleaning: LinkCleaningChange };
  check_link: { url: string };
  'shell.app_info': undefined;
  'shell.stats_config': undefined;
  'shell.take_links': undefined;
  'shell.pick_folder': { title?: string | null };
  'shell.pick_files': { title?: string | null };
  'shell.clipboard_text': { secrets?: boolean | null };
  'shell.notify': { title: string; body: string };
  'shell.open_url': { url: string };
  'shell.show_in_folder': { path: string };
}

export interface CommandResults {
  list_profiles: Profile[];
  create_profile: Profile;
  import_profile: Profile;
  delete_profile: null;
  clone_profile: Profile;
  clone_progress: CloneStatus | null;
  list_installed_browsers: InstalledBrowser[];
  launch_profile: LaunchWarning | null;
  launch_source_profile: LaunchWarning | null;
  launch_profile_url: LaunchWarning | null;
  open_url: LaunchWarning | null;
  check_running_profiles: string[];
  save_launch_settings: null;
  list_sources: string[];
  add_source: string[];
  take_sources_notice: SourcesNotice | null;
  remove_source: string[];
  list_all_source_profiles: DetectedProfile[];
  scan_custom_path: DetectedProfile[];
  delete_source_profiles: string[];
  delete_progress: DeletionStatus | null;
  deletion_refusals: string[];
  scan_profiles_shared: string[];
  scan_profiles_with_metadata_shared: ProfileInfo[];
  get_profile_metadata_shared: ProfileMetadata;
  save_profile_metadata_shared: null;
  list_profile_settings: ProfileSettingsEntry[];
  get_source_profile_settings: ProfileMetadata;
  save_source_profile_settings: null;
  save_profile_look: null;
  measure_profile_size: MeasuredSize | SizeCancelled;
  cancel_profile_size: null;
  scan_ports: PortEntry[];
  listening_ports: number[];
  kill_port: KillOutcome;
  force_kill_port: KillOutcome;
  check_port_available: boolean;
  get_link_handler: LinkHandlerState;
  enable_link_handler: null;
  disable_link_handler: null;
  rename_list_folder: RenameListing;
  rename_list_files: RenameListing;
  rename_files: RenameOutcome;
  rename_progress: RenameStatus | null;
  undo_rename: UndoOutcome;
  last_rename: LastRename | null;
  list_link_rules: LinkRulesState;
  add_link_rule: LinkRulesState;
  update_link_rule: LinkRulesState;
  remove_link_rule: LinkRulesState;
  move_link_rule: LinkRulesState;
  set_link_cleaning: LinkRulesState;
  check_link: LinkRoute;
  'shell.app_info': AppInfo;
  'shell.stats_config': StatsConfig;
  'shell.take_links': PendingLink[];
  'shell.pick_folder': string | null;
  'shell.pick_files': string[];
  'shell.clipboard_text': ClipboardReading;
  'shell.notify': null;
  'shell.open_url': null;
  'shell.show_in_folder': null;
}

export type CommandName = keyof CommandArgs;
