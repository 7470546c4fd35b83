// Geometry of a linear triangle in metres (node coordinates are mm).

import type { Point2D } from '../model/types';
import type { MeshTriangle } from './types';

export const MM_TO_M = 1 / 1000;
/** m²; below this a triangle is degenerate (e.g. one node named twice). */
export const MIN_TRIANGLE_AREA = 1e-20;

export interface ElementGeometry {
  corners: [number, number, number];
  /** Unsigned area, m². */
  area: number;
  /** Shape-function gradients times 2A: ∂N_i/∂x = b_i / 2A, ∂N_i/∂y = c_i / 2A. */
  b: [number, number, number];
  c: [number, number, number];
}

export function elementGeometry(nodes: readonly Point2D[], triangle: MeshTriangle): ElementGeometry {
  const corners: [number, number, number] = [triangle.n0, triangle.n1, triangle.n2];
  const p0 = nodes[triangle.n0];
  const p1 = nodes[triangle.n1];
  const p2 = nodes[triangle.n2];
  const x0 = p0.x * MM_TO_M, y0 = p0.y * MM_TO_M;
  const x1 = p1.x * MM_TO_M, y1 = p1.y * MM_TO_M;
  const x2 = p2.x * MM_TO_M, y2 = p2.y * MM_TO_M;
  const area = Math.abs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)) / 2;
  return { corners, area, b: [y1 - y2, y2 - y0, y0 - y1], c: [x2 - x1, x0 - x2, x1 - x0] };
}

/** Length in m between two mm points. */
export function segmentLength(a: Point2D, b: Point2D): number {
  return Math.hypot(b.x - a.x, b.y - a.y) * MM_TO_M;
}
