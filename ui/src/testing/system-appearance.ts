// The system's light or dark appearance as the page sees it through matchMedia (jsdom has none).
let prefersDark = false;

/** Makes "(prefers-color-scheme: dark)" match from now on, or stop matching. */
export function setSystemDark(dark: boolean): void {
  prefersDark = dark;
}

export function installMatchMedia(): void {
  window.matchMedia = (query: string) =>
    ({
      matches: query.includes('prefers-color-scheme: dark') && prefersDark,
      media: query,
      onchange: null,
      addListener: () => undefined,
      removeListener: () => undefined,
      addEventListener: () => undefined,
      removeEventListener: () => undefined,
      dispatchEvent: () => false,
    }) as MediaQueryList;
}
