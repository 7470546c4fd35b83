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

/** The failure each status line shows, as it was shown: a later message has replaced it when the text differs. */
const shownFailures = new WeakMap<HTMLElement, string>();

/** Shows a failed save or export as "⚠ …" until something else is shown or `clearFailure` runs. */
export function showFailure(statusEl: HTMLElement, error: unknown): void {
  const text = failureText(error);
  setStatus(statusEl, text);
  shownFailures.set(statusEl, text);
}

/** A save that worked: an earlier failure still on the line would tell the user this one failed. */
export function clearFailure(statusEl: HTMLElement): void {
  if (shownFailures.get(statusEl) === statusEl.textContent) setStatus(statusEl, '');
  shownFailures.delete(statusEl);
}
