// A part of the mesh that touches no convective or fixed-temperature edge has
// no defined temperature level: its conduction block is singular, and a pivot
// clamp would hand back arbitrary numbers as if they were a solution.

import { SingularMatrixError } from './errors';

function findRoot(parent: Int32Array, node: number): number {
  let root = node;
  while (parent[root] !== root) root = parent[root];
  while (parent[node] !== root) {
    const next = parent[node];
    parent[node] = root;
    node = next;
  }
  return root;
}

/**
 * Throws SingularMatrixError (naming the lowest node of the part) when a set of
 * triangles joined by conduction holds no anchored node. Nodes that no
 * conducting triangle uses are left out: they keep an empty row.
 */
export function checkEveryPartAnchored(
  N: number,
  conductingTriangles: readonly (readonly number[])[],
  isAnchored: (node: number) => boolean,
): void {
  const parent = new Int32Array(N).map((_, i) => i);
  const used = new Uint8Array(N);
  for (const corners of conductingTriangles) {
    for (const node of corners) used[node] = 1;
    const r0 = findRoot(parent, corners[0]);
    const r1 = findRoot(parent, corners[1]);
    const r2 = findRoot(parent, corners[2]);
    const root = Math.min(r0, r1, r2);
    parent[r0] = root;
    parent[r1] = root;
    parent[r2] = root;
  }
  const anchored = new Uint8Array(N);
  for (let node = 0; node < N; node++) {
    if (used[node] && isAnchored(node)) anchored[findRoot(parent, node)] = 1;
  }
  for (let node = 0; node < N; node++) {
    if (used[node] && !anchored[findRoot(parent, node)]) {
      throw new SingularMatrixError(undefined, node);
    }
  }
}
