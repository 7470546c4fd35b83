// The Calculate panel's solver choice as data: the GPU probe's outcome, the
// three options with their labels and states, and the description lines.

import type { GpuAdapterInfo } from '../../gpu/webgpu-probe';
import type { SolverChoice } from '../../model/types';

/** The host's GPU solver, named so that it is never taken for the page's WebGPU. */
export const NATIVE_GPU_SOLVER = 'CG (native GPU)';
/** The same solver in the solving status, as "CG WebGPU" names the page's. */
export const NATIVE_GPU_SOLVING = 'CG native GPU';

export const BROWSER_GPU_HINT = '💡 WebGPU works in Chrome, Edge, Opera and Safari 18+. Brave blocks it by default.';

export type GpuOption =
  | { state: 'checking' }
  | { state: 'webgpu'; adapterName: string }
  | { state: 'native'; adapterName: string }
  | { state: 'none' };

export interface GpuProbes {
  checkWebGPU(): Promise<GpuAdapterInfo>;
  isDesktopApp(): boolean;
  checkNativeGPU(): Promise<GpuAdapterInfo>;
}

/** The page's WebGPU first, then the host's GPU on the desktop. Never rejects: a crashed probe finds nothing. */
export async function probeGpu(probes: GpuProbes): Promise<GpuOption> {
  try {
    const page = await probes.checkWebGPU();
    if (page.available) return { state: 'webgpu', adapterName: page.adapterName ?? '' };
    if (probes.isDesktopApp()) {
      const host = await probes.checkNativeGPU();
      if (host.available) return { state: 'native', adapterName: host.adapterName ?? '' };
    }
  } catch (error) {
    console.warn('GPU probe failed:', error);
  }
  return { state: 'none' };
}

export interface GpuOptionView {
  label: string;
  enabled: boolean;
  /** The line under the select, or none (hidden). */
  gpuLine: string | null;
  showBrowserHint: boolean;
}

export function gpuOptionView(option: GpuOption): GpuOptionView {
  switch (option.state) {
    case 'checking':
      return { label: 'CG (WebGPU) — checking...', enabled: false, gpuLine: null, showBrowserHint: false };
    case 'webgpu':
      return { label: 'CG (WebGPU)', enabled: true, gpuLine: `GPU: ${option.adapterName}`, showBrowserHint: false };
    case 'native':
      return { label: NATIVE_GPU_SOLVER, enabled: true, gpuLine: `GPU: ${option.adapterName} (native)`, showBrowserHint: false };
    case 'none':
      return { label: 'CG (WebGPU) — use Chrome/Edge', enabled: false, gpuLine: null, showBrowserHint: true };
  }
}

export interface SolverOption {
  id: SolverChoice;
  label: string;
  enabled: boolean;
}

export function solverOptions(option: GpuOption): SolverOption[] {
  const gpu = gpuOptionView(option);
  return [
    { id: 'cholesky', label: 'Cholesky (direct)', enabled: true },
    { id: 'cg', label: 'CG (iterative)', enabled: true },
    { id: 'cg-webgpu', label: gpu.label, enabled: gpu.enabled },
  ];
}

/** What the select shows: the project's choice, "cholesky" when it is empty or a GPU that is not offered. */
export function shownSolver(choice: string | undefined, option: GpuOption): SolverChoice {
  if (choice === 'cg') return 'cg';
  if (choice === 'cg-webgpu' && gpuOptionView(option).enabled) return 'cg-webgpu';
  return 'cholesky';
}

export interface DescriptionLine {
  text: string;
  className?: 'calc-solver-info-title' | 'calc-solver-info-gpu';
}

const DESCRIPTIONS: Readonly<Record<SolverChoice, readonly string[]>> = {
  cholesky: ['🔢 Cholesky (LDL^T)', 'Direct solver — exact, single pass', 'Best for small models (<2K nodes)', 'CPU · Float64'],
  cg: ['🔄 Conjugate Gradient', 'Iterative solver — sparse CSR format', 'Best for medium/large models', 'CPU · Web Worker · Float64'],
  'cg-webgpu': ['⚡ Conjugate Gradient (GPU)', 'Fully GPU-resident CG loop', 'Double-single f64 emulation', 'WebGPU Compute Shaders'],
};

/** The lines of the solver description box, the adapter named under the GPU solver. */
export function solverDescription(id: string, adapterName?: string): DescriptionLine[] {
  const key: SolverChoice = Object.hasOwn(DESCRIPTIONS, id) ? (id as SolverChoice) : 'cholesky';
  const lines: DescriptionLine[] = DESCRIPTIONS[key].map((text, i) => (i === 0 ? { text, className: 'calc-solver-info-title' } : { text }));
  if (key === 'cg-webgpu' && adapterName) lines.push({ text: `🖥 ${adapterName}`, className: 'calc-solver-info-gpu' });
  return lines;
}
