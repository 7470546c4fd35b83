// A canvas's bitmap has to match the box it is shown in, or the drawing is stretched and the
// pointer lands beside what it points at. The box changes for many reasons a window resize does
// not report: a stored panel width applied at start, a panel folded or dragged, a style sheet
// or font arriving after the first layout. So the views watch the box itself.

/** The whole-pixel size of an element's box, which a canvas in it takes as its bitmap size. */
export function boxSize(element: Element | null): { width: number; height: number } {
  const box = element?.getBoundingClientRect();
  return { width: Math.max(0, Math.floor(box?.width ?? 0)), height: Math.max(0, Math.floor(box?.height ?? 0)) };
}

/**
 * Calls `onResized` whenever the box of the canvas's container, once laid out, no longer has
 * the size of the canvas's bitmap; after layout and before the frame is painted. A box that
 * already matches calls nothing: resizing empties the bitmap, and the frame drawn again would
 * be one nothing asked for. Nothing where there is no ResizeObserver (Node), where nothing is
 * laid out either.
 */
export function followBoxSize(canvas: HTMLCanvasElement, onResized: () => void): void {
  const container = canvas.parentElement;
  if (!container || typeof ResizeObserver === 'undefined') return;
  new ResizeObserver(() => {
    const { width, height } = boxSize(container);
    if (width !== canvas.width || height !== canvas.height) onResized();
  }).observe(container);
}
