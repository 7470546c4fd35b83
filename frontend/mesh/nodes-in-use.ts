// Refinement keeps vertices that no triangle ended up using (in notches and
// in gaps between regions), and the solvers leave those at 0 °C: a value
// nobody computed. Whatever shows or exports node temperatures asks here
// which nodes have one.

import type { TriangulateResult } from '../model/types';

/** 1 at each node some triangle uses, 0 at the others. */
export function nodesInUse(mesh: Pick<TriangulateResult, 'nodes' | 'triangles'>): Uint8Array {
  const used = new Uint8Array(mesh.nodes.length);
  for (const t of mesh.triangles) used[t.n0] = used[t.n1] = used[t.n2] = 1;
  return used;
}
