// The text tools' work that may take long on a large text: counting the matches of a pattern,
// replacing them, removing duplicate lines, sorting and formatting. The same code runs in the text
// tools' worker and, where there are no workers, in the page.
import {
  FormatMode,
  SearchOptions,
  SortOrder,
  buildPattern,
  countMatches,
  dedupLines,
  formatText,
  sortLines,
} from './text-ops';

export type TextJob =
  | { kind: 'count'; options: SearchOptions; text: string }
  | { kind: 'replace'; options: SearchOptions; text: string; replacement: string; all: boolean }
  | { kind: 'dedup'; text: string }
  | { kind: 'sort'; text: string; order: SortOrder }
  | { kind: 'format'; text: string; mode: FormatMode; pretty: boolean };

export type TextJobResult =
  | { kind: 'count'; count: number; ms: number }
  /** The new working text. */
  | { kind: 'text'; text: string }
  /** A pattern that could not be built. */
  | { kind: 'invalid'; error: string }
  /** A text the formatter could not read, with the complaint to show. */
  | { kind: 'error'; error: string };

/** Runs `job` to the end. */
export function runTextJob(job: TextJob): TextJobResult {
  switch (job.kind) {
    case 'dedup':
      return { kind: 'text', text: dedupLines(job.text) };
    case 'sort':
      return { kind: 'text', text: sortLines(job.text, job.order) };
    case 'format': {
      const result = formatText(job.text, job.mode, job.pretty);
      return 'error' in result
        ? { kind: 'error', error: result.error }
        : { kind: 'text', text: result.text };
    }
  }
  const built = buildPattern(job.options, job.kind === 'count' || job.all);
  if ('error' in built) return { kind: 'invalid', error: built.error };
  if (job.kind === 'count') {
    const start = performance.now();
    const count = countMatches(built.pattern, job.text);
    return { kind: 'count', count, ms: performance.now() - start };
  }
  return { kind: 'text', text: job.text.replace(built.pattern, job.replacement) };
}
