// Isotherms: the linear temperature field of each triangle cut at given levels.

import type { Point2D } from '../../model/types';

/** A triangle as its three node indices, which is all the contouring and the drawing read of it. */
export interface MeshCorners {
  n0: number;
  n1: number;
  n2: number;
}

export interface IsothermSegment {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  temperature: number;
}

/**
 * Segments in level order, then mesh order. An edge crosses only when its ends
 * lie strictly on opposite sides, so a level that meets a node exactly leaves a
 * gap in the triangles around that node.
 */
export function extractIsotherms(
  nodes: readonly Point2D[],
  triangles: readonly MeshCorners[],
  temperatures: ArrayLike<number>,
  levels: readonly number[],
): IsothermSegment[] {
  const segments: IsothermSegment[] = [];
  const cx = [0, 0];
  const cy = [0, 0];
  for (const level of levels) {
    for (const tri of triangles) {
      const corners = [tri.n0, tri.n1, tri.n2];
      let found = 0;
      for (let e = 0; e < 3; e++) {
        const a = corners[e];
        const b = corners[(e + 1) % 3];
        const ta = temperatures[a];
        const tb = temperatures[b];
        if (!((ta - level) * (tb - level) < 0)) continue;
        const pa = nodes[a];
        const pb = nodes[b];
        if (!pa || !pb) continue;
        if (found < 2) {
          const s = (level - ta) / (tb - ta);
          cx[found] = pa.x + s * (pb.x - pa.x);
          cy[found] = pa.y + s * (pb.y - pa.y);
        }
        found++;
      }
      if (found === 2) segments.push({ x1: cx[0], y1: cy[0], x2: cx[1], y2: cy[1], temperature: level });
    }
  }
  return segments;
}

/** count levels dividing [lo, hi] into count + 1 equal steps, never touching the ends. */
export function isothermLevels(lo: number, hi: number, count: number): number[] {
  const levels: number[] = [];
  for (let i = 1; i <= count; i++) levels.push(lo + (i / (count + 1)) * (hi - lo));
  return levels;
}
