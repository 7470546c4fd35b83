// The temperature probe: the linear field of the first triangle that holds a
// point, and its tooltip beside the cursor.

import type { Point2D, Results } from '../../model/types';
import { CANVAS_TEXT, CANVAS_TEXT_BOX } from '../../ui/canvas/canvas-text';
import { themeColor, type ThemeReader } from '../../ui/canvas/theme-colors';
import type { ViewTransform } from '../../ui/canvas/view-transform';

/** Barycentric slack, so a point on a shared edge or node still finds a triangle. */
const SLACK = 0.001;

export function interpolateTemperature(results: Results | null, p: Point2D): number | null {
  if (!results) return null;
  const { nodes, triangles } = results.mesh;
  const t = results.temperatures;
  for (const tri of triangles) {
    const p0 = nodes[tri.n0];
    const p1 = nodes[tri.n1];
    const p2 = nodes[tri.n2];
    if (!p0 || !p1 || !p2) continue;
    const ax = p2.x - p0.x, ay = p2.y - p0.y;
    const bx = p1.x - p0.x, by = p1.y - p0.y;
    const wx = p.x - p0.x, wy = p.y - p0.y;
    const aa = ax * ax + ay * ay, ab = ax * bx + ay * by, aw = ax * wx + ay * wy;
    const bb = bx * bx + by * by, bw = bx * wx + by * wy;
    const det = aa * bb - ab * ab;
    const u = (bb * aw - ab * bw) / det;
    const v = (aa * bw - ab * aw) / det;
    if (u >= -SLACK && v >= -SLACK && u + v <= 1 + SLACK) {
      const t0 = t[tri.n0];
      const t1 = t[tri.n1];
      const t2 = t[tri.n2];
      // A corner without a temperature (a short or damaged result) leaves the
      // field unknown here; a neighbour sharing the edge may still know it.
      if (Number.isFinite(t0) && Number.isFinite(t1) && Number.isFinite(t2)) return t0 + u * (t2 - t0) + v * (t1 - t0);
    }
  }
  return null;
}

export function renderProbeTooltip(
  ctx: CanvasRenderingContext2D,
  viewport: ViewTransform,
  cursor: Point2D,
  temperature: number,
  decimals: number,
  theme: ThemeReader,
): void {
  const screen = viewport.worldToScreen(cursor.x, cursor.y);
  const x = screen.x + 14;
  const y = screen.y - 14;
  const text = `${temperature.toFixed(decimals)} °C`;
  ctx.font = '11px monospace';
  const width = ctx.measureText(text).width;
  ctx.fillStyle = CANVAS_TEXT_BOX;
  ctx.fillRect(x - 3, y - 10, width + 6, 16);
  ctx.strokeStyle = themeColor(theme, '--accent', '#4488ff');
  ctx.lineWidth = 1;
  ctx.strokeRect(x - 3, y - 10, width + 6, 16);
  ctx.fillStyle = CANVAS_TEXT;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, x, y - 2);
}
