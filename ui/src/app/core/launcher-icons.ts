// The icon of a profile's launcher among the desktop's applications: the profile's emoji (or the first
// letter of its name) on a rounded square of its colour, drawn at each size the desktop's icon themes
// file, as PNG images in Base64 for the core.

/** The sizes the core files a launcher's icon at, in pixels. */
export const LAUNCHER_ICON_SIZES: readonly number[] = [16, 24, 32, 48, 64, 128, 256];

/** The colour of a profile that has none of its own. */
export const DEFAULT_ICON_COLOR = '#71717a';

/** What the icon shows: the emoji, else the name's first letter in capitals, else "?". */
export function iconGlyph(emoji: string, name: string): string {
  if (emoji.trim() !== '') return emoji.trim();
  const first = Array.from(name.trim())[0];
  return first ? first.toLocaleUpperCase() : '?';
}

function drawIcon(size: number, glyph: string, color: string): string {
  const canvas = document.createElement('canvas');
  canvas.width = size;
  canvas.height = size;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('The icon cannot be drawn');
  const radius = size * 0.22;
  context.fillStyle = color;
  context.beginPath();
  context.roundRect(0, 0, size, size, radius);
  context.fill();
  context.fillStyle = '#ffffff';
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.font = `${Math.round(size * 0.62)}px sans-serif`;
  context.fillText(glyph, size / 2, size * 0.54, size * 0.9);
  return canvas.toDataURL('image/png').replace(/^data:image\/png;base64,/, '');
}

/** The icon at every size, in the order of LAUNCHER_ICON_SIZES. `color` must be a safe "#rgb"/"#rrggbb". */
export function drawLauncherIcons(emoji: string, color: string, name: string): string[] {
  const glyph = iconGlyph(emoji, name);
  const fill = color !== '' ? color : DEFAULT_ICON_COLOR;
  return LAUNCHER_ICON_SIZES.map((size) => drawIcon(size, glyph, fill));
}
