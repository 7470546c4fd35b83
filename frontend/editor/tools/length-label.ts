// The size labels beside a polygon's last segment and a rectangle in progress.

/**
 * 5 px right of and above the anchor, in 11 px monospace white. A dark halo keeps the white text
 * readable over the light theme's canvas too.
 */
export function drawSizeLabel(ctx: CanvasRenderingContext2D, text: string, x: number, y: number): void {
  ctx.font = '11px monospace';
  ctx.textAlign = 'left';
  ctx.textBaseline = 'alphabetic';
  ctx.lineJoin = 'round';
  ctx.strokeStyle = 'rgba(15, 15, 26, 0.9)';
  ctx.lineWidth = 3;
  ctx.strokeText(text, x + 5, y - 5);
  ctx.fillStyle = '#ffffff';
  ctx.fillText(text, x + 5, y - 5);
}
