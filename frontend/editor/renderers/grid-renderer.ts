// Grid lines and the two axes of the model view.

import { documentTheme, type ThemeReader } from '../../ui/canvas/theme-colors';
import type { ViewTransform } from '../../ui/canvas/view-transform';

/** Below this spacing the lines thin out to a whole multiple of the grid size. */
const MIN_SPACING_PX = 8;

export class GridRenderer {
  constructor(private readonly theme: ThemeReader = documentTheme) {}

  render(ctx: CanvasRenderingContext2D, viewport: ViewTransform, size: number, visible: boolean, showAxes: boolean): void {
    if (!visible || !(size > 0)) return;
    const { width, height } = viewport;
    const topLeft = viewport.screenToWorld(0, 0);
    const bottomRight = viewport.screenToWorld(width, height);
    const spacing = size * viewport.zoom;
    const coarse = spacing < MIN_SPACING_PX;
    const step = coarse ? size * Math.ceil(MIN_SPACING_PX / spacing) : size;
    const light = this.theme.isLight();
    ctx.strokeStyle = coarse
      ? light ? 'rgba(0,0,0,0.08)' : 'rgba(255,255,255,0.06)'
      : light ? 'rgba(0,0,0,0.1)' : 'rgba(255,255,255,0.08)';
    ctx.lineWidth = 1;
    ctx.beginPath();
    // Counted from a whole multiple of size, by index, so long runs do not drift.
    const x0 = Math.floor(topLeft.x / size) * size;
    const xEnd = Math.ceil(bottomRight.x / size) * size;
    for (let i = 0, x = x0; x <= xEnd; x = x0 + ++i * step) {
      const sx = Math.round(viewport.worldToScreen(x, 0).x) + 0.5;
      ctx.moveTo(sx, 0);
      ctx.lineTo(sx, height);
    }
    const y0 = Math.floor(bottomRight.y / size) * size;
    const yEnd = Math.ceil(topLeft.y / size) * size;
    for (let i = 0, y = y0; y <= yEnd; y = y0 + ++i * step) {
      const sy = Math.round(viewport.worldToScreen(0, y).y) + 0.5;
      ctx.moveTo(0, sy);
      ctx.lineTo(width, sy);
    }
    ctx.stroke();
    if (showAxes) this.renderAxes(ctx, viewport);
  }

  private renderAxes(ctx: CanvasRenderingContext2D, viewport: ViewTransform): void {
    const origin = viewport.worldToScreen(0, 0);
    ctx.lineWidth = 1;
    ctx.strokeStyle = 'rgba(255,80,80,0.4)';
    ctx.beginPath();
    ctx.moveTo(origin.x, 0);
    ctx.lineTo(origin.x, viewport.height);
    ctx.stroke();
    ctx.strokeStyle = 'rgba(80,180,80,0.4)';
    ctx.beginPath();
    ctx.moveTo(0, origin.y);
    ctx.lineTo(viewport.width, origin.y);
    ctx.stroke();
  }
}
