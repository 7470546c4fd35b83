import { ConvergenceError } from './errors';

export type CgProgress = (iteration: number, limit: number, residual: number) => void;

/** Residuals as the messages write them: 3.27e-9, 1.00e+2. */
export function formatResidual(residual: number): string {
  return residual.toExponential(2);
}

/** How often progress is reported: after iterations 1, 51, 101, … */
const PROGRESS_EVERY = 50;
const BREAKDOWN = 1e-30;

/**
 * Unpreconditioned conjugate gradients with an absolute tolerance on the
 * residual's 2-norm, tested after each update (0 or missing limit: 2n + 1000;
 * 0 or missing tolerance: 1e-10).
 */
export function solveCG(
  values: ArrayLike<number>,
  colIdx: ArrayLike<number>,
  rowPtr: ArrayLike<number>,
  b: ArrayLike<number>,
  n: number,
  maxIterations: number | undefined,
  tolerance: number | undefined,
  onProgress: CgProgress,
): Float64Array {
  const limit = maxIterations || 2 * n + 1000;
  const tol = tolerance || 1e-10;
  const x = new Float64Array(n);
  const r = Float64Array.from(b);
  const p = Float64Array.from(b);
  const q = new Float64Array(n);
  let rho = dot(r, r, n);
  // Every boundary at 0 °C: the answer is exactly zero and there is nothing to iterate.
  if (rho === 0) return x;
  let residual = Math.sqrt(rho);

  for (let i = 0; i < limit; i++) {
    for (let row = 0; row < n; row++) {
      let sum = 0;
      for (let at = rowPtr[row]; at < rowPtr[row + 1]; at++) sum += values[at] * p[colIdx[at]];
      q[row] = sum;
    }
    const pi = dot(p, q, n);
    if (Math.abs(pi) < BREAKDOWN) {
      throw new ConvergenceError(`CG solver breakdown at iteration ${i + 1}: pAp near zero`, i + 1, residual);
    }
    const alpha = rho / pi;
    for (let k = 0; k < n; k++) {
      x[k] += alpha * p[k];
      r[k] -= alpha * q[k];
    }
    const rhoNext = dot(r, r, n);
    residual = Math.sqrt(rhoNext);
    if (residual < tol) {
      onProgress(i + 1, limit, residual);
      return x;
    }
    const beta = rhoNext / rho;
    for (let k = 0; k < n; k++) p[k] = r[k] + beta * p[k];
    rho = rhoNext;
    if (i % PROGRESS_EVERY === 0) onProgress(i + 1, limit, residual);
  }
  throw new ConvergenceError(
    `CG solver did not converge after ${limit} iterations (residual: ${formatResidual(residual)})`,
    limit,
    residual,
  );
}

function dot(a: Float64Array, b: Float64Array, n: number): number {
  let sum = 0;
  for (let k = 0; k < n; k++) sum += a[k] * b[k];
  return sum;
}
