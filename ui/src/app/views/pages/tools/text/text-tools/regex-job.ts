// The find-and-replace work that may take long: counting the matches of a pattern and replacing
// them. The same code runs in the text tools' worker and, where there are no workers, in the page.
import { SearchOptions, buildPattern, countMatches } from './text-ops';

export type RegexJob =
  | { kind: 'count'; options: SearchOptions; text: string }
  | { kind: 'replace'; options: SearchOptions; text: string; replacement: string; all: boolean };

export type RegexJobResult =
  | { kind: 'count'; count: number; ms: number }
  | { kind: 'replace'; text: string }
  | { kind: 'invalid'; error: string };

/** Runs `job` to the end. An expression that cannot be built gives `invalid`. */
export function runRegexJob(job: RegexJob): RegexJobResult {
  const built = buildPattern(job.options, job.kind === 'count' || job.all);
  if ('error' in built) return { kind: 'invalid', error: built.error };
  if (job.kind === 'count') {
    const start = performance.now();
    const count = countMatches(built.pattern, job.text);
    return { kind: 'count', count, ms: performance.now() - start };
  }
  return { kind: 'replace', text: job.text.replace(built.pattern, job.replacement) };
}
