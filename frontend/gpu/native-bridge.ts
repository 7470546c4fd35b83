// The desktop host's GPU solver, reached through the host bridge when the
// page's own WebGPU is missing.
import { invokeHost, isDesktopApp } from '../model/host-bridge';
import type { GpuAdapterInfo } from './webgpu-probe';

/** Asks the host for its adapter; any failure (no host, no adapter) is {available: false}. */
export async function checkNativeGPU(): Promise<GpuAdapterInfo> {
  if (!isDesktopApp()) return { available: false };
  try {
    const name = await invokeHost<unknown>('check_gpu');
    return typeof name === 'string' ? { available: true, adapterName: name } : { available: false };
  } catch {
    return { available: false };
  }
}

/**
 * Solves on the host's GPU. Rejects with the host's error text. A `null` in the
 * answer is a non-finite value on the host: that is a failed solve, never a
 * temperature of 0.
 */
export async function solveCGNative(
  values: ArrayLike<number>,
  colIdx: ArrayLike<number>,
  rowPtr: ArrayLike<number>,
  rhs: ArrayLike<number>,
  n: number,
  maxIter: number,
  tolerance: number,
): Promise<Float64Array> {
  const answer = await invokeHost<unknown>('solve_gpu', {
    values: Array.from(values),
    colIdx: Array.from(colIdx),
    rowPtr: Array.from(rowPtr),
    rhs: Array.from(rhs),
    n,
    maxIter,
    tolerance,
  });
  if (!Array.isArray(answer) || answer.length !== n) {
    throw new Error(`GPU solver answered ${Array.isArray(answer) ? answer.length : typeof answer} values for ${n} unknowns`);
  }
  if (!answer.every((value) => typeof value === 'number' && Number.isFinite(value))) {
    throw new Error('GPU solver produced non-finite values');
  }
  return Float64Array.from(answer as number[]);
}
