// Sparse LDLᵀ after T. Davis's concise LDL (elimination tree, up-looking
// numeric factorisation, triangular solves, pivots clamped away from zero in
// proportion to their own diagonal),
// run in C++ inside the mesher's WebAssembly module (frontend/fe/native). The
// factor lives in the module's memory; this side hands the arrays over.

import { loadedMesherModule } from '../mesh/loader';
import type { MesherModule } from '../mesh/types';

/** (row, column, value) with row ≤ column: the upper triangle including the diagonal. */
export type UpperTriple = readonly [number, number, number];

export type LdlSolve = (rhs: ArrayLike<number>) => Float64Array;

/** A solve that holds its factor in the module until `release`. */
export type PreparedLdl = LdlSolve & {
  /** Frees the factor in the module; the solve refuses afterwards. */
  readonly release: () => void;
};

export interface LdlFactor {
  /** May be called any number of times, but not by two callers at once: it reuses its work vector. */
  solve: LdlSolve;
  /** Entries of the strictly lower factor L. */
  fill: number;
  /** Frees the factor in the module; `solve` refuses afterwards. */
  release(): void;
}

export const DIRECT_SOLVER_UNAVAILABLE_MESSAGE = 'Direct solver unavailable: the module vandrel-mesher is not loaded';

/** The module of this context; every caller has loaded it for meshing before it solves. */
export function solverModule(): MesherModule {
  const module = loadedMesherModule();
  if (!module) throw new Error(DIRECT_SOLVER_UNAVAILABLE_MESSAGE);
  return module;
}

/** `order[k]` is the node placed at position k (absent: the identity). */
export function factorLdl(triples: readonly UpperTriple[], N: number, order?: ArrayLike<number>): LdlFactor {
  const rows = new Float64Array(triples.length);
  const columns = new Float64Array(triples.length);
  const values = new Float64Array(triples.length);
  triples.forEach(([r, c, v], t) => {
    rows[t] = r;
    columns[t] = c;
    values[t] = v;
  });
  return solverModule().factorLdl(N, rows, columns, values, false, order ?? null);
}

/**
 * Call `release` when done: the module frees a dropped factor only once the
 * collector has run, and a loop that does not yield would fill the module's
 * memory first.
 */
export function prepareLdl(triples: readonly UpperTriple[], N: number, order?: ArrayLike<number>): PreparedLdl {
  const { solve, release } = factorLdl(triples, N, order);
  return Object.assign((rhs: ArrayLike<number>) => solve(rhs), { release });
}
