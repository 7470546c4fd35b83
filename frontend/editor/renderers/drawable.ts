// Which regions the model view draws, and screen paths through model points.

import { hasOutline, isFinitePoint } from '../../model/geometry';
import type { Layer, Point2D, Region } from '../../model/types';
import type { ViewTransform } from '../../ui/canvas/view-transform';

/**
 * An outline, and not on a hidden layer (an unknown layer id counts as shown). A vertex that is not
 * a number is left out of the drawing, not put at a stand-in place.
 */
export function isDrawn(region: Region, layersById: ReadonlyMap<string, Layer>): boolean {
  return hasOutline(region.vertices) && layersById.get(region.layerId)?.visible !== false;
}

export function indexById<T extends { id: string }>(items: readonly T[]): Map<string, T> {
  const map = new Map<string, T>();
  for (const item of items) if (!map.has(item.id)) map.set(item.id, item);
  return map;
}

/** The path through the points that are numbers; the others are left out. */
export function tracePolygon(ctx: CanvasRenderingContext2D, viewport: ViewTransform, points: readonly Point2D[], closed = true): void {
  ctx.beginPath();
  points.filter(isFinitePoint).forEach((p, i) => {
    const s = viewport.worldToScreen(p.x, p.y);
    if (i === 0) ctx.moveTo(s.x, s.y);
    else ctx.lineTo(s.x, s.y);
  });
  if (closed) ctx.closePath();
}

/** A label centred on a dark box of the text width + 4 by 14 px. */
export function boxedLabel(ctx: CanvasRenderingContext2D, text: string, x: number, y: number, font: string, color: string): void {
  ctx.font = font;
  const width = ctx.measureText(text).width;
  ctx.fillStyle = 'rgba(15, 15, 26, 0.8)';
  ctx.fillRect(x - width / 2 - 2, y - 7, width + 4, 14);
  ctx.fillStyle = color;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, x, y);
}
