// How a profile looks and where it goes in the Profiles table: its emoji, colour, group, tags, notes and
// the favourite, pinned and hidden marks, taken from the profile's metadata record (the core puts a saved
// look back into it).
// Pure functions, so the table's order and filters can be checked case by case.

/** The members of the metadata record the details panel edits. */
export interface ProfileLook {
  emoji: string;
  color: string;
  group: string;
  tags: string[];
  notes: string;
  isFavorite: boolean;
  isPinned: boolean;
  isHidden: boolean;
}

/** The metadata record as the core answers it: 48 members, unset ones null. */
export type ProfileMetadata = Record<string, unknown>;

export const EMPTY_LOOK: ProfileLook = {
  emoji: '',
  color: '',
  group: '',
  tags: [],
  notes: '',
  isFavorite: false,
  isPinned: false,
  isHidden: false,
};

/** The colours offered for a profile; any other colour a record holds is kept and shown too. */
export const PROFILE_COLORS: readonly { name: string; value: string }[] = [
  { name: 'Red', value: '#ef4444' },
  { name: 'Orange', value: '#f97316' },
  { name: 'Amber', value: '#f59e0b' },
  { name: 'Green', value: '#22c55e' },
  { name: 'Teal', value: '#14b8a6' },
  { name: 'Blue', value: '#3b82f6' },
  { name: 'Violet', value: '#8b5cf6' },
  { name: 'Pink', value: '#ec4899' },
  { name: 'Grey', value: '#71717a' },
];

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** A colour the row may draw: "#rgb" or "#rrggbb" only, so a record can never inject style. */
export function safeColor(value: string): string {
  return /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i.test(value) ? value : '';
}

export function lookFromMetadata(metadata: ProfileMetadata | null | undefined): ProfileLook {
  if (!metadata) return EMPTY_LOOK;
  const tags = metadata['tags'];
  return {
    emoji: text(metadata['emoji']),
    color: text(metadata['color']),
    group: text(metadata['group']),
    tags: Array.isArray(tags) ? tags.filter((t): t is string => typeof t === 'string') : [],
    notes: text(metadata['notes']),
    isFavorite: metadata['isFavorite'] === true,
    isPinned: metadata['isPinned'] === true,
    isHidden: metadata['isHidden'] === true,
  };
}

/** Tags as typed: split at commas, trimmed, empty ones and repeats (ignoring letter case) dropped. */
export function parseTags(typed: string): string[] {
  const seen = new Set<string>();
  const tags: string[] = [];
  for (const piece of typed.split(',')) {
    const tag = piece.trim();
    if (tag === '' || seen.has(tag.toLowerCase())) continue;
    seen.add(tag.toLowerCase());
    tags.push(tag);
  }
  return tags;
}

/** How many user-perceived characters the text has (an emoji with modifiers counts once). */
export function graphemeCount(value: string): number {
  return [...new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(value)].length;
}

// Worked out once per look, not on every keystroke of the search.
const searchTexts = new WeakMap<ProfileLook, string>();

/** What the search looks through besides the row's own fields: tags and notes, lower-cased. */
export function lookSearchText(look: ProfileLook): string {
  let found = searchTexts.get(look);
  if (found === undefined) {
    // The separator cannot be typed into the search field, so no match spans two tags.
    found = [...look.tags, look.notes].join('\u0000').toLowerCase();
    searchTexts.set(look, found);
  }
  return found;
}

export interface RowFilter {
  /** The search as typed. */
  query: string;
  /** The group to show, or null for every group. */
  group: string | null;
  showHidden: boolean;
}

/**
 * The rows the table shows, in its order: hidden rows only when asked, only the chosen group, rows whose
 * own text (`searchText`), tags or notes hold the query; pinned rows first, each part in the order given.
 */
export function arrangeRows<R extends { path: string; searchText: string }>(
  rows: readonly R[],
  lookOf: (row: R) => ProfileLook,
  filter: RowFilter,
): R[] {
  const needle = filter.query.trim().toLowerCase();
  const pinned: R[] = [];
  const rest: R[] = [];
  for (const row of rows) {
    const look = lookOf(row);
    if (look.isHidden && !filter.showHidden) continue;
    if (filter.group !== null && look.group !== filter.group) continue;
    if (
      needle !== '' &&
      !row.searchText.includes(needle) &&
      !lookSearchText(look).includes(needle)
    ) {
      continue;
    }
    (look.isPinned ? pinned : rest).push(row);
  }
  return [...pinned, ...rest];
}

/** The groups the profiles use, sorted for the group filter. */
export function groupsOf(looks: Iterable<ProfileLook>): string[] {
  const groups = new Set<string>();
  for (const look of looks) if (look.group !== '') groups.add(look.group);
  return [...groups].sort(new Intl.Collator().compare);
}
