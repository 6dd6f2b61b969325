// The tint of each store card's icon tile: the first colour of the tool's header gradient, light at 20 %
// behind a darker glyph, and at 15 % with a lighter glyph in dark mode. Written out in full so that the
// style build finds every class.
export const TILE_COLORS: Readonly<Record<string, string>> = {
  'text-tools': 'bg-blue-500/20 text-blue-600 dark:bg-blue-400/15 dark:text-blue-400',
  'qr-code': 'bg-violet-500/20 text-violet-600 dark:bg-violet-400/15 dark:text-violet-400',
  'image-tools': 'bg-emerald-500/20 text-emerald-600 dark:bg-emerald-400/15 dark:text-emerald-400',
  'pdf-tools': 'bg-red-500/20 text-red-600 dark:bg-red-400/15 dark:text-red-400',
  'password-gen': 'bg-amber-500/20 text-amber-600 dark:bg-amber-400/15 dark:text-amber-400',
  'color-picker': 'bg-pink-500/20 text-pink-600 dark:bg-pink-400/15 dark:text-pink-400',
  'batch-rename': 'bg-sky-500/20 text-sky-600 dark:bg-sky-400/15 dark:text-sky-400',
  'clipboard-history': 'bg-lime-500/20 text-lime-600 dark:bg-lime-400/15 dark:text-lime-400',
  'port-manager': 'bg-sky-500/20 text-sky-600 dark:bg-sky-400/15 dark:text-sky-400',
  'quick-notes': 'bg-fuchsia-500/20 text-fuchsia-600 dark:bg-fuchsia-400/15 dark:text-fuchsia-400',
};

export const NEUTRAL_TILE =
  'bg-surface-100 text-surface-500 dark:bg-surface-700 dark:text-surface-400';
