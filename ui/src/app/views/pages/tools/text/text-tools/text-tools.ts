// Text tools: eight small utilities on one shared working text (counting, case conversion, a line
// comparison, placeholder text, duplicate removal, sorting, formatting, find and replace). Nothing
// leaves the view and nothing is kept after it closes.
import {
  Component,
  DestroyRef,
  PendingTasks,
  computed,
  effect,
  inject,
  signal,
  untracked,
} from '@angular/core';
import { NgTemplateOutlet } from '@angular/common';
import { ButtonDirective } from 'primeng/button';
import { InputText } from 'primeng/inputtext';
import { Textarea } from 'primeng/textarea';
import { Tooltip } from 'primeng/tooltip';

import { copyText } from '../../../../../core/clipboard';
import { TextValue } from '../../../../../shared/text-value/text-value';
import { ToolHeader } from '../../../../../shared/tool-header/tool-header';
import { ToolTabs } from '../../../../../shared/tool-tabs/tool-tabs';
import { nextTask } from './next-task';
import { TextEditor } from './text-editor';
import { TextJob } from './text-job';
import { TextJobRunner } from './text-job-runner';
import { toSentenceCase, toTitleCase } from './text-case';
import { NO_COUNTS, TextCounts, countDoc, readingTime } from './text-count';
import { FormatMode, SearchOptions, SortOrder, diffRows, lineCount, loremText } from './text-ops';
import { Text, docOf } from './working-text';

export type TextTab = 'count' | 'case' | 'diff' | 'lorem' | 'dedup' | 'sort' | 'format' | 'replace';

const TABS: readonly { id: TextTab; label: string }[] = [
  { id: 'count', label: 'Count' },
  { id: 'case', label: 'Case' },
  { id: 'diff', label: 'Diff' },
  { id: 'lorem', label: 'Lorem' },
  { id: 'dedup', label: 'Dedup' },
  { id: 'sort', label: 'Sort' },
  { id: 'format', label: 'Format' },
  { id: 'replace', label: 'Replace' },
];

type CaseConversion = 'upper' | 'lower' | 'title' | 'sentence';

const CASE_CONVERSIONS: Readonly<Record<CaseConversion, (text: string) => string>> = {
  upper: (text) => text.toUpperCase(),
  lower: (text) => text.toLowerCase(),
  title: toTitleCase,
  sentence: toSentenceCase,
};

const FORMAT_MODES: readonly { id: FormatMode; label: string }[] = [
  { id: 'json', label: 'JSON' },
  { id: 'xml', label: 'XML' },
  { id: 'html', label: 'HTML' },
];

/** How long after the last change the matches are counted. */
export const COUNT_DELAY_MS = 300;
/** A count that takes longer than this earns the slow-pattern warning. */
export const SLOW_PATTERN_MS = 200;
/** Pattern work is given up after this long, and the worker running it ended. */
export const PATTERN_TIME_LIMIT_MS = 2000;

export const SLOW_WARNING = 'Pattern is slow — consider simplifying';
export const INVALID_WARNING = 'Invalid regex pattern';
export const STOPPED_WARNING = 'Pattern took too long — nothing was replaced';

// Code units of a new text counted at a time: a few milliseconds' work, so the window paints between
// slices.
const COUNT_SLICE = 500_000;

// Rows of the comparison grid drawn at first, and added by "Show more".
const DIFF_PAGE = 500;

@Component({
  selector: 'app-text-tools',
  imports: [
    NgTemplateOutlet,
    ButtonDirective,
    InputText,
    Textarea,
    TextEditor,
    Tooltip,
    ToolHeader,
    ToolTabs,
    TextValue,
  ],
  templateUrl: './text-tools.html',
  styleUrl: './text-tools.css',
  host: { class: 'flex min-h-0 flex-1 flex-col' },
})
export class TextTools {
  private readonly pendingTasks = inject(PendingTasks);

  protected readonly tabs = TABS;
  protected readonly formatModes = FORMAT_MODES;
  protected readonly caseConversions: readonly { id: CaseConversion; label: string }[] = [
    { id: 'upper', label: 'UPPER CASE' },
    { id: 'lower', label: 'lower case' },
    { id: 'title', label: 'Title Case' },
    { id: 'sentence', label: 'Sentence case' },
  ];
  protected readonly sortOrders: readonly { id: SortOrder; label: string }[] = [
    { id: 'asc', label: 'A → Z' },
    { id: 'desc', label: 'Z → A' },
    { id: 'reverse', label: 'Reverse' },
  ];
  protected readonly loremChoices = [1, 2, 3, 4, 5];

  protected readonly activeTab = signal<TextTab>('count');
  /** The working text; the same object for as long as it is unchanged. */
  protected readonly text = signal<Text>(Text.empty);
  protected readonly secondText = signal('');
  protected readonly loremCount = signal(3);
  protected readonly formatMode = signal<FormatMode>('json');
  protected readonly formatError = signal('');
  protected readonly searchText = signal('');
  protected readonly replaceText = signal('');
  protected readonly useRegex = signal(false);
  protected readonly caseSensitive = signal(false);
  protected readonly matchCount = signal(0);
  protected readonly matchWarning = signal('');
  /** The id of the button whose work on the text is under way. */
  protected readonly working = signal<string | null>(null);

  protected readonly counts = signal<TextCounts>(NO_COUNTS);
  protected readonly readTime = computed(() => readingTime(this.counts()));
  protected readonly lorem = computed(() => loremText(this.loremCount()));

