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
import { RegexRunner } from './regex-runner';
import { CountRun, NO_COUNTS, TextCounts, countText, readingTime } from './text-count';
import {
  FormatMode,
  SearchOptions,
  SortOrder,
  dedupLines,
  diffRows,
  formatText,
  lineCount,
  loremText,
  sortLines,
  toSentenceCase,
  toTitleCase,
} from './text-ops';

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

// Code units counted at a time: a few milliseconds' work, so the window paints between slices.
const COUNT_SLICE = 1_000_000;

/** Runs `task` in a task of its own, after what is queued now, without the delay nested timers get. */
function nextTask(task: () => void): void {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    task();
  };
  channel.port2.postMessage(null);
}
// Rows of the comparison grid drawn at first, and added by "Show more".
const DIFF_PAGE = 500;

@Component({
  selector: 'app-text-tools',
  imports: [
    NgTemplateOutlet,
    ButtonDirective,
    InputText,
    Textarea,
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
  protected readonly text = signal('');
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

  protected readonly counts = signal<TextCounts>(NO_COUNTS);
  protected readonly readTime = computed(() => readingTime(this.counts()));
  protected readonly lorem = computed(() => loremText(this.loremCount()));

  private readonly diffLimit = signal(DIFF_PAGE);
  protected readonly diff = computed(() => {
    if (this.activeTab() !== 'diff') return { rows: [], total: 0 };
    const left = this.text();
    const right = this.secondText();
    const rows = diffRows(left, right, this.diffLimit());
    const total =
      rows.length < this.diffLimit() ? rows.length : Math.max(lineCount(left), lineCount(right));
    return { rows, total };
  });

  private readonly runner = new RegexRunner(PATTERN_TIME_LIMIT_MS);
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
    this.text.set('');
    this.secondText.set('');
    this.searchText.set('');
    this.replaceText.set('');
    this.formatError.set('');
  }

  protected convertCase(conversion: CaseConversion): void {
    this.text.update(CASE_CONVERSIONS[conversion]);
  }

  protected showMoreDiff(): void {
    this.diffLimit.update((n) => n + DIFF_PAGE);
  }

  protected removeDuplicates(): void {
    this.text.update(dedupLines);
  }

  protected sort(order: SortOrder): void {
    this.text.update((t) => sortLines(t, order));
  }

  protected format(pretty: boolean): void {
    this.formatError.set('');
    const result = formatText(this.text(), this.formatMode(), pretty);
    if ('error' in result) this.formatError.set(result.error);
    else this.text.set(result.text);
  }

  protected replace(all: boolean): void {
    const options = this.searchOptions();
    if (options.search === '') return;
    const text = this.text();
    const job = { kind: 'replace', options, text, replacement: this.replaceText(), all } as const;
    this.pendingTasks.run(async () => {
      const outcome = await this.runner.run(job);
      // A text edited while the replacement ran is the user's newer work: keep it.
      if (this.text() !== text) return;
      if (outcome.kind === 'replace') this.text.set(outcome.text);
      else if (outcome.kind === 'timeout') this.matchWarning.set(STOPPED_WARNING);
      // The replacement took the worker from a count that may have been under way; count again.
      if (this.text() === text && outcome.kind !== 'timeout')
        this.scheduleMatchCount(this.searchOptions(), text);
    });
  }

  protected copy(text: string): void {
    void copyText(text);
  }

  private countFigures(text: string): void {
    const generation = ++this.countGeneration;
    if (text.length <= COUNT_SLICE) {
      this.counts.set(countText(text));
      return;
    }
    const run = new CountRun(text);
    const step = () => {
      // A newer text or a closed view makes this count pointless.
      if (generation !== this.countGeneration) return;
      run.step(COUNT_SLICE);
      if (run.done) this.counts.set(run.result());
      else nextTask(step);
    };
    step();
  }

  private scheduleMatchCount(options: SearchOptions, text: string): void {
    clearTimeout(this.countTimer);
    this.runner.cancel();
    if (options.search === '' || text === '') {
      this.matchCount.set(0);
      this.matchWarning.set('');
      return;
    }
    this.countTimer = setTimeout(
      () => this.pendingTasks.run(() => this.countMatches(options, text)),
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
