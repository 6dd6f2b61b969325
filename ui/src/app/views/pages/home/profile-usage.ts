// The Last opened column: when a profile was last started, in words for recent starts and as a date
// for older ones.

/**
 * "Just now" under a minute (and for times ahead of the clock), then minutes and hours, "Yesterday", days
 * up to a week, then the date in the user's locale; an empty text for none, and a text that is no time
 * as it is.
 */
export function lastOpenedText(iso: string | null, now: number = Date.now()): string {
  if (iso === null) return '';
  const time = Date.parse(iso);
  if (Number.isNaN(time)) return iso;
  const minutes = Math.floor((now - time) / 60000);
  if (minutes < 1) return 'Just now';
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours} h ago`;
  const days = Math.floor(hours / 24);
  if (days === 1) return 'Yesterday';
  if (days < 7) return `${days} days ago`;
  return new Date(time).toLocaleDateString(undefined, {
    day: 'numeric',
    month: 'short',
    year: 'numeric',
  });
}
