// Structured meshes for tests: a tensor grid over given coordinates, each cell
// split into two counter-clockwise triangles, each triangle given to the last
// region whose outline contains its centroid (the mesher's rule).

import type { Point2D } from '../../model/types';
import type { SolvableMesh, SolverRegion } from '../types';

export interface TestMesh extends SolvableMesh {
  nodeMap: Map<string, number>;
}

function nodeKey(x: number, y: number): string {
  return `${x.toFixed(8)},${y.toFixed(8)}`;
}

export function withNodeIndex(nodes: Point2D[], triangles: SolvableMesh['triangles']): TestMesh {
  const nodeMap = new Map<string, number>();
  nodes.forEach((node, index) => nodeMap.set(nodeKey(node.x, node.y), index));
  return {
    nodes,
    triangles,
    nodeMap,
    getNodeIndex(x, y) {
      const index = nodeMap.get(nodeKey(x, y));
      if (index === undefined) throw new Error(`Node not found at (${x}, ${y})`);
      return index;
    },
  };
}

function contains(ring: readonly Point2D[], x: number, y: number): boolean {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const a = ring[i];
    const b = ring[j];
    if (a.y > y !== b.y > y && x < a.x + ((y - a.y) * (b.x - a.x)) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

/** Coordinates from `from` to `to` in steps no longer than `step`, through every breakpoint. */
export function graded(breakpoints: readonly number[], step: number): number[] {
  const out = [breakpoints[0]];
  for (let i = 1; i < breakpoints.length; i++) {
    const a = breakpoints[i - 1];
    const b = breakpoints[i];
    const parts = Math.max(1, Math.ceil((b - a) / step - 1e-9));
    for (let k = 1; k <= parts; k++) out.push(k === parts ? b : a + ((b - a) * k) / parts);
  }
  return out;
}

export function tensorMesh(xs: readonly number[], ys: readonly number[], regions: readonly SolverRegion[]): TestMesh {
  const nodes: Point2D[] = [];
  for (const y of ys) for (const x of xs) nodes.push({ x, y });
  const at = (i: number, j: number) => j * xs.length + i;
  const triangles: SolvableMesh['triangles'] = [];
  const place = (n0: number, n1: number, n2: number) => {
    const cx = (nodes[n0].x + nodes[n1].x + nodes[n2].x) / 3;
    const cy = (nodes[n0].y + nodes[n1].y + nodes[n2].y) / 3;
    for (let r = regions.length - 1; r >= 0; r--) {
      if (contains(regions[r].vertices, cx, cy)) {
        triangles.push({ n0, n1, n2, region_index: r });
        return;
      }
    }
  };
  for (let j = 0; j + 1 < ys.length; j++) {
    for (let i = 0; i + 1 < xs.length; i++) {
      place(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      place(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
  return withNodeIndex(nodes, triangles);
}

export { rectangle } from '../../validation/cases';
