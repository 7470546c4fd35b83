// Flat-shaded temperature triangles and mesh lines on a 2-D canvas: the model
// view's fallback map and the sheets' viewport rasters draw the same picture.

import type { Results } from '../model/types';
import { temperatureColor } from './color-scale';
import type { ViewTransform } from './view-transform';

type Triangle = Results['mesh']['triangles'][number];

/** Starts a closed path around the triangle; false when a corner is not in the mesh. */
function traceTriangle(ctx: CanvasRenderingContext2D, view: ViewTransform, results: Results, tri: Triangle): boolean {
  const { nodes } = results.mesh;
  const a = nodes[tri.n0];
  const b = nodes[tri.n1];
  const c = nodes[tri.n2];
  if (!a || !b || !c) return false;
  const pa = view.worldToScreen(a.x, a.y);
  const pb = view.worldToScreen(b.x, b.y);
  const pc = view.worldToScreen(c.x, c.y);
  ctx.beginPath();
  ctx.moveTo(pa.x, pa.y);
  ctx.lineTo(pb.x, pb.y);
  ctx.lineTo(pc.x, pc.y);
  ctx.closePath();
  return true;
}

/** Each triangle in the colour of its mean temperature, placed on the scale from `lo` over `span`. */
export function fillTemperatureTriangles(
  ctx: CanvasRenderingContext2D,
  view: ViewTransform,
  results: Results,
  lo: number,
  span: number,
): void {
  const t = results.temperatures;
  for (const tri of results.mesh.triangles) {
    if (!traceTriangle(ctx, view, results, tri)) continue;
    ctx.fillStyle = temperatureColor(((t[tri.n0] + t[tri.n1] + t[tri.n2]) / 3 - lo) / span);
    ctx.fill();
  }
}

export function strokeMeshLines(ctx: CanvasRenderingContext2D, view: ViewTransform, results: Results, color: string): void {
  ctx.strokeStyle = color;
  ctx.lineWidth = 0.5;
  for (const tri of results.mesh.triangles) {
    if (traceTriangle(ctx, view, results, tri)) ctx.stroke();
  }
}
