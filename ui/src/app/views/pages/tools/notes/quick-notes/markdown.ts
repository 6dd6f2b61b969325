// A note rendered as Markdown for its preview. The HTML is sanitised before it reaches the page, and the
// page's content policy stays as it is: scripts never run and only local or data images load.
import type { Marked } from 'marked';

let renderer: Promise<(text: string) => string> | undefined;

/** The Markdown renderer, fetched the first time a preview is shown. */
export function loadMarkdown(): Promise<(text: string) => string> {
  renderer ??= Promise.all([import('marked'), import('dompurify')]).then(
    ([{ Marked }, { default: DOMPurify }]) => {
      const marked: Marked = new Marked({ gfm: true, breaks: true, async: false });
      const purify = DOMPurify(window);
      // Links open outside the window (the shell hands them to the system), never inside it.
      purify.addHook('afterSanitizeAttributes', (node) => {
        if (node.tagName === 'A') {
          node.setAttribute('target', '_blank');
          node.setAttribute('rel', 'noopener noreferrer');
        }
      });
      return (text: string) =>
        purify.sanitize(marked.parse(text) as string, {
          FORBID_TAGS: ['style', 'form'],
          FORBID_ATTR: ['style'],
        });
    },
  );
  return renderer;
}
