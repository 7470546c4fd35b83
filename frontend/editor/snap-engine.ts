// Turns a cursor position into a snapped one for the tools: a region vertex, an edge midpoint, the
// foot of a perpendicular from the tool's last point, the nearest edge point, or the grid, in that
// priority, all within a fixed screen radius. A vertex that is not a number, and every edge it
// ends, offers nothing to snap to.

import { isFinitePoint } from '../model/geometry';
import type { Point2D, Region } from '../model/types';

export type SnapType = 'vertex' | 'midpoint' | 'perpendicular' | 'edge' | 'grid';

export interface SnapResult {
  point: Point2D;
  type: SnapType;
}

/** Edges shorter than this, and feet this close to the last point, give no perpendicular. */
const DEGENERATE = 1e-9;

type SnapRegion = Pick<Region, 'vertices'>;

interface Candidate {
  point: Point2D;
  distance: number;
}

const distance = (a: Point2D, b: Point2D): number => Math.hypot(a.x - b.x, a.y - b.y);

/** Nearest point of segment a–b to p: the projection clamped to the segment (a for a zero-length one). */
export function nearestPointOnSegment(p: Point2D, a: Point2D, b: Point2D): Point2D {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const lengthSquared = dx * dx + dy * dy;
  if (lengthSquared === 0) return { x: a.x, y: a.y };
  const t = Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared));
  return { x: a.x + t * dx, y: a.y + t * dy };
}

/** Each edge i → (i+1) mod n of every region, the closing edge included, whose ends are numbers. */
function* edges(regions: readonly SnapRegion[]): Generator<[Point2D, Point2D]> {
  for (const region of regions) {
    const vs = region.vertices;
    for (let i = 0; i < vs.length; i++) {
      const [a, b] = [vs[i], vs[(i + 1) % vs.length]];
      if (isFinitePoint(a) && isFinitePoint(b)) yield [a, b];
    }
  }
}

/** The candidate nearest to `target` strictly within `radius`; the first found wins a tie. */
function nearest(points: Iterable<Point2D>, target: Point2D, radius: number): Point2D | null {
  let best: Candidate | null = null;
  for (const point of points) {
    const d = distance(point, target);
    if (d < radius && (best === null || d < best.distance)) best = { point, distance: d };
  }
  return best ? { x: best.point.x, y: best.point.y } : null;
}

function* vertices(regions: readonly SnapRegion[]): Generator<Point2D> {
  for (const region of regions) yield* region.vertices.filter(isFinitePoint);
}

function* midpoints(regions: readonly SnapRegion[]): Generator<Point2D> {
  for (const [a, b] of edges(regions)) yield { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
}

function* perpendicularFeet(regions: readonly SnapRegion[], last: Point2D): Generator<Point2D> {
  for (const [a, b] of edges(regions)) {
    if (distance(a, b) < DEGENERATE) continue;
    const foot = nearestPointOnSegment(last, a, b);
    if (distance(foot, last) >= DEGENERATE) yield foot;
  }
}

function* edgePoints(regions: readonly SnapRegion[], point: Point2D): Generator<Point2D> {
  for (const [a, b] of edges(regions)) yield nearestPointOnSegment(point, a, b);
}

/** Rounds to the nearest multiple of `size`, halves towards positive infinity. */
const roundToGrid = (value: number, size: number): number => Math.round(value / size) * size;

export class SnapEngine {
  gridSize = 5;
  snapToGrid = true;
  snapToVertices = true;
  snapToMidpoints = true;
  snapToEdges = true;
  /** Screen pixels, at every zoom. */
  snapRadius = 10;

  /**
   * Snaps `point` (mm) against every region, hidden layers included. `lastPoint` is the active
   * tool's last point, from which the perpendicular is measured.
   */
  snap(point: Point2D, regions: readonly SnapRegion[], zoom: number, lastPoint?: Point2D | null): SnapResult | null {
    const radius = this.snapRadius / zoom;
    const found = (candidate: Point2D | null, type: SnapType): SnapResult | null =>
      candidate ? { point: candidate, type } : null;
    const result =
      (this.snapToVertices ? found(nearest(vertices(regions), point, radius), 'vertex') : null) ??
      (this.snapToMidpoints ? found(nearest(midpoints(regions), point, radius), 'midpoint') : null) ??
      (lastPoint ? found(nearest(perpendicularFeet(regions, lastPoint), point, radius), 'perpendicular') : null) ??
      (this.snapToEdges ? found(nearest(edgePoints(regions, point), point, radius), 'edge') : null);
    if (result) return result;
    if (this.snapToGrid && this.gridSize > 0) {
      return { point: { x: roundToGrid(point.x, this.gridSize), y: roundToGrid(point.y, this.gridSize) }, type: 'grid' };
    }
    return null;
  }
}
