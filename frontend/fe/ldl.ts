// Sparse LDLᵀ after T. Davis's concise LDL: elimination tree and column
// counts first, then the up-looking numeric factorisation row by row, so the
// work is proportional to the entries of the factor.

/** (row, column, value) with row ≤ column: the upper triangle including the diagonal. */
export type UpperTriple = readonly [number, number, number];

export type LdlSolve = (rhs: ArrayLike<number>) => Float64Array;

export interface LdlFactor {
  solve: LdlSolve;
  /** Entries of the strictly lower factor L. */
  fill: number;
}

/** A zero or tiny pivot is clamped to this, so the factorisation always completes. */
const PIVOT_FLOOR = 1e-20;

/**
 * `order[k]` is the node placed at position k (absent: the identity). The
 * returned solve function may be called any number of times, but not by two
 * callers at once: it reuses its work vector.
 */
export function factorLdl(triples: readonly UpperTriple[], N: number, order?: ArrayLike<number>): LdlFactor {
  const inverse = new Int32Array(N);
  for (let k = 0; k < N; k++) inverse[order ? order[k] : k] = k;

  // Upper triangle of the reordered matrix by columns (column = the larger index).
  const Ap = new Int32Array(N + 1);
  const columnOf = new Int32Array(triples.length);
  const rowOf = new Int32Array(triples.length);
  triples.forEach(([r, c], t) => {
    const a = inverse[r];
    const b = inverse[c];
    columnOf[t] = a > b ? a : b;
    rowOf[t] = a > b ? b : a;
    Ap[columnOf[t] + 1]++;
  });
  for (let k = 0; k < N; k++) Ap[k + 1] += Ap[k];
  const Ai = new Int32Array(triples.length);
  const Ax = new Float64Array(triples.length);
  const next = Ap.slice(0, N);
  triples.forEach((triple, t) => {
    const at = next[columnOf[t]]++;
    Ai[at] = rowOf[t];
    Ax[at] = triple[2];
  });

  const parent = new Int32Array(N);
  const flag = new Int32Array(N);
  const count = new Int32Array(N);
  for (let k = 0; k < N; k++) {
    parent[k] = -1;
    flag[k] = k;
    for (let p = Ap[k]; p < Ap[k + 1]; p++) {
      for (let i = Ai[p]; i < k && flag[i] !== k; i = parent[i]) {
        if (parent[i] === -1) parent[i] = k;
        count[i]++;
        flag[i] = k;
      }
    }
  }
  const Lp = new Int32Array(N + 1);
  for (let k = 0; k < N; k++) Lp[k + 1] = Lp[k] + count[k];

  const Li = new Int32Array(Lp[N]);
  const Lx = new Float64Array(Lp[N]);
  const D = new Float64Array(N);
  const Y = new Float64Array(N);
  const pattern = new Int32Array(N);
  for (let k = 0; k < N; k++) {
    Y[k] = 0;
    let top = N;
    flag[k] = k;
    count[k] = 0;
    for (let p = Ap[k]; p < Ap[k + 1]; p++) {
      let i = Ai[p];
      Y[i] += Ax[p];
      let length = 0;
      for (; flag[i] !== k; i = parent[i]) {
        pattern[length++] = i;
        flag[i] = k;
      }
      while (length > 0) pattern[--top] = pattern[--length];
    }
    D[k] = Y[k];
    Y[k] = 0;
    for (; top < N; top++) {
      const i = pattern[top];
      const yi = Y[i];
      Y[i] = 0;
      const end = Lp[i] + count[i];
      for (let p = Lp[i]; p < end; p++) Y[Li[p]] -= Lx[p] * yi;
      const l = yi / D[i];
      D[k] -= l * yi;
      Li[end] = k;
      Lx[end] = l;
      count[i]++;
    }
    if (Math.abs(D[k]) < PIVOT_FLOOR) D[k] = PIVOT_FLOOR;
  }

  const x = new Float64Array(N);
  const solve: LdlSolve = (rhs) => {
    for (let k = 0; k < N; k++) x[k] = rhs[order ? order[k] : k];
    for (let j = 0; j < N; j++) {
      const xj = x[j];
      for (let p = Lp[j]; p < Lp[j + 1]; p++) x[Li[p]] -= Lx[p] * xj;
    }
    for (let j = 0; j < N; j++) x[j] /= D[j];
    for (let j = N - 1; j >= 0; j--) {
      let xj = x[j];
      for (let p = Lp[j]; p < Lp[j + 1]; p++) xj -= Lx[p] * x[Li[p]];
      x[j] = xj;
    }
    const result = new Float64Array(N);
    for (let k = 0; k < N; k++) result[order ? order[k] : k] = x[k];
    return result;
  };
  return { solve, fill: Lp[N] };
}

export function prepareLdl(triples: readonly UpperTriple[], N: number, order?: ArrayLike<number>): LdlSolve {
  return factorLdl(triples, N, order).solve;
}
