import type { Point2D } from '../model/types';
import type { SolverRegion } from './types';

// Absolute tolerances in mm, so that long and short edges find their nodes alike.
const ON_LINE_SQUARED = 1e-8; // (1e-4 mm)²
const PARAM_SLACK = 1e-6;

/** Indices of the nodes lying on the segment p→q (mm), ordered from p towards q. */
export function findNodesOnSegment(nodes: readonly Point2D[], p: Point2D, q: Point2D): number[] {
  const dx = q.x - p.x;
  const dy = q.y - p.y;
  const lengthSquared = dx * dx + dy * dy;
  if (lengthSquared < 1e-12) return [];

  const found: { index: number; t: number }[] = [];
  for (let index = 0; index < nodes.length; index++) {
    const rx = nodes[index].x - p.x;
    const ry = nodes[index].y - p.y;
    const u = (rx * dx + ry * dy) / lengthSquared;
    if (u < -PARAM_SLACK || u > 1 + PARAM_SLACK) continue;
    const ox = rx - u * dx;
    const oy = ry - u * dy;
    if (ox * ox + oy * oy < ON_LINE_SQUARED) {
      found.push({ index, t: Math.min(1, Math.max(0, u)) });
    }
  }
  // Array.prototype.sort is stable, so equal keys keep index order.
  found.sort((a, b) => a.t - b.t);
  return found.map((entry) => entry.index);
}

/** The two end vertices of edge `edgeIndex` of a ring (edge i runs from vertex i to vertex i + 1 mod n). */
export function edgeEnds(vertices: readonly Point2D[], edgeIndex: number): [Point2D, Point2D] {
  return [vertices[edgeIndex], vertices[(edgeIndex + 1) % vertices.length]];
}

/** First region of the list with each id: later duplicates are never the target of an edge. */
export function firstRegionsById(regions: readonly SolverRegion[]): Map<string, SolverRegion> {
  const byId = new Map<string, SolverRegion>();
  for (const region of regions) if (!byId.has(region.id)) byId.set(region.id, region);
  return byId;
}
