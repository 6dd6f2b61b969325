// Batch rename: new names for a list of file names, by find and replace, prefix and suffix, numbering
// or change of case, previewed beside the old ones and copied as a list; or the real files of a folder,
// renamed in place by the core and undone from its journal.
import { Component, DestroyRef, PendingTasks, computed, inject, signal } from '@angular/core';
import { ButtonDirective } from 'primeng/button';
import { Checkbox } from 'primeng/checkbox';
import { InputText } from 'primeng/inputtext';
import { ProgressBar } from 'primeng/progressbar';
import { Textarea } from 'primeng/textarea';
import { Tooltip } from 'primeng/tooltip';
import { FormsModule } from '@angular/forms';

import { Bridge, errorText } from '../../../../../core/bridge';
import type { RenameStatus } from '../../../../../core/bridge-commands';
import { copyText } from '../../../../../core/clipboard';
import { Notifications } from '../../../../../core/notifications';
import { TextValue } from '../../../../../shared/text-value/text-value';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ToolTabs } from '../../../../../shared/tool-tabs/tool-tabs';
import {
  CaseStyle,
  MAX_PADDING,
  RenameMode,
  RenameOptions,
  SAMPLE_NAMES,
  parseNames,
  parsePadding,
  parseStart,
  preview,
} from './rename-ops';
import { DiskListing, LastRename, changedPart, renameProblems } from './disk-rename';

/** Rows drawn at most; the rest are counted below the list, so ten thousand files stay quick. */
export const MAX_SHOWN_ROWS = 500;
/** How often a running batch is asked how far it has come. */
const PROGRESS_POLL_MS = 200;

type Busy = 'reading' | 'renaming' | 'undoing';

@Component({
  selector: 'app-batch-rename',
  imports: [
    ButtonDirective,
    Checkbox,
    FormsModule,
    InputText,
    ProgressBar,
    Textarea,
    Tooltip,
    ToolHeader,
    ToolTabs,
    TextValue,
  ],
  templateUrl: './batch-rename.html',
  styleUrl: './batch-rename.css',
  host: { class: 'flex min-h-0 flex-1 flex-col' },
})
export class BatchRename {
  private readonly bridge = inject(Bridge);
  private readonly notifications = inject(Notifications);
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly modes: readonly { id: RenameMode; label: string }[] = [
    { id: 'find-replace', label: 'Find & Replace' },
    { id: 'prefix-suffix', label: 'Prefix/Suffix' },
    { id: 'numbering', label: 'Numbering' },
    { id: 'case', label: 'Change Case' },
  ];
  protected readonly caseStyles: readonly { id: CaseStyle; label: string; example: string }[] = [
    { id: 'lower', label: 'lowercase', example: 'my file name' },
    { id: 'upper', label: 'UPPERCASE', example: 'MY FILE NAME' },
    { id: 'title', label: 'Title Case', example: 'My File Name' },
    { id: 'camel', label: 'camelCase', example: 'myFileName' },
  ];
  protected readonly maxPadding = MAX_PADDING;

  protected readonly mode = signal<RenameMode>('find-replace');
  protected readonly input = signal('');
  protected readonly find = signal('');
  protected readonly replacement = signal('');
  protected readonly prefix = signal('');
  protected readonly suffix = signal('');
  protected readonly startField = signal('1');
  protected readonly paddingField = signal('2');
  protected readonly template = signal('{name}_{num}');
  protected readonly caseStyle = signal<CaseStyle>('lower');
  /** The real files being renamed; null while the names are typed. */
  protected readonly disk = signal<DiskListing | null>(null);
  /** Whether the preview of real files shows the entries that keep their names too. */
  protected readonly showAll = signal(false);
  protected readonly busy = signal<Busy | null>(null);
  protected readonly progress = signal<RenameStatus | null>(null);
  protected readonly lastRename = signal<LastRename | null>(null);
  /** Whether the real files are a whole folder (listed again whole) or files chosen in it. */
  private readonly wholeFolder = signal(false);

