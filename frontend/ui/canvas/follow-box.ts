// A canvas's bitmap has to match the box it is shown in, or the drawing is stretched and the
// pointer lands beside what it points at. The box changes for many reasons a window resize does
// not report: a stored panel width applied at start, a panel folded or dragged, a style sheet
// or font arriving after the first layout. So the views watch the box itself.

/**
 * Calls `onChange` once the element's box has been laid out and again whenever its size
 * changes, after layout and before the frame is painted. Nothing where there is no
 * ResizeObserver (Node), where nothing is laid out either.
 */
export function followBoxSize(element: Element | null, onChange: () => void): void {
  if (!element || typeof ResizeObserver === 'undefined') return;
  new ResizeObserver(() => onChange()).observe(element);
}
