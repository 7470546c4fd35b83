import { describe, expect, it, vi } from 'vitest';
import {
  gpuOptionView,
  probeGpu,
  shownSolver,
  solverDescription,
  solverOptions,
  type GpuOption,
  type GpuProbes,
} from './solver-options';

const probes = (over: Partial<GpuProbes>): GpuProbes => ({
  checkWebGPU: async () => ({ available: false }),
  isDesktopApp: () => false,
  checkNativeGPU: async () => ({ available: false }),
  ...over,
});

describe('GPU probe', () => {
  it.each<[string, Partial<GpuProbes>, GpuOption]>([
    ['page WebGPU', { checkWebGPU: async () => ({ available: true, adapterName: 'SwiftShader' }) }, { state: 'webgpu', adapterName: 'SwiftShader' }],
    ['host GPU on the desktop', { isDesktopApp: () => true, checkNativeGPU: async () => ({ available: true, adapterName: 'llvmpipe' }) }, { state: 'native', adapterName: 'llvmpipe' }],
    ['adapter without a name', { checkWebGPU: async () => ({ available: true }) }, { state: 'webgpu', adapterName: '' }],
    ['host GPU outside the desktop', { checkNativeGPU: async () => ({ available: true, adapterName: 'x' }) }, { state: 'none' }],
    ['nothing', {}, { state: 'none' }],
    ['a host probe that fails', { isDesktopApp: () => true, checkNativeGPU: () => Promise.reject(new Error('gone')) }, { state: 'none' }],
  ])('%s', async (_name, over, expected) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await probeGpu(probes(over))).toEqual(expected);
  });

  it('asks the host only when the page has no WebGPU', async () => {
    const checkNativeGPU = vi.fn(async () => ({ available: true }));
    await probeGpu(probes({ checkWebGPU: async () => ({ available: true }), isDesktopApp: () => true, checkNativeGPU }));
    expect(checkNativeGPU).not.toHaveBeenCalled();
  });
});

describe('solver options', () => {
  it.each<[GpuOption, string, boolean, string | null, boolean]>([
    [{ state: 'checking' }, 'CG (WebGPU) — checking...', false, null, false],
    [{ state: 'webgpu', adapterName: 'A' }, 'CG (WebGPU)', true, 'GPU: A', false],
    [{ state: 'native', adapterName: 'B' }, 'CG (native GPU)', true, 'GPU: B (native)', false],
    [{ state: 'none' }, 'CG (WebGPU) — use Chrome/Edge', false, null, true],
  ])('%j', (option, label, enabled, gpuLine, showBrowserHint) => {
    expect(gpuOptionView(option)).toEqual({ label, enabled, gpuLine, showBrowserHint });
    expect(solverOptions(option)).toEqual([
      { id: 'cholesky', label: 'Cholesky (direct)', enabled: true },
      { id: 'cg', label: 'CG (iterative)', enabled: true },
      { id: 'cg-webgpu', label, enabled },
    ]);
  });

  it('shows the GPU choice only while the GPU is offered', () => {
    expect(shownSolver('cg-webgpu', { state: 'native', adapterName: '' })).toBe('cg-webgpu');
    expect(shownSolver('cg-webgpu', { state: 'checking' })).toBe('cholesky');
    expect(shownSolver('cg', { state: 'none' })).toBe('cg');
    expect(shownSolver('', { state: 'none' })).toBe('cholesky');
  });

  it('describes each solver, naming the adapter under the GPU solver', () => {
    expect(solverDescription('cholesky')).toEqual([
      { text: '🔢 Cholesky (LDL^T)', className: 'calc-solver-info-title' },
      { text: 'Direct solver — exact, single pass' },
      { text: 'Best for small models (<2K nodes)' },
      { text: 'CPU · Float64' },
    ]);
    expect(solverDescription('cg')[0]).toEqual({ text: '🔄 Conjugate Gradient', className: 'calc-solver-info-title' });
    expect(solverDescription('cg-webgpu', 'SwiftShader').at(-1)).toEqual({ text: '🖥 SwiftShader', className: 'calc-solver-info-gpu' });
    expect(solverDescription('cg-webgpu', '')).toHaveLength(4);
    expect(solverDescription('cg', 'SwiftShader')).toHaveLength(4);
  });
});
