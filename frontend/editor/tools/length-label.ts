// The size labels beside a polygon's last segment and a rectangle in progress.

/** 5 px right of and above the anchor, in 11 px monospace white. */
export function drawSizeLabel(ctx: CanvasRenderingContext2D, text: string, x: number, y: number): void {
  ctx.font = '11px monospace';
  ctx.fillStyle = '#ffffff';
  ctx.textAlign = 'left';
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(text, x + 5, y - 5);
}
