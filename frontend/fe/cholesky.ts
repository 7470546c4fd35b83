import cuthillMckee from 'cuthill-mckee';
import { factorLdl, type LdlFactor, type UpperTriple } from './ldl';
import type { CooMap } from './types';

export function upperTriples(cooMap: CooMap): UpperTriple[] {
  const triples: UpperTriple[] = [];
  for (const [row, entries] of cooMap) {
    for (const [column, value] of entries) {
      if (column >= row) triples.push([row, column, value]);
    }
  }
  return triples;
}

/**
 * Elimination order (order[k] = node at position k) from the Cuthill–McKee
 * numbering. The library answers the opposite question, each node's
 * position, so its answer is inverted here.
 */
export function cuthillMckeeOrder(triples: readonly UpperTriple[], N: number): Int32Array {
  const pattern: [number, number][] = [];
  for (const [row, column] of triples) {
    pattern.push([row, column]);
    if (row !== column) pattern.push([column, row]);
  }
  const position = cuthillMckee(pattern, N);
  const order = new Int32Array(N);
  for (let node = 0; node < N; node++) order[position[node]] = node;
  return order;
}

export function factorCholesky(cooMap: CooMap, N: number): LdlFactor {
  const triples = upperTriples(cooMap);
  return factorLdl(triples, N, cuthillMckeeOrder(triples, N));
}

/** Direct solve; pivots are clamped, so this never fails on its own. */
export function solveCholesky(cooMap: CooMap, F: ArrayLike<number>, N: number): Float64Array {
  return factorCholesky(cooMap, N).solve(F);
}
