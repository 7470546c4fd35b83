// The one status line (`status-message`) that panels and menus write into.
// Only the overlap warnings are orange; any other message, a later one
// included, is drawn in the status bar's normal colour.

export type StatusTone = 'normal' | 'overlap';

export const STATUS_ELEMENT_ID = 'status-message';

export function statusElement(): HTMLElement | null {
  return document.getElementById(STATUS_ELEMENT_ID);
}

export function setStatus(statusEl: HTMLElement, text: string, tone: StatusTone = 'normal'): void {
  statusEl.textContent = text;
  statusEl.style.color = tone === 'overlap' ? 'var(--orange)' : '';
}

/** "⚠ N overlapping region pair(s)", the warning of Open, imports and Check Geometry. */
export const overlapPairsText = (count: number): string => `⚠ ${count} overlapping region pair(s)`;

/** A failure the user should see in the status line, e.g. a refused save. */
export const failureText = (error: unknown): string =>
  `⚠ ${error instanceof Error ? error.message : String(error)}`;
