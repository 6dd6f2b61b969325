/**
 * The nonce the shell gave this page load (on `<app-root ngCspNonce="...">`), so that the styles the
 * interface adds while it runs are allowed by the page's content policy. Angular reads the same
 * attribute for its component styles; the component kit takes it from its configuration.
 */
export function pageNonce(doc: Document = document): string | undefined {
  return doc.querySelector('[ngCspNonce]')?.getAttribute('ngCspNonce') ?? undefined;
}
