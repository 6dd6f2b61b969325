// What the notes list shows of a note: its first words as plain text, the Markdown marks taken out, so
// "# Plan" and "**one**" read as "Plan" and "one".

// A note is looked at only this far: the list shows one line of it.
const LOOKED_AT = 1000;

/** The text of a Markdown note without its marks, its lines run together, at most `length` long. */
export function plainSnippet(markdown: string, length: number): string {
  const lines: string[] = [];
  let fenced = false;
  for (const raw of markdown.slice(0, LOOKED_AT).split('\n')) {
    if (/^\s*(```|~~~)/.test(raw)) {
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      lines.push(raw);
      continue;
    }
    // Rules and the underlines of headings are marks only.
    if (/^\s*([-*_=])(\s*\1){2,}\s*$/.test(raw)) continue;
    const line = raw
      .replace(/^\s{0,3}#{1,6}\s+/, '')
      .replace(/\s+#+\s*$/, '')
      .replace(/^\s*(>\s?)+/, '')
      .replace(/^\s*([-*+]|\d+[.)])\s+(\[[ xX]\]\s+)?/, '');
    lines.push(inlinePlain(line));
  }
  return lines.join(' ').replace(/\s+/g, ' ').trim().slice(0, length);
}

function inlinePlain(line: string): string {
  return (
    line
      // Images and links keep their words; autolinks their address.
      .replace(/!\[([^\]]*)\]\([^)]*\)/g, '$1')
      .replace(/\[([^\]]+)\]\([^)]*\)/g, '$1')
      .replace(/\[([^\]]+)\]\[[^\]]*\]/g, '$1')
      .replace(/<((?:https?|mailto):[^>\s]+)>/g, '$1')
      .replace(/`([^`]+)`/g, '$1')
      // Emphasis: the marks around words, never the underscores inside a word (snake_case).
      .replace(/(\*\*|__)(?=\S)(.+?)(?<=\S)\1/g, '$2')
      .replace(/~~(?=\S)(.+?)(?<=\S)~~/g, '$1')
      .replace(/(^|[^\w*])\*(?=\S)(.+?)(?<=\S)\*(?!\w)/g, '$1$2')
      .replace(/(^|[^\w])_(?=\S)(.+?)(?<=\S)_(?!\w)/g, '$1$2')
  );
}