  private readonly diffLimit = signal(DIFF_PAGE);
  protected readonly diff = computed(() => {
    if (this.activeTab() !== 'diff') return { rows: [], total: 0 };
    const left = this.text();
    const right = this.secondText();
    // A huge working text is compared as far as the rows shown, its lines read off the document.
    const rows = diffRows(left, right, this.diffLimit());
    const total =
      rows.length < this.diffLimit() ? rows.length : Math.max(lineCount(left), lineCount(right));
    return { rows, total };
  });

  private readonly runner = new TextJobRunner(PATTERN_TIME_LIMIT_MS);
  // Dedup, sorting and formatting run to the end however long they take; the window stays free.
  private readonly textJobs = new TextJobRunner();
  private countTimer: ReturnType<typeof setTimeout> | undefined;
  private countGeneration = 0;

  constructor() {
    // The Count tab's figures follow the text; a long text is counted a slice at a time.
    effect(() => {
      const text = this.text();
      if (this.activeTab() !== 'count') return;
      untracked(() => this.countFigures(text));
    });
    // Any change to what is searched cancels the count in hand and, once typing pauses, starts another.
    effect(() => {
      const options = this.searchOptions();
      const text = this.text();
      untracked(() => this.scheduleMatchCount(options, text));
    });
    inject(DestroyRef).onDestroy(() => {
      clearTimeout(this.countTimer);
      this.countGeneration++;
      this.runner.dispose();
      this.textJobs.dispose();
    });
  }

  private readonly searchOptions = computed<SearchOptions>(() => ({
    search: this.searchText(),
    regex: this.useRegex(),
    caseSensitive: this.caseSensitive(),
  }));

  protected selectTab(tab: TextTab): void {
    this.activeTab.set(tab);
    this.formatError.set('');
  }

  protected clearAll(): void {
    this.text.set(Text.empty);
    this.secondText.set('');
    this.searchText.set('');
    this.replaceText.set('');
    this.formatError.set('');
  }

  protected convertCase(conversion: CaseConversion): void {
    this.text.update((doc) => docOf(CASE_CONVERSIONS[conversion](doc.toString())));
  }

  protected showMoreDiff(): void {
    this.diffLimit.update((n) => n + DIFF_PAGE);
  }

  protected removeDuplicates(): void {
    this.runTextJob('text-dedup-remove', (text) => ({ kind: 'dedup', text }));
  }

  protected sort(order: SortOrder): void {
    this.runTextJob(`text-sort-${order}`, (text) => ({ kind: 'sort', text, order }));
  }

  protected format(pretty: boolean): void {
    this.formatError.set('');
    const mode = this.formatMode();
    const button = pretty ? 'text-format-beautify' : 'text-format-minify';
    this.runTextJob(button, (text) => ({ kind: 'format', text, mode, pretty }));
  }

  /**
   * Hands the working text to the worker as `job` makes it, and takes the result for the working text,
   * or the formatter's complaint for the error strip. `button` shows the work under way. A text edited
   * meanwhile is the user's newer work: it stays, and the result is dropped.
   */
  private runTextJob(button: string, job: (text: string) => TextJob): void {
    const doc = this.text();
    const text = doc.toString();
    this.working.set(button);
    this.pendingTasks.run(async () => {
      const outcome = await this.textJobs.run(job(text));
      if (outcome.kind === 'cancelled') return;
      this.working.set(null);
      if (this.text() !== doc) return;
      if (outcome.kind === 'error') this.formatError.set(outcome.error);
      else if (outcome.kind === 'text' && outcome.text !== text) this.text.set(docOf(outcome.text));
    });
  }

  protected replace(all: boolean): void {
    const options = this.searchOptions();
    if (options.search === '') return;
    const doc = this.text();
    const text = doc.toString();
    const job = { kind: 'replace', options, text, replacement: this.replaceText(), all } as const;
    this.pendingTasks.run(async () => {
      const outcome = await this.runner.run(job);
      // A text edited while the replacement ran is the user's newer work: keep it.
      if (this.text() !== doc) return;
      if (outcome.kind === 'text' && outcome.text !== text) this.text.set(docOf(outcome.text));
      else if (outcome.kind === 'timeout') this.matchWarning.set(STOPPED_WARNING);
      // The replacement took the worker from a count that may have been under way; count again.
      if (this.text() === doc && outcome.kind !== 'timeout')
        this.scheduleMatchCount(this.searchOptions(), doc);
    });
  }

  protected copy(text: Text | string): void {
    void copyText(text.toString());
  }

  private countFigures(doc: Text): void {
    const generation = ++this.countGeneration;
    const step = () => {
      // A newer text or a closed view makes this count pointless.
      if (generation !== this.countGeneration) return;
      const counts = countDoc(doc, COUNT_SLICE);
      if (counts) this.counts.set(counts);
      else nextTask(step);
    };
    step();
  }

  private scheduleMatchCount(options: SearchOptions, doc: Text): void {
    clearTimeout(this.countTimer);
    this.runner.cancel();
    if (options.search === '' || doc.length === 0) {
      this.matchCount.set(0);
      this.matchWarning.set('');
      return;
    }
    this.countTimer = setTimeout(
      () => this.pendingTasks.run(() => this.countMatches(options, doc.toString())),
      COUNT_DELAY_MS,
    );
  }

  private async countMatches(options: SearchOptions, text: string): Promise<void> {
    const outcome = await this.runner.run({ kind: 'count', options, text });
    switch (outcome.kind) {
      case 'count':
        this.matchCount.set(outcome.count);
        this.matchWarning.set(outcome.ms > SLOW_PATTERN_MS ? SLOW_WARNING : '');
        break;
      case 'invalid':
        this.matchCount.set(0);
        this.matchWarning.set(INVALID_WARNING);
        break;
      case 'timeout':
        this.matchCount.set(0);
        this.matchWarning.set(SLOW_WARNING);
        break;
    }
  }
}
