// Group boxes, overlap hatching, the overlap badge and the tool preview.

import { boundingBox, isFinitePoint } from '../../model/geometry';
import type { Group, Point2D, Region, RegionOverlap } from '../../model/types';
import { themeColor, type ThemeReader } from '../../ui/canvas/theme-colors';
import type { ScreenPoint, ViewTransform } from '../../ui/canvas/view-transform';
import { indexById, tracePolygon } from './drawable';

const GROUP_COLOR = '#ffaa00';
const GROUP_MARGIN_MM = 4;
const HATCH_SPACING = 6;
const PREVIEW_FALLBACK_GREEN = '#4ade80';

export function renderGroups(ctx: CanvasRenderingContext2D, viewport: ViewTransform, groups: readonly Group[], regions: readonly Region[]): void {
  const regionsById = indexById(regions);
  for (const group of groups) {
    const box = boundingBox(
      group.regionIds.flatMap((id) => {
        const points = regionsById.get(id)?.vertices.filter(isFinitePoint) ?? [];
        return points.length >= 3 ? points : [];
      }),
    );
    if (!box) continue;
    const { minX, minY, maxX, maxY } = box;
    const topLeft = viewport.worldToScreen(minX - GROUP_MARGIN_MM, maxY + GROUP_MARGIN_MM);
    const bottomRight = viewport.worldToScreen(maxX + GROUP_MARGIN_MM, minY - GROUP_MARGIN_MM);
    ctx.setLineDash([6, 4]);
    ctx.strokeStyle = GROUP_COLOR;
    ctx.lineWidth = 1.5;
    ctx.strokeRect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    ctx.setLineDash([]);

    ctx.font = '10px monospace';
    const width = ctx.measureText(group.name).width;
    ctx.fillStyle = 'rgba(15, 15, 26, 0.8)';
    ctx.fillRect(topLeft.x, topLeft.y - 16, width + 8, 14);
    ctx.fillStyle = GROUP_COLOR;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    ctx.fillText(group.name, topLeft.x + 4, topLeft.y - 9);
  }
}

export function renderOverlaps(ctx: CanvasRenderingContext2D, viewport: ViewTransform, overlaps: readonly RegionOverlap[]): void {
  for (const overlap of overlaps) {
    const polygon = overlap.overlapPolygon;
    if (polygon.length < 3) continue;
    tracePolygon(ctx, viewport, polygon);
    ctx.fillStyle = 'rgba(255, 50, 50, 0.35)';
    ctx.fill();

    // Hatch only where the canvas is: a polygon far off screen would otherwise need unbounded lines.
    const screen = polygon.map((p) => viewport.worldToScreen(p.x, p.y));
    const left = Math.min(...screen.map((p) => p.x));
    const minX = Math.max(0, left);
    const maxX = Math.min(viewport.width, Math.max(...screen.map((p) => p.x)));
    const minY = Math.max(0, Math.min(...screen.map((p) => p.y)));
    const maxY = Math.min(viewport.height, Math.max(...screen.map((p) => p.y)));
    ctx.save();
    ctx.clip();
    ctx.strokeStyle = 'rgba(255, 50, 50, 0.6)';
    ctx.lineWidth = 1;
    ctx.beginPath();
    const rise = maxY - minY;
    // Lines at 45° run up-right from the bottom edge, starting far enough left to cover the box,
    // in step with the polygon's own left edge so the hatching moves with it.
    let start = minX - rise;
    if (Number.isFinite(left)) start -= (((start - left) % HATCH_SPACING) + HATCH_SPACING) % HATCH_SPACING;
    for (let x = start; x <= maxX; x += HATCH_SPACING) {
      ctx.moveTo(x, maxY);
      ctx.lineTo(x + rise, minY);
    }
    ctx.stroke();
    ctx.restore();

    tracePolygon(ctx, viewport, polygon);
    ctx.strokeStyle = '#FF3333';
    ctx.lineWidth = 2;
    ctx.stroke();
  }
}

export function renderOverlapBadge(ctx: CanvasRenderingContext2D, cursor: ScreenPoint, count: number): void {
  const text = `${count}×`;
  ctx.font = 'bold 11px monospace';
  const width = ctx.measureText(text).width;
  ctx.fillStyle = 'rgba(15, 15, 26, 0.9)';
  ctx.fillRect(cursor.x + 13, cursor.y - 25, width + 6, 16);
  ctx.strokeStyle = GROUP_COLOR;
  ctx.lineWidth = 1;
  ctx.strokeRect(cursor.x + 13, cursor.y - 25, width + 6, 16);
  ctx.fillStyle = GROUP_COLOR;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, cursor.x + 16, cursor.y - 17);
}

export function renderPreview(
  ctx: CanvasRenderingContext2D,
  viewport: ViewTransform,
  points: readonly Point2D[],
  closed: boolean,
  theme: ThemeReader,
): void {
  if (points.length === 0) return;
  const green = themeColor(theme, '--green', PREVIEW_FALLBACK_GREEN);
  tracePolygon(ctx, viewport, points, closed);
  ctx.setLineDash([6, 3]);
  ctx.strokeStyle = green;
  ctx.lineWidth = 1.5;
  ctx.stroke();
  ctx.setLineDash([]);
  ctx.fillStyle = green;
  for (const p of points) {
    const s = viewport.worldToScreen(p.x, p.y);
    ctx.beginPath();
    ctx.arc(s.x, s.y, 3, 0, Math.PI * 2);
    ctx.fill();
  }
}
