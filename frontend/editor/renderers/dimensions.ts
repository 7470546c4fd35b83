// Edge lengths of the selected regions, on dimension lines outside the region.

import { isFinitePoint } from '../../model/geometry';
import type { Region } from '../../model/types';
import type { ViewTransform } from '../../ui/canvas/view-transform';
import { UI_FONT } from './legends';

const OFFSET = 14;
const END_GAP = 6;
const TICK = 4;

export function dimensionLabel(lengthMm: number): string {
  return lengthMm >= 1000 ? `${(lengthMm / 1000).toFixed(1)} m` : `${lengthMm.toFixed(1)} mm`;
}

/** `regions` are already the selected, drawn ones. */
export function renderDimensions(ctx: CanvasRenderingContext2D, viewport: ViewTransform, regions: readonly Region[]): void {
  ctx.font = `12px ${UI_FONT}`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.lineJoin = 'round';
  for (const region of regions) {
    const screen = region.vertices.map((v) => viewport.worldToScreen(v.x, v.y));
    const known = screen.filter((_, i) => isFinitePoint(region.vertices[i]));
    const cx = known.reduce((s, p) => s + p.x, 0) / known.length;
    const cy = known.reduce((s, p) => s + p.y, 0) / known.length;
    const n = region.vertices.length;
    for (let i = 0; i < n; i++) {
      const a = region.vertices[i];
      const b = region.vertices[(i + 1) % n];
      // No length is known for an edge with an end that is not a number.
      if (!isFinitePoint(a) || !isFinitePoint(b)) continue;
      const length = Math.hypot(b.x - a.x, b.y - a.y);
      const sa = screen[i];
      const sb = screen[(i + 1) % n];
      const screenLength = Math.hypot(sb.x - sa.x, sb.y - sa.y);
      if (!(length >= 0.1) || !(screenLength >= 1)) continue;
      const dx = (sb.x - sa.x) / screenLength;
      const dy = (sb.y - sa.y) / screenLength;
      const mx = (sa.x + sb.x) / 2;
      const my = (sa.y + sb.y) / 2;
      // The normal that points away from the region's centre.
      let nx = -dy;
      let ny = dx;
      if ((mx - cx) * nx + (my - cy) * ny < 0) {
        nx = -nx;
        ny = -ny;
      }
      const x1 = sa.x + nx * OFFSET + dx * END_GAP;
      const y1 = sa.y + ny * OFFSET + dy * END_GAP;
      const x2 = sb.x + nx * OFFSET - dx * END_GAP;
      const y2 = sb.y + ny * OFFSET - dy * END_GAP;
      ctx.strokeStyle = 'rgba(255, 255, 255, 0.5)';
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.moveTo(x1, y1);
      ctx.lineTo(x2, y2);
      for (const [tx, ty] of [[x1, y1], [x2, y2]]) {
        ctx.moveTo(tx - nx * TICK, ty - ny * TICK);
        ctx.lineTo(tx + nx * TICK, ty + ny * TICK);
      }
      ctx.stroke();

      const label = dimensionLabel(length);
      const lx = mx + nx * OFFSET;
      const ly = my + ny * OFFSET;
      ctx.strokeStyle = 'rgba(15, 15, 26, 0.9)';
      ctx.lineWidth = 3;
      ctx.strokeText(label, lx, ly);
      ctx.fillStyle = '#FFFFFF';
      ctx.fillText(label, lx, ly);
    }
  }
}
