// Flat-shaded temperature triangles and mesh lines on a 2-D canvas: the model
// view's fallback map fills them as paths, the sheets' viewport rasters write
// the same colours straight into image pixels.

import type { Results } from '../../model/types';
import { rampColor, temperatureColor, toByte } from './color-scale';
import type { ScreenPoint, ViewTransform } from '../../ui/canvas/view-transform';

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

/** The pixels of a raster: four bytes (r, g, b, a) per pixel, rows from the top. */
export interface PixelImage {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray;
}

const LITTLE_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

/** An opaque colour as one 32-bit word of the image's byte order. */
function packRgb(r: number, g: number, b: number): number {
  return LITTLE_ENDIAN ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
}

/**
 * Where the edge from `a` to `b` crosses the row at height `y`. The ends are put in one order
 * first, so the two triangles sharing an edge get the same crossing to the last bit.
 */
function edgeCrossing(a: ScreenPoint, b: ScreenPoint, y: number): number {
  const [lo, hi] = a.y < b.y || (a.y === b.y && a.x <= b.x) ? [a, b] : [b, a];
  return lo.x + ((y - lo.y) / (hi.y - lo.y)) * (hi.x - lo.x);
}

/**
 * Every pixel whose centre lies in the triangle, edges included, takes the colour. Pixels on a
 * shared edge are written by both neighbours, so no pixel between two triangles is left
 * unpainted or blended with what lies beneath, as anti-aliased path fills leave them.
 */
function writeTriangle(pixels: Uint32Array, width: number, height: number, p: readonly ScreenPoint[], color: number): void {
  const ys = p.map((q) => q.y);
  const top = Math.max(0, Math.ceil(Math.min(...ys) - 0.5));
  const bottom = Math.min(height - 1, Math.floor(Math.max(...ys) - 0.5));
  for (let row = top; row <= bottom; row++) {
    const y = row + 0.5;
    let left = Infinity;
    let right = -Infinity;
    for (let k = 0; k < 3; k++) {
      const a = p[k];
      const b = p[(k + 1) % 3];
      if (a.y === b.y) {
        if (a.y !== y) continue;
        left = Math.min(left, a.x, b.x);
        right = Math.max(right, a.x, b.x);
      } else if ((a.y <= y && y <= b.y) || (b.y <= y && y <= a.y)) {
        const x = edgeCrossing(a, b, y);
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
    }
    const first = Math.max(0, Math.ceil(left - 0.5));
    const last = Math.min(width - 1, Math.floor(right - 0.5));
    if (first <= last) pixels.fill(color, row * width + first, row * width + last + 1);
  }
}

/** `fillTemperatureTriangles`'s colours written into the image's pixels, without edge blending. */
export function rasterTemperatureTriangles(image: PixelImage, view: ViewTransform, results: Results, lo: number, span: number): void {
  const pixels = new Uint32Array(image.data.buffer, image.data.byteOffset, image.width * image.height);
  const { nodes } = results.mesh;
  const t = results.temperatures;
  for (const tri of results.mesh.triangles) {
    const corners = [nodes[tri.n0], nodes[tri.n1], nodes[tri.n2]];
    if (corners.some((c) => !c)) continue;
    const screen = corners.map((c) => view.worldToScreen(c.x, c.y));
    if (!screen.every((q) => Number.isFinite(q.x) && Number.isFinite(q.y))) continue;
    const [r, g, b] = rampColor(((t[tri.n0] + t[tri.n1] + t[tri.n2]) / 3 - lo) / span).map(toByte);
    writeTriangle(pixels, image.width, image.height, screen, packRgb(r, g, b));
  }
}

export function strokeMeshLines(ctx: CanvasRenderingContext2D, view: ViewTransform, results: Results, color: string): void {
  ctx.strokeStyle = color;
  ctx.lineWidth = 0.5;
  for (const tri of results.mesh.triangles) {
    if (traceTriangle(ctx, view, results, tri)) ctx.stroke();
  }
}
