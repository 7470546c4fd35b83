// The batch loop around the GPU iteration: batches of up to 500 iterations,
// the convergence flag, both divergence tests and the final read-back. The
// device behind it is an interface so that tests can script one.
import { ITERATIONS_PER_SUBMIT } from './kernels';

export interface BatchReadback {
  /** r·r after the batch's last iteration, as a ds pair. */
  rsHi: number;
  rsLo: number;
  converged: number;
}

export interface CgBatchDevice {
  runBatch(iterations: number): Promise<BatchReadback>;
  readSolution(): Promise<Float64Array>;
}

export interface CgRunOptions {
  limit: number;
  initialNorm: number;
  onProgress: (done: number, limit: number) => void;
}

export const WEBGPU_BREAKDOWN = 'WebGPU solver diverged (numerical breakdown)';
export const WEBGPU_PRECISION = 'WebGPU solver diverged (ds precision insufficient)';
export const WEBGPU_NON_FINITE = 'WebGPU solver produced non-finite values';

export function notConverged(limit: number): string {
  return `WebGPU solver did not converge within ${limit} iterations`;
}

export async function runCgBatches(device: CgBatchDevice, options: CgRunOptions): Promise<Float64Array> {
  const { limit, onProgress } = options;
  let done = 0;
  let growth = 0;
  let previousNorm = options.initialNorm;
  let converged = false;
  while (done < limit) {
    const batch = Math.min(ITERATIONS_PER_SUBMIT, limit - done);
    const readback = await device.runBatch(batch);
    done += batch;
    const norm = Math.sqrt(readback.rsHi + readback.rsLo);
    onProgress(done, limit);
    if (readback.converged !== 0) {
      converged = true;
      break;
    }
    if (!Number.isFinite(norm)) throw new Error(WEBGPU_BREAKDOWN);
    if (norm > 10 * previousNorm) {
      growth += 1;
      if (growth > 3) throw new Error(WEBGPU_PRECISION);
    } else {
      growth = 0;
    }
    previousNorm = norm;
  }
  // A returned array is taken as the converged temperatures, so running out of
  // iterations must not pass for one.
  if (!converged) throw new Error(notConverged(limit));
  const x = await device.readSolution();
  if (!x.every(Number.isFinite)) throw new Error(WEBGPU_NON_FINITE);
  return x;
}
