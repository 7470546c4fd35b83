import { solverModule, type LdlFactor, type UpperTriple } from './ldl';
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

/** Every entry of the map, both halves, in map order. */
export function cooEntries(cooMap: CooMap): { rows: Float64Array; columns: Float64Array; values: Float64Array } {
  let count = 0;
  for (const entries of cooMap.values()) count += entries.size;
  const rows = new Float64Array(count);
  const columns = new Float64Array(count);
  const values = new Float64Array(count);
  let at = 0;
  for (const [row, entries] of cooMap) {
    for (const [column, value] of entries) {
      rows[at] = row;
      columns[at] = column;
      values[at] = value;
      at++;
    }
  }
  return { rows, columns, values };
}

/**
 * LDLᵀ of the whole symmetric matrix (the module checks that its halves
 * agree) in approximate-minimum-degree order, which keeps the factor's fill
 * several times below a breadth-first order's on meshes of real details.
 */
export function factorCholesky(cooMap: CooMap, N: number): LdlFactor {
  const { rows, columns, values } = cooEntries(cooMap);
  return solverModule().factorLdl(N, rows, columns, values, true, 'amd');
}

/**
 * Direct solve; pivots are clamped, so this fails only on input that is no
 * symmetric system, or whose factor or solution overflows (values too far
 * apart in size): the module's message, which the worker reports as it is.
 */
export function solveCholesky(cooMap: CooMap, F: ArrayLike<number>, N: number): Float64Array {
  const factor = factorCholesky(cooMap, N);
  try {
    return factor.solve(F);
  } finally {
    factor.release();
  }
}
