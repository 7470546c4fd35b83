// WebKitGTK runs the page's module and DOMContentLoaded without waiting for the style sheet,
// which Chromium waits for. On a loaded machine the sheet's answer can come after them, and the
// start-up then measures an unstyled page: the menu titles keep widths fitted to unstyled buttons.

/** What the wait reads of a document: its linked style sheets and its window's load event. */
export interface StyledDocument {
  readonly readyState: DocumentReadyState;
  readonly defaultView: EventTarget | null;
  querySelectorAll(selectors: 'link[rel="stylesheet"]'): Iterable<EventTarget & { readonly sheet: unknown }>;
}

/**
 * Calls `start` once: at once when the document is loaded or every style sheet it links has
 * loaded, else when the last pending sheet loads or fails. A sheet that failed before this call
 * left nothing to wait for but no mark either, so the window's load event, which comes after
 * every sheet has settled, ends the wait too. `start` runs inside that call or event, so what it
 * throws reaches the page's error handler.
 */
export function whenStyled(doc: StyledDocument, start: () => void): void {
  const pending = [...doc.querySelectorAll('link[rel="stylesheet"]')].filter((link) => link.sheet === null);
  if (pending.length === 0 || doc.readyState === 'complete') {
    start();
    return;
  }
  let started = false;
  let left = pending.length;
  const startOnce = (): void => {
    if (started) return;
    started = true;
    start();
  };
  const settled = (): void => {
    left -= 1;
    if (left === 0) startOnce();
  };
  for (const link of pending) {
    link.addEventListener('load', settled, { once: true });
    link.addEventListener('error', settled, { once: true });
  }
  doc.defaultView?.addEventListener('load', startOnce, { once: true });
}
