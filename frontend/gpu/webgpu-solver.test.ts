// The page solver on real Dawn (the npm package `webgpu`), on SwiftShader's
// Vulkan driver and on Mesa's OpenGL ES, against the CPU solvers on systems
// assembled by the finite-element chain.
import { beforeAll, describe, expect, test } from 'vitest';
import { create, globals } from 'webgpu';
import { solveCholesky } from '../fe/cholesky';
import { solveCG } from '../fe/cg';
import { loadBuiltModule } from '../fe/testing/built-module';
import { floatCgBestResidual, wallSystem } from './testing/wall-system';
import { solveCGWebGPU } from './webgpu-solver';

process.env.VK_ICD_FILENAMES = '/usr/lib/chromium/vk_swiftshader_icd.json';
process.env.EGL_PLATFORM = 'surfaceless';
Object.assign(globalThis, globals);

/** A GPU entry point on one back-end; OpenGL ES adapters exist only at the compatibility feature level. */
beforeAll(loadBuiltModule);

function gpuOn(backend: 'vulkan' | 'opengles'): GPU {
  const gpu = create([`backend=${backend}`]) as GPU;
  if (backend === 'vulkan') return gpu;
  return {
    ...gpu,
    requestAdapter: (options?: GPURequestAdapterOptions) =>
      gpu.requestAdapter({ ...options, featureLevel: 'compatibility' } as GPURequestAdapterOptions),
  } as GPU;
}

function maxDifference(a: ArrayLike<number>, b: ArrayLike<number>): number {
  let worst = 0;
  for (let i = 0; i < a.length; i++) worst = Math.max(worst, Math.abs(a[i] - b[i]));
  return worst;
}

const BACKENDS = ['vulkan', 'opengles'] as const;

describe.each(BACKENDS)('solveCGWebGPU on %s', (backend) => {
  const gpu = gpuOn(backend);

  test('an assembled wall of 6 561 nodes matches the direct solution as closely as CPU CG', async () => {
    const system = wallSystem({ step: 2.5, bridgeConductivity: 0.13 });
    const { values, colIdx, rowPtr } = system.csr;
    const direct = solveCholesky(system.cooMap, system.F, system.N);
    const cpu = solveCG(values, colIdx, rowPtr, system.F, system.N, 0, 1e-10, () => {});
    expect(maxDifference(cpu, direct)).toBeLessThan(1e-5);
    const progress: [number, number][] = [];
    const x = await solveCGWebGPU(values, colIdx, rowPtr, system.F, system.N, 0, 1e-10, (done, limit) => progress.push([done, limit]), gpu);
    expect(x).toHaveLength(system.N);
    expect(maxDifference(x, direct)).toBeLessThan(1e-5);
    expect(progress[0]).toEqual([500, 2 * system.N + 1000]);
  }, 300_000);

  test('converges on an aluminium bridge where 32-bit CG stalls', async () => {
    const system = wallSystem({ step: 10, bridgeConductivity: 160 });
    const { values, colIdx, rowPtr } = system.csr;
    expect(floatCgBestResidual(system, 2000)).toBeGreaterThan(1e-8);
    const direct = solveCholesky(system.cooMap, system.F, system.N);
    const x = await solveCGWebGPU(values, colIdx, rowPtr, system.F, system.N, 5000, 1e-10, () => {}, gpu);
    expect(maxDifference(x, direct)).toBeLessThan(1e-6);
  }, 120_000);

  test('stops with a failure text at the iteration limit', async () => {
    const system = wallSystem({ step: 20, bridgeConductivity: 160 });
    const { values, colIdx, rowPtr } = system.csr;
    await expect(solveCGWebGPU(values, colIdx, rowPtr, system.F, system.N, 3, 1e-10, () => {}, gpu)).rejects.toThrow(
      'WebGPU solver did not converge within 3 iterations',
    );
  }, 60_000);
});