  protected readonly names = computed(() => {
    const disk = this.disk();
    return disk ? disk.entries.map((e) => e.name) : parseNames(this.input());
  });
  private readonly options = computed<RenameOptions>(() => ({
    mode: this.mode(),
    find: this.find(),
    replacement: this.replacement(),
    prefix: this.prefix(),
    suffix: this.suffix(),
    start: parseStart(this.startField()),
    padding: parsePadding(this.paddingField()),
    template: this.template(),
    caseStyle: this.caseStyle(),
  }));
  protected readonly entries = computed(() => {
    const disk = this.disk();
    const previewed = preview(this.names(), this.options());
    const problems = disk ? renameProblems(previewed, disk.taken, disk.longest_name) : [];
    return previewed.map((entry, i) => {
      const changed = entry.newName !== entry.oldName;
      return {
        ...entry,
        index: i,
        changed,
        problem: problems[i] ?? '',
        oldParts: changedPart(entry.oldName, entry.newName),
        newParts: changedPart(entry.newName, entry.oldName),
      };
    });
  });
  protected readonly changedCount = computed(() => this.entries().filter((e) => e.changed).length);
  protected readonly problemCount = computed(() => this.entries().filter((e) => e.problem).length);
  /** The rows of the preview: for real files only those that change, unless all are asked for. */
  protected readonly rows = computed(() => {
    const entries = this.entries();
    return this.disk() && !this.showAll() ? entries.filter((e) => e.changed) : entries;
  });
  protected readonly shownRows = computed(() => this.rows().slice(0, MAX_SHOWN_ROWS));
  protected readonly canRename = computed(
    () => !!this.disk() && this.changedCount() > 0 && this.problemCount() === 0 && !this.busy(),
  );
  protected readonly progressPercent = computed(() => {
    const p = this.progress();
    return p && p.total > 0 ? Math.round((100 * p.done) / p.total) : 0;
  });

  private pollTimer: ReturnType<typeof setInterval> | undefined;

  constructor() {
    inject(DestroyRef).onDestroy(() => clearInterval(this.pollTimer));
    if (this.bridge.available) void this.refreshLastRename();
  }

  protected loadSample(): void {
    this.input.set(SAMPLE_NAMES.join('\n'));
  }

  protected clear(): void {
    this.disk.set(null);
    this.input.set('');
    this.find.set('');
    this.replacement.set('');
    this.prefix.set('');
    this.suffix.set('');
  }

  protected copyResults(): void {
    void copyText(
      this.entries()
        .map((e) => e.newName)
        .join('\n'),
    );
  }

  protected useTypedNames(): void {
    this.disk.set(null);
  }

  protected async chooseFiles(): Promise<void> {
    await this.read(async () => {
      const paths = await this.bridge.pickFiles('Choose files to rename');
      if (paths.length === 0) return null;
      return this.bridge.invoke('rename_list_files', { paths });
    }, false);
  }

  protected async chooseFolder(): Promise<void> {
    await this.read(async () => {
      const folder = await this.bridge.pickFolder('Choose a folder to rename files in');
      if (!folder) return null;
      return this.bridge.invoke('rename_list_folder', { folder });
    }, true);
  }

  /** Fills the list from real files; null from `list` means the user cancelled the dialog. */
  private async read(list: () => Promise<DiskListing | null>, whole: boolean): Promise<void> {
    if (this.busy()) return;
    this.busy.set('reading');
    try {
      const listing = await list();
      if (listing) {
        this.wholeFolder.set(whole);
        this.disk.set(listing);
      }
    } catch (e) {
      this.notifications.show('error', 'Cannot Read Files', errorText(e), 5000);
    } finally {
      this.busy.set(null);
    }
  }

  /** Reads the files of the list again after a rename: a folder whole, chosen files by their names. */
  private async reread(disk: DiskListing, names: string[]): Promise<void> {
    try {
      this.disk.set(
        this.wholeFolder()
          ? await this.bridge.invoke('rename_list_folder', { folder: disk.folder })
          : await this.bridge.invoke('rename_list_files', {
              paths: names.map((n) => `${disk.folder}/${n}`),
            }),
      );
    } catch (e) {
      // A chosen file went away since: nothing is left that can be shown as it is.
      this.disk.set(null);
      this.notifications.show('error', 'Cannot Read Files', errorText(e), 5000);
    }
  }

