// Vertex arrays of the GPU view, kept apart from PixiJS so they can be checked in Node.
// Positions are model millimetres taken relative to the mesh's own centre: the view places
// them on screen with one transform, so a pan or zoom leaves the arrays alone, and small
// offsets keep 32-bit floats precise where model coordinates are large.

import { boundingBox } from '../../model/geometry';
import type { Point2D } from '../../model/types';
import type { MeshCorners } from '../calc/isotherms';
import { qualityU, rampU } from './ramp-textures';
import type { ViewTransform } from '../../ui/canvas/view-transform';

/** Where local vertex (0, 0) lands on screen, and screen pixels per local millimetre along x and y. */
export interface Placement {
  x: number;
  y: number;
  scaleX: number;
  scaleY: number;
}

/** The centre of the finite nodes' bounding box; (0, 0) when there is none. */
export function meshOrigin(nodes: readonly Point2D[]): Point2D {
  const box = boundingBox(nodes);
  return box ? { x: (box.minX + box.maxX) / 2, y: (box.minY + box.maxY) / 2 } : { x: 0, y: 0 };
}

/** The view's transform as a placement of vertices taken relative to `origin`; the view's transforms are axis-aligned. */
export function placementOf(viewport: ViewTransform, origin: Point2D): Placement {
  const at = viewport.worldToScreen(origin.x, origin.y);
  const alongX = viewport.worldToScreen(origin.x + 1, origin.y);
  const alongY = viewport.worldToScreen(origin.x, origin.y + 1);
  return { x: at.x, y: at.y, scaleX: alongX.x - at.x, scaleY: alongY.y - at.y };
}

export function samePlacement(a: Placement | null, b: Placement): boolean {
  return a !== null && a.x === b.x && a.y === b.y && a.scaleX === b.scaleX && a.scaleY === b.scaleY;
}

/** One vertex per node, relative to `origin`. */
export function nodePositions(nodes: readonly Point2D[], origin: Point2D): Float32Array {
  const positions = new Float32Array(nodes.length * 2);
  nodes.forEach((p, i) => {
    positions[2 * i] = p.x - origin.x;
    positions[2 * i + 1] = p.y - origin.y;
  });
  return positions;
}

/** Each node's place in the temperature ramp (u), v on the texel row's centre. */
export function rampUvs(temperatures: ArrayLike<number>, nodeCount: number, min: number, max: number): Float32Array {
  const uvs = new Float32Array(nodeCount * 2);
  for (let i = 0; i < nodeCount; i++) {
    uvs[2 * i] = rampU(temperatures[i], min, max);
    uvs[2 * i + 1] = 0.5;
  }
  return uvs;
}

function isCornerOf(nodeCount: number): (n: number) => boolean {
  return (n) => Number.isInteger(n) && n >= 0 && n < nodeCount;
}

/** The triangles whose corners are all nodes: one index past the buffer would fail the whole draw. */
export function completeTriangles(triangles: readonly MeshCorners[], nodeCount: number): MeshCorners[] {
  const ok = isCornerOf(nodeCount);
  return triangles.filter((t) => ok(t.n0) && ok(t.n1) && ok(t.n2));
}

/** n0, n1, n2 of each triangle, for a triangle list over the node vertices. */
export function triangleIndices(triangles: readonly MeshCorners[]): Uint32Array {
  const indices = new Uint32Array(triangles.length * 3);
  triangles.forEach((t, i) => indices.set([t.n0, t.n1, t.n2], 3 * i));
  return indices;
}

/**
 * Each edge of the triangles once, as line-list indices grouped by how many triangles it
 * bounds: 1 on the outline, 2 inside, more only in a broken mesh.
 */
export function edgesByCount(triangles: readonly MeshCorners[], nodeCount: number): Map<number, Uint32Array> {
  const counts = new Map<number, number>();
  for (const t of triangles) {
    for (const [a, b] of [[t.n0, t.n1], [t.n1, t.n2], [t.n2, t.n0]]) {
      const key = a < b ? a * nodeCount + b : b * nodeCount + a;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const lists = new Map<number, number[]>();
  for (const [key, count] of counts) {
    const list = lists.get(count) ?? [];
    list.push(Math.floor(key / nodeCount), key % nodeCount);
    lists.set(count, list);
  }
  return new Map([...lists].map(([count, list]) => [count, Uint32Array.from(list)]));
}

export interface FlatVertices {
  positions: Float32Array;
  uvs: Float32Array;
  indices: Uint32Array;
}

/**
 * Three vertices of its own per triangle, so each takes the one flat colour of its smallest
 * angle (`triMinAngles` by the triangle's place in `triangles`); triangles with a corner that
 * is no node are left out.
 */
export function qualityVertices(
  nodes: readonly Point2D[],
  triangles: readonly MeshCorners[],
  triMinAngles: ArrayLike<number>,
  origin: Point2D,
): FlatVertices {
  const ok = isCornerOf(nodes.length);
  const positions = new Float32Array(triangles.length * 6);
  const uvs = new Float32Array(triangles.length * 6);
  let v = 0;
  triangles.forEach((tri, i) => {
    if (!ok(tri.n0) || !ok(tri.n1) || !ok(tri.n2)) return;
    const u = qualityU(triMinAngles[i]);
    for (const n of [tri.n0, tri.n1, tri.n2]) {
      positions[2 * v] = nodes[n].x - origin.x;
      positions[2 * v + 1] = nodes[n].y - origin.y;
      uvs[2 * v] = u;
      uvs[2 * v + 1] = 0.5;
      v++;
    }
  });
  const indices = new Uint32Array(v);
  for (let k = 0; k < v; k++) indices[k] = k;
  return { positions: positions.slice(0, 2 * v), uvs: uvs.slice(0, 2 * v), indices };
}

/** True when both lists hold the same things in the same places (`Object.is`). */
export function sameInputs(a: readonly unknown[] | null, b: readonly unknown[]): boolean {
  return a !== null && a.length === b.length && a.every((value, i) => Object.is(value, b[i]));
}
