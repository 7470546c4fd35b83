// Pointer questions on a sheet, in sheet millimetres: what was clicked, which resize handle,
// what a marquee takes, where the pointer snaps.

import { isFinitePoint } from '../model/geometry';
import type { Point2D, Region, Sheet, SheetViewport } from '../model/types';
import { modelToSheet } from './sheet-layout';

export interface SheetHit {
  kind: 'viewport' | 'annotation';
  id: string;
}

/** Click box of an annotation around its anchor. */
const ANNOTATION_BEFORE = 2;
const ANNOTATION_AFTER = 20;
/** Marquee box of an annotation from its anchor. */
const ANNOTATION_MARQUEE = 15;
const HANDLE_TOLERANCE = 3;
export const MIN_VIEWPORT_SIZE = 10;
/** A marquee no larger than this is a click. */
const MARQUEE_MIN = 2;

const inRect = (x: number, y: number, r: { x: number; y: number; width: number; height: number }): boolean =>
  x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;

/**
 * Annotations are drawn over viewports, so they are tested first; each list from its end, the
 * element drawn last being the one on top.
 */
export function hitTest(sheet: Sheet, x: number, y: number): SheetHit | null {
  for (let i = sheet.annotations.length - 1; i >= 0; i--) {
    const a = sheet.annotations[i];
    if (x >= a.x - ANNOTATION_BEFORE && x <= a.x + ANNOTATION_AFTER && y >= a.y - ANNOTATION_BEFORE && y <= a.y + ANNOTATION_AFTER) {
      return { kind: 'annotation', id: a.id };
    }
  }
  for (let i = sheet.viewports.length - 1; i >= 0; i--) {
    const v = sheet.viewports[i];
    if (inRect(x, y, v)) return { kind: 'viewport', id: v.id };
  }
  return null;
}

export type ResizeHandle = 'nw' | 'ne' | 'sw' | 'se' | 'n' | 's' | 'w' | 'e';

export interface SheetRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Corners first, then the edges away from their ends. */
export function resizeHandleAt(r: SheetRect, x: number, y: number): ResizeHandle | null {
  const t = HANDLE_TOLERANCE;
  const near = (a: number, b: number): boolean => Math.abs(a - b) <= t;
  const left = r.x;
  const right = r.x + r.width;
  const top = r.y;
  const bottom = r.y + r.height;
  const corners: [ResizeHandle, number, number][] = [
    ['nw', left, top],
    ['ne', right, top],
    ['sw', left, bottom],
    ['se', right, bottom],
  ];
  for (const [name, cx, cy] of corners) if (near(x, cx) && near(y, cy)) return name;
  const insideX = x > left + t && x < right - t;
  const insideY = y > top + t && y < bottom - t;
  if (near(y, top) && insideX) return 'n';
  if (near(y, bottom) && insideX) return 's';
  if (near(x, left) && insideY) return 'w';
  if (near(x, right) && insideY) return 'e';
  return null;
}

/** The rectangle after dragging a handle by (dx, dy); the opposite edge stays put. */
export function resizeRect(start: SheetRect, handle: ResizeHandle, dx: number, dy: number): SheetRect {
  const r = { ...start };
  if (handle.includes('e')) r.width = Math.max(MIN_VIEWPORT_SIZE, start.width + dx);
  if (handle.includes('w')) {
    r.width = Math.max(MIN_VIEWPORT_SIZE, start.width - dx);
    r.x = start.x + start.width - r.width;
  }
  if (handle.includes('s')) r.height = Math.max(MIN_VIEWPORT_SIZE, start.height + dy);
  if (handle.includes('n')) {
    r.height = Math.max(MIN_VIEWPORT_SIZE, start.height - dy);
    r.y = start.y + start.height - r.height;
  }
  return r;
}

/**
 * Ids a marquee takes, viewports then annotations in list order. Dragged rightwards it takes what
 * lies wholly inside (window), leftwards what overlaps it (crossing). A small one takes nothing.
 */
export function marqueeSelection(sheet: Sheet, start: Point2D, end: Point2D): string[] {
  const minX = Math.min(start.x, end.x);
  const maxX = Math.max(start.x, end.x);
  const minY = Math.min(start.y, end.y);
  const maxY = Math.max(start.y, end.y);
  if (!(maxX - minX > MARQUEE_MIN || maxY - minY > MARQUEE_MIN)) return [];
  const windowMode = end.x >= start.x;
  const takes = (r: SheetRect): boolean =>
    windowMode
      ? r.x >= minX && r.x + r.width <= maxX && r.y >= minY && r.y + r.height <= maxY
      : r.x < maxX && r.x + r.width > minX && r.y < maxY && r.y + r.height > minY;
  const ids: string[] = [];
  for (const v of sheet.viewports) if (takes(v)) ids.push(v.id);
  for (const a of sheet.annotations) {
    if (takes({ x: a.x, y: a.y, width: ANNOTATION_MARQUEE, height: ANNOTATION_MARQUEE })) ids.push(a.id);
  }
  return ids;
}

/**
 * Snap candidates in their fixed order: region vertices seen through each viewport (those that
 * are numbers), then annotation points.
 */
export function snapCandidates(sheet: Sheet, regions: readonly Region[]): Point2D[] {
  const points: Point2D[] = [];
  for (const vp of sheet.viewports) {
    for (const region of regions) {
      for (const v of region.vertices.filter(isFinitePoint)) {
        const p = modelToSheet(vp, v.x, v.y);
        if (inRect(p.x, p.y, vp)) points.push(p);
      }
    }
  }
  for (const a of sheet.annotations) {
    points.push({ x: a.x, y: a.y });
    if (a.type === 'dimension') points.push({ x: a.data.x2, y: a.data.y2 });
  }
  return points;
}

/** The first candidate strictly nearer than every earlier one and than the radius, or null. */
export function nearestSnap(candidates: readonly Point2D[], x: number, y: number, radius: number): Point2D | null {
  let best: Point2D | null = null;
  let bestDistance = radius;
  for (const c of candidates) {
    const d = Math.hypot(c.x - x, c.y - y);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

export const viewportRect = (v: SheetViewport): SheetRect => ({ x: v.x, y: v.y, width: v.width, height: v.height });