  protected async renameFiles(): Promise<void> {
    const disk = this.disk();
    if (!disk || !this.canRename()) return;
    const changing = this.entries().filter((e) => e.changed);
    const reply = await this.runWithProgress('renaming', () =>
      this.bridge.invoke('rename_files', {
        folder: disk.folder,
        from: changing.map((e) => e.oldName),
        to: changing.map((e) => e.newName),
        ids: changing.map((e) => disk.entries[e.index].id),
      }),
    );
    if (!reply) return;
    const renamed = new Set(reply.renamed);
    const names = this.entries().map((e) => (renamed.has(e.oldName) ? e.newName : e.oldName));
    if (reply.refused.length > 0) {
      const [first] = reply.refused;
      this.notifications.show(
        'error',
        'Nothing Renamed',
        `${plural(reply.refused.length, 'file')} cannot be renamed. ${first.name}: ${first.problem}`,
        8000,
      );
    } else if (reply.failed) {
      const { from, to, error } = reply.failed;
      const aside = reply.aside.map((a) => `${a.name} is kept as ${a.temporary}`).join('\n');
      // Which ones: their new names stand in the list, read again below; the first few are named here.
      const newNames = new Map(changing.map((e) => [e.oldName, e.newName]));
      const shown = reply.renamed.slice(0, 3).map((n) => `${n} → ${newNames.get(n)}`);
      const more = reply.renamed.length - shown.length;
      this.notifications.show(
        'error',
        'Renaming Stopped',
        `${from} → ${to}: ${error}\n${reply.renamed.length} of ${plural(reply.total, 'file')} ` +
          `renamed; Undo puts them back.` +
          (shown.length ? `\n${shown.join('\n')}${more > 0 ? `\nand ${more} more` : ''}` : '') +
          (aside ? `\n${aside}` : ''),
        10000,
      );
    } else {
      this.notifications.show(
        'success',
        'Files Renamed',
        `${plural(reply.renamed.length, 'file')} renamed`,
        3000,
      );
    }
    await this.reread(disk, names);
    await this.refreshLastRename();
  }

  protected async undo(): Promise<void> {
    const reply = await this.runWithProgress('undoing', () => this.bridge.invoke('undo_rename'));
    if (reply) {
      if (reply.failed) {
        const { from, to, error } = reply.failed;
        this.notifications.show(
          'error',
          'Undo Stopped',
          `${from} → ${to}: ${error}\n${reply.restored} of ${plural(reply.total, 'file')} have their old names again`,
          10000,
        );
      } else {
        this.notifications.show(
          'success',
          'Rename Undone',
          `${plural(reply.restored, 'file')} have their old names again`,
          3000,
        );
      }
      const disk = this.disk();
      if (disk && disk.folder === reply.folder) {
        try {
          this.disk.set(await this.bridge.invoke('rename_list_folder', { folder: disk.folder }));
        } catch {
          this.disk.set(null);
        }
      }
    }
    await this.refreshLastRename();
  }

  /** Runs a batch on the core's worker, asking how far it has come while it runs. */
  private async runWithProgress<T>(kind: Busy, work: () => Promise<T>): Promise<T | null> {
    if (this.busy()) return null;
    this.busy.set(kind);
    this.progress.set({ done: 0, total: 0 });
    this.pollTimer = setInterval(() => void this.pollProgress(), PROGRESS_POLL_MS);
    const settled = this.pendingTasks.add();
    try {
      return await work();
    } catch (e) {
      this.notifications.show(
        'error',
        kind === 'undoing' ? 'Undo Failed' : 'Rename Failed',
        errorText(e),
        8000,
      );
      return null;
    } finally {
      clearInterval(this.pollTimer);
      this.busy.set(null);
      this.progress.set(null);
      settled();
    }
  }

  private async pollProgress(): Promise<void> {
    try {
      const status = await this.bridge.invoke('rename_progress');
      if (status && this.busy()) this.progress.set(status);
    } catch {
      // A missed report is made up by the next one.
    }
  }

  private async refreshLastRename(): Promise<void> {
    try {
      this.lastRename.set(await this.bridge.invoke('last_rename'));
    } catch {
      this.lastRename.set(null);
    }
  }
}

function plural(n: number, word: string): string {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}
