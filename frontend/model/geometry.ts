// Plane geometry on open vertex rings (edge i joins vertex i to vertex (i + 1) mod n), in mm.
// No function changes its inputs. Boolean operations go through polygon-clipping; errors it
// raises (non-numeric coordinates, rings it cannot close) reach the caller unchanged.

import polygonClipping from 'polygon-clipping';
import type { MultiPolygon, Polygon, Ring } from 'polygon-clipping';
import type { Point2D, Region, RegionOverlap } from './types';

/** Pairs whose common part is smaller than this are not reported as overlapping, mm². */
const OVERLAP_AREA_THRESHOLD = 0.1;
/** The library closes rings by repeating the first point; closer than this counts as the same point. */
const CLOSING_POINT_TOLERANCE = 1e-9;

/** NaN when a vertex is not a number: no area can be told then, and a stand-in would be a wrong one. */
export function polygonArea(vertices: readonly Point2D[]): number {
  const n = vertices.length;
  if (n < 3) return 0;
  if (!hasFiniteVertices(vertices)) return Number.NaN;
  let sum = 0;
  for (let i = 0; i < n; i++) {
    const a = vertices[i];
    const b = vertices[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return Math.abs(sum) / 2;
}

/** Mean of the corner points (not the centre of area). Callers pass at least one vertex. */
export function vertexCentroid(vertices: readonly Point2D[]): Point2D {
  let x = 0;
  let y = 0;
  for (const v of vertices) {
    x += v.x;
    y += v.y;
  }
  return { x: x / vertices.length, y: y / vertices.length };
}

/** Even-odd crossing rule without tolerance: left and bottom edges count as inside, right and top as outside. */
export function pointInPolygon(point: Point2D, vertices: readonly Point2D[]): boolean {
  let inside = false;
  for (let i = 0, j = vertices.length - 1; i < vertices.length; j = i++) {
    const vi = vertices[i];
    const vj = vertices[j];
    if (vi.y > point.y !== vj.y > point.y && point.x < vi.x + ((vj.x - vi.x) * (point.y - vi.y)) / (vj.y - vi.y)) {
      inside = !inside;
    }
  }
  return inside;
}

function orientation(a: Point2D, b: Point2D, c: Point2D): number {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/** Proper crossing only: touching or collinear edges do not cross. */
export function edgesCross(p: Point2D, q: Point2D, r: Point2D, s: Point2D): boolean {
  const opposite = (u: number, v: number): boolean => (u > 0 && v < 0) || (u < 0 && v > 0);
  return opposite(orientation(r, s, p), orientation(r, s, q)) && opposite(orientation(p, q, r), orientation(p, q, s));
}

/** Quick test used to pick the partner of a region for union, difference and split. */
export function polygonsOverlap(a: readonly Point2D[], b: readonly Point2D[]): boolean {
  if (a.some((v) => pointInPolygon(v, b))) return true;
  if (b.some((v) => pointInPolygon(v, a))) return true;
  for (let i = 0; i < a.length; i++) {
    const p = a[i];
    const q = a[(i + 1) % a.length];
    for (let j = 0; j < b.length; j++) {
      if (edgesCross(p, q, b[j], b[(j + 1) % b.length])) return true;
    }
  }
  return false;
}

function toLibraryPolygon(vertices: readonly Point2D[]): Polygon {
  const ring: Ring = vertices.map((v) => [v.x, v.y]);
  const first = ring[0];
  const last = ring[ring.length - 1];
  if (first && (last[0] !== first[0] || last[1] !== first[1])) ring.push([first[0], first[1]]);
  return [ring];
}

function fromLibraryRing(ring: Ring): Point2D[] {
  const points = ring.map(([x, y]) => ({ x, y }));
  if (points.length > 1) {
    const first = points[0];
    const last = points[points.length - 1];
    if (Math.abs(last.x - first.x) < CLOSING_POINT_TOLERANCE && Math.abs(last.y - first.y) < CLOSING_POINT_TOLERANCE) {
      points.pop();
    }
  }
  return points;
}

/**
 * Only the outer ring of the first piece is kept: the library sweeps left to right, so that is the
 * piece holding the left-most point. Other pieces and all holes are discarded.
 */
function usedResult(result: MultiPolygon): Point2D[] {
  const outer = result[0]?.[0];
  return outer ? fromLibraryRing(outer) : [];
}

const copyOf = (vertices: readonly Point2D[]): Point2D[] => vertices.map((v) => ({ x: v.x, y: v.y }));

export function unionPolygons(a: readonly Point2D[], b: readonly Point2D[]): Point2D[] {
  const result = usedResult(polygonClipping.union(toLibraryPolygon(a), toLibraryPolygon(b)));
  return result.length < 3 ? copyOf(a) : result;
}

export function subtractPolygon(a: readonly Point2D[], b: readonly Point2D[]): Point2D[] {
  const result = usedResult(polygonClipping.difference(toLibraryPolygon(a), toLibraryPolygon(b)));
  return result.length < 3 ? copyOf(a) : result;
}

export function intersectPolygons(a: readonly Point2D[], b: readonly Point2D[]): Point2D[] {
  return usedResult(polygonClipping.intersection(toLibraryPolygon(a), toLibraryPolygon(b)));
}

export type BooleanOperation = 'union' | 'difference' | 'intersection';

/**
 * What the library's result of an operation is made of, before only the outer ring of its first
 * piece is kept: nothing, one outline without holes, several pieces, or one piece with holes.
 * Only "one" survives the used-result rule without losing part of the shape.
 */
export type OutlineShape = 'empty' | 'one' | 'several' | 'holed';

const LIBRARY_OPERATIONS = {
  union: polygonClipping.union,
  difference: polygonClipping.difference,
  intersection: polygonClipping.intersection,
} as const;

export function booleanResultShape(operation: BooleanOperation, a: readonly Point2D[], b: readonly Point2D[]): OutlineShape {
  const result = LIBRARY_OPERATIONS[operation](toLibraryPolygon(a), toLibraryPolygon(b));
  if (result.length === 0) return 'empty';
  if (result.length > 1) return 'several';
  return result[0].length > 1 ? 'holed' : 'one';
}

export interface SplitResult {
  aOnly: Point2D[];
  bOnly: Point2D[];
  intersection: Point2D[];
}

export function splitPolygons(a: readonly Point2D[], b: readonly Point2D[]): SplitResult {
  const intersection = intersectPolygons(a, b);
  if (intersection.length < 3) return { aOnly: copyOf(a), bOnly: copyOf(b), intersection: [] };
  return { aOnly: subtractPolygon(a, b), bOnly: subtractPolygon(b, a), intersection };
}

export interface Box {
  minX: number;
  maxX: number;
  minY: number;
  maxY: number;
}

/**
 * The extremes of the points that are numbers, or null when none is: the extremes of nothing
 * would be infinite, and a centre or a fit taken from them NaN.
 */
export function boundingBox(vertices: Iterable<Point2D>): Box | null {
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  for (const p of vertices) {
    if (!isFinitePoint(p)) continue;
    minX = Math.min(minX, p.x);
    maxX = Math.max(maxX, p.x);
    minY = Math.min(minY, p.y);
    maxY = Math.max(maxY, p.y);
  }
  return minX <= maxX ? { minX, maxX, minY, maxY } : null;
}

// Boxes that only touch pass, so that the exact intersection decides.
const boxesMeet = (a: Box, b: Box): boolean =>
  a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;

function overlapOf(a: Region, b: Region): RegionOverlap | null {
  const common = polygonClipping.intersection(toLibraryPolygon(a.vertices), toLibraryPolygon(b.vertices));
  let total = 0;
  let largest: Point2D[] = [];
  let largestArea = 0;
  for (const ring of common.flat()) {
    const piece = fromLibraryRing(ring);
    if (piece.length < 3) continue;
    const area = polygonArea(piece);
    total += area;
    if (area > largestArea) {
      largestArea = area;
      largest = piece;
    }
  }
  if (total < OVERLAP_AREA_THRESHOLD) return null;
  return { regionA: a.id, regionB: b.id, overlapArea: total, overlapPolygon: largest };
}

/**
 * Whether both coordinates are finite numbers. A file's non-finite coordinate reads as null, which
 * arithmetic would take as 0: what draws, hit-tests or snaps leaves such a vertex out instead.
 */
export const isFinitePoint = (p: Point2D): boolean => Number.isFinite(p.x) && Number.isFinite(p.y);

/**
 * Whether the vertices that are numbers make an outline: three of them at least. The view draws
 * no other region, so no click, box or region operation may take one either: the user can neither
 * see it nor have meant it.
 */
export const hasOutline = (vertices: readonly Point2D[]): boolean => vertices.filter(isFinitePoint).length >= 3;

/**
 * Whether every coordinate is a finite number. The clipping library throws on a vertex that is
 * not; the mesher refuses it with a message of its own.
 */
export function hasFiniteVertices(vertices: readonly Point2D[]): boolean {
  return vertices.every(isFinitePoint);
}

/** A coordinate moved by d. One that is not a number stays so: null + d would make up the value d. */
export const movedCoordinate = (value: number, d: number): number => (Number.isFinite(value) ? value + d : value);

/**
 * Overlapping pairs in the order examined. Regions with fewer than three vertices take no part,
 * nor do those with a vertex that is not a finite number: the check runs on every open and
 * before every calculation, which refuses such a region itself.
 */
export function detectOverlaps(regions: readonly Region[]): RegionOverlap[] {
  const boxes = regions.map((r) => (r.vertices.length >= 3 && hasFiniteVertices(r.vertices) ? boundingBox(r.vertices) : null));
  const overlaps: RegionOverlap[] = [];
  for (let i = 0; i < regions.length; i++) {
    const boxA = boxes[i];
    if (!boxA) continue;
    for (let j = i + 1; j < regions.length; j++) {
      const boxB = boxes[j];
      if (!boxB || !boxesMeet(boxA, boxB)) continue;
      const overlap = overlapOf(regions[i], regions[j]);
      if (overlap) overlaps.push(overlap);
    }
  }
  return overlaps;
}
