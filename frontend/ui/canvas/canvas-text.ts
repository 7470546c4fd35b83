// Texts on the model canvas lie over the temperature map, the grid, region
// fills and the page background of either theme. Each is drawn light on a dark
// box or with a dark halo, so it reads whatever is beneath it and whichever
// theme is on; theme text colours are made for panels and would vanish on the
// box in the light theme.

export const CANVAS_TEXT = '#e0e0f0';
export const CANVAS_TEXT_DIM = '#c0c0d8';
export const CANVAS_TEXT_BOX = 'rgba(15, 15, 26, 0.85)';
const HALO = 'rgba(15, 15, 26, 0.9)';

/** Text with a 3 px dark outline beneath it; alignment and baseline as the caller set them. */
export function drawHaloText(ctx: CanvasRenderingContext2D, text: string, x: number, y: number, color: string = CANVAS_TEXT): void {
  ctx.lineJoin = 'round';
  ctx.strokeStyle = HALO;
  ctx.lineWidth = 3;
  ctx.strokeText(text, x, y);
  ctx.fillStyle = color;
  ctx.fillText(text, x, y);
}
