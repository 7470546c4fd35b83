// A stand-in for the mesher module: axis-aligned rectangles meshed on a
// tensor grid, with the calls recorded; the rest of the mesher driver is real.

import { computeMeshQuality, computeTriangleMinAngles, refinementLevelToEdge } from '../../mesh/generate';
import type { GeneratedMesh } from '../../mesh/types';
import type { MesherApi } from '../solver-service';
import type { SolverRegion } from '../types';
import { graded, tensorMesh } from './grid-mesh';

export interface FakeMesher extends MesherApi {
  calls: { regions: readonly SolverRegion[]; maxEdge: number; minEdge?: number; minAngle?: number; maxArea?: number }[];
}

export function fakeMesher(ready: Promise<void> = Promise.resolve()): FakeMesher {
  const calls: FakeMesher['calls'] = [];
  return {
    calls,
    ensureTriangleReady: () => ready,
    async generateMesh(regions, maxEdge, minEdge, minAngle, maxArea) {
      calls.push({ regions, maxEdge, minEdge, minAngle, maxArea });
      const xs = [...new Set(regions.flatMap((r) => r.vertices.map((v) => v.x)))].sort((a, b) => a - b);
      const ys = [...new Set(regions.flatMap((r) => r.vertices.map((v) => v.y)))].sort((a, b) => a - b);
      if (xs.length < 2 || ys.length < 2) {
        return { nodes: [], triangles: [], nodeMap: new Map(), getNodeIndex: () => 0, budgetExhausted: false } as GeneratedMesh;
      }
      const mesh = tensorMesh(graded(xs, maxEdge), graded(ys, maxEdge), regions);
      return { ...mesh, budgetExhausted: false };
    },
    refinementLevelToEdge,
    computeMeshQuality,
    computeTriangleMinAngles,
  };
}
