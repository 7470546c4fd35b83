// WebKitGTK runs the page's module and DOMContentLoaded without waiting for the style sheet,
// which Chromium waits for. On a loaded machine the sheet's answer can come after them, and the
// start-up then measures an unstyled page: the menu titles keep widths fitted to unstyled buttons.

/**
 * Calls `start` at once when every style sheet the document links has loaded (or failed),
 * else when the last of them does. `start` runs inside that call or event, so what it throws
 * reaches the page's error handler.
 */
export function whenStyled(doc: Document, start: () => void): void {
  const pending = [...doc.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]')].filter((link) => link.sheet === null);
  if (pending.length === 0) {
    start();
    return;
  }
  let left = pending.length;
  const settled = (): void => {
    left -= 1;
    if (left === 0) start();
  };
  for (const link of pending) {
    link.addEventListener('load', settled, { once: true });
    link.addEventListener('error', settled, { once: true });
  }
}
