// The command palette's entries and their order: profiles, views, tools and actions found by what is
// typed, ranked by how well they match and then by how recently each was used. Pure functions, so the
// order can be checked case by case; the palette itself is layout/command-palette.

export type PaletteKind = 'profile' | 'view' | 'tool' | 'action';

export interface PaletteEntry {
  /** Stable across runs ("profile:<path>", "view:/store", "action:new-profile"), for the recent list. */
  id: string;
  kind: PaletteKind;
  label: string;
  /** A second line: the browser and source of a profile, a tool's description. */
  detail: string;
  /** Icon-font class. */
  icon: string;
  /** Further words it is found by. */
  keywords: string;
}

/** How many recently used entries are remembered. */
export const RECENT_LIMIT = 30;

/** 0 for no match; higher is better: the label starts with the query, a word of it does, it holds it. */
export function matchScore(entry: PaletteEntry, query: string): number {
  const q = query.trim().toLocaleLowerCase();
  if (q === '') return 1;
  const label = entry.label.toLocaleLowerCase();
  if (label.startsWith(q)) return 4;
  if (label.split(/[\s\-_/()]+/).some((word) => word.startsWith(q))) return 3;
  if (label.includes(q)) return 2;
  const rest = `${entry.detail} ${entry.keywords}`.toLocaleLowerCase();
  if (rest.includes(q)) return 1;
  // The letters in their order ("nwp" finds "New Profile"), from three letters on: fewer find too much.
  if (q.length < 3) return 0;
  let at = 0;
  for (const c of label) if (c === q[at]) at++;
  return at === q.length ? 0.5 : 0;
}

/**
 * The entries that match, best first: by match, then the recently used ones (most recent first), then
 * in their own order (views and actions before profiles and tools).
 */
export function rankEntries(
  entries: readonly PaletteEntry[],
  query: string,
  recent: readonly string[],
): PaletteEntry[] {
  const recency = new Map(recent.map((id, i) => [id, i]));
  return entries
    .map((entry, index) => ({ entry, index, score: matchScore(entry, query) }))
    .filter((ranked) => ranked.score > 0)
    .sort((a, b) => {
      if (a.score !== b.score) return b.score - a.score;
      const ra = recency.get(a.entry.id) ?? Infinity;
      const rb = recency.get(b.entry.id) ?? Infinity;
      if (ra !== rb) return ra - rb;
      return a.index - b.index;
    })
    .map((ranked) => ranked.entry);
}

/** The recent list with `id` used now. */
export function usedNow(recent: readonly string[], id: string): string[] {
  return [id, ...recent.filter((other) => other !== id)].slice(0, RECENT_LIMIT);
}
