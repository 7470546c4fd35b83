// The page's batch loop against a scripted device: batches, progress,
// convergence and divergence tests and their texts, without a GPU.
import { describe, expect, test } from 'vitest';
import { runCgBatches, type BatchReadback, type CgBatchDevice } from './cg-driver';

function norm(value: number, converged = 0): BatchReadback {
  const squared = value * value;
  const rsHi = Math.fround(squared);
  return { rsHi, rsLo: Math.fround(squared - rsHi), converged };
}

/** Answers the scripted read-backs in order; the last one repeats. */
function scripted(batches: BatchReadback[], solution = new Float64Array([1, 2, 3])) {
  const sizes: number[] = [];
  const device: CgBatchDevice = {
    async runBatch(iterations) {
      sizes.push(iterations);
      return batches[Math.min(sizes.length - 1, batches.length - 1)];
    },
    readSolution: async () => solution,
  };
  return { device, sizes };
}

describe('runCgBatches', () => {
  test.each([
    { limit: 1020, sizes: [500, 500, 20] },
    { limit: 1200, sizes: [500, 500, 200] },
    { limit: 500, sizes: [500] },
    { limit: 499, sizes: [499] },
  ])('a limit of $limit runs batches $sizes and reports each', async ({ limit, sizes: expected }) => {
    const { device, sizes } = scripted([norm(0.5)]);
    const progress: [number, number][] = [];
    await expect(runCgBatches(device, { limit, initialNorm: 1, onProgress: (d, l) => progress.push([d, l]) })).rejects.toThrow(
      `WebGPU solver did not converge within ${limit} iterations`,
    );
    expect(sizes).toEqual(expected);
    let done = 0;
    expect(progress).toEqual(expected.map((size) => [(done += size), limit]));
  });

  test('the flag ends the loop after the whole batch and x is read', async () => {
    const { device, sizes } = scripted([norm(0.5), norm(1e-12, 1)], new Float64Array([4, 5]));
    const progress: number[] = [];
    const x = await runCgBatches(device, { limit: 5000, initialNorm: 1, onProgress: (d) => progress.push(d) });
    expect(Array.from(x)).toEqual([4, 5]);
    expect(sizes).toEqual([500, 500]);
    expect(progress).toEqual([500, 1000]);
  });

  const b = 1;
  test.each([
    { name: 'four growths in a row fail', norms: [11, 121, 1331, 14641], batches: 4, error: 'WebGPU solver diverged (ds precision insufficient)' },
    { name: 'three growths and a reset go on', norms: [11, 121, 1331, 1331, 14641, 161051, 1771561], batches: 10, error: 'WebGPU solver did not converge within 5000 iterations' },
    { name: 'a fourth growth after the reset fails', norms: [11, 121, 1331, 1331, 14641, 161051, 1771561, 19487171], batches: 8, error: 'WebGPU solver diverged (ds precision insufficient)' },
    { name: 'exactly ten times is no growth', norms: [10, 100, 1000, 10000], batches: 10, error: 'WebGPU solver did not converge within 5000 iterations' },
    { name: 'not a number breaks down', norms: [Number.NaN], batches: 1, error: 'WebGPU solver diverged (numerical breakdown)' },
    { name: 'infinity breaks down', norms: [Number.POSITIVE_INFINITY], batches: 1, error: 'WebGPU solver diverged (numerical breakdown)' },
  ])('$name', async ({ norms, batches, error }) => {
    const { device, sizes } = scripted(norms.map((v) => norm(v * b)));
    await expect(runCgBatches(device, { limit: 5000, initialNorm: b, onProgress: () => {} })).rejects.toThrow(error);
    expect(sizes).toHaveLength(batches);
  });

  test('a negative squared norm breaks down', async () => {
    const { device } = scripted([{ rsHi: -1, rsLo: 0, converged: 0 }]);
    await expect(runCgBatches(device, { limit: 5000, initialNorm: 1, onProgress: () => {} })).rejects.toThrow(
      'WebGPU solver diverged (numerical breakdown)',
    );
  });

  test('the flag is tested before divergence', async () => {
    const { device } = scripted([norm(1e9), norm(1e12), norm(1e15), { rsHi: Number.NaN, rsLo: 0, converged: 1 }]);
    await expect(runCgBatches(device, { limit: 5000, initialNorm: 1, onProgress: () => {} })).resolves.toHaveLength(3);
  });

  test('non-finite entries of x are a failure, not temperatures', async () => {
    const { device } = scripted([norm(0, 1)], new Float64Array([1, Number.NaN]));
    await expect(runCgBatches(device, { limit: 500, initialNorm: 1, onProgress: () => {} })).rejects.toThrow(
      'WebGPU solver produced non-finite values',
    );
  });

  test('a device failure rejects with its own error', async () => {
    const device: CgBatchDevice = {
      runBatch: () => Promise.reject(new Error('mapping failed')),
      readSolution: async () => new Float64Array(),
    };
    await expect(runCgBatches(device, { limit: 500, initialNorm: 1, onProgress: () => {} })).rejects.toThrow('mapping failed');
  });
});
