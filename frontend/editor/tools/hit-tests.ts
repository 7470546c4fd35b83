// What lies under the cursor or inside a selection box. Handle and edge tests work in screen
// pixels, so they feel the same at every zoom; region and box tests work in model millimetres.
// A vertex that is not a number is left out of every test, and so is each edge it ends: taken as
// the 0 that arithmetic makes of null, it would be hit where nothing is drawn. A region without an
// outline is left out whole, its edges too: the view draws none of it, so whatever took it would
// take a region the user cannot see in place of the one chosen.

import { type Box, edgesCross, hasOutline, isFinitePoint, pointInPolygon } from '../../model/geometry';
import type { EdgeRef, Point2D, Region } from '../../model/types';
import type { ScreenPoint, ViewTransform } from '../../ui/canvas/view-transform';
import { nearestPointOnSegment } from '../snap-engine';

/** The 5 px handle plus 2, squared. */
export const VERTEX_HIT_SQUARED = 49;
/** A press closer than this (px) to an edge is on the edge. */
export const EDGE_HIT_PX = 6;

export interface VertexHit {
  regionId: string;
  index: number;
}

type Outline = Pick<Region, 'id' | 'vertices'>;

const outlined = <R extends Outline>(regions: readonly R[]): R[] => regions.filter((r) => hasOutline(r.vertices));

/** The first vertex, regions in the given order, within the handle radius of the cursor. */
export function vertexAt(regions: readonly Outline[], cursor: ScreenPoint, viewport: ViewTransform): VertexHit | null {
  for (const region of outlined(regions)) {
    const index = region.vertices.findIndex((v) => {
      if (!isFinitePoint(v)) return false;
      const s = viewport.worldToScreen(v.x, v.y);
      return (s.x - cursor.x) ** 2 + (s.y - cursor.y) ** 2 <= VERTEX_HIT_SQUARED;
    });
    if (index >= 0) return { regionId: region.id, index };
  }
  return null;
}

/** The first edge, in project and then edge order, closer than `EDGE_HIT_PX` to the cursor. */
export function edgeAt(regions: readonly Outline[], cursor: ScreenPoint, viewport: ViewTransform): EdgeRef | null {
  for (const region of outlined(regions)) {
    const vs = region.vertices;
    const screen = vs.map((v) => viewport.worldToScreen(v.x, v.y));
    for (let i = 0; i < screen.length; i++) {
      if (!isFinitePoint(vs[i]) || !isFinitePoint(vs[(i + 1) % vs.length])) continue;
      const foot = nearestPointOnSegment(cursor, screen[i], screen[(i + 1) % screen.length]);
      if (Math.hypot(foot.x - cursor.x, foot.y - cursor.y) < EDGE_HIT_PX) return { regionId: region.id, edgeIndex: i };
    }
  }
  return null;
}

/** Every region containing the point (even-odd rule), in project order. */
export function regionsAt<R extends Outline>(regions: readonly R[], point: Point2D): R[] {
  return outlined(regions).filter((region) => pointInPolygon(point, region.vertices.filter(isFinitePoint)));
}

export function boxOf(a: Point2D, b: Point2D): Box {
  return { minX: Math.min(a.x, b.x), minY: Math.min(a.y, b.y), maxX: Math.max(a.x, b.x), maxY: Math.max(a.y, b.y) };
}

/** Bounds included. */
export const inBox = (p: Point2D, box: Box): boolean => p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;

/** Every edge whose midpoint lies in the box, in project and then edge order. */
export function edgesInBox(regions: readonly Outline[], box: Box): EdgeRef[] {
  const edges: EdgeRef[] = [];
  for (const region of outlined(regions)) {
    const vs = region.vertices;
    for (let i = 0; i < vs.length; i++) {
      const a = vs[i];
      const b = vs[(i + 1) % vs.length];
      if (!isFinitePoint(a) || !isFinitePoint(b)) continue;
      if (inBox({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, box)) edges.push({ regionId: region.id, edgeIndex: i });
    }
  }
  return edges;
}

/**
 * A left-to-right box takes what lies entirely inside it. Without the outline test a region with
 * no vertex that is a number would lie inside every box, as every vertex of none does.
 */
export function insideBox(region: Outline, box: Box): boolean {
  return hasOutline(region.vertices) && region.vertices.filter(isFinitePoint).every((v) => inBox(v, box));
}

/**
 * A right-to-left box takes what it touches: a vertex inside, an edge properly crossing a box side
 * (touching or collinear does not count), or the box lying inside the region.
 */
export function touchesBox(region: Outline, box: Box): boolean {
  if (!hasOutline(region.vertices)) return false;
  const vs = region.vertices;
  const known = vs.filter(isFinitePoint);
  if (known.some((v) => inBox(v, box))) return true;
  const corners: Point2D[] = [
    { x: box.minX, y: box.minY },
    { x: box.maxX, y: box.minY },
    { x: box.maxX, y: box.maxY },
    { x: box.minX, y: box.maxY },
  ];
  for (let i = 0; i < vs.length; i++) {
    const a = vs[i];
    const b = vs[(i + 1) % vs.length];
    if (!isFinitePoint(a) || !isFinitePoint(b)) continue;
    for (let k = 0; k < 4; k++) if (edgesCross(a, b, corners[k], corners[(k + 1) % 4])) return true;
  }
  return pointInPolygon(corners[0], known);
}
