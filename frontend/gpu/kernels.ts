// The solver's WGSL kernels, from the one source the host embeds too.
import KERNEL_SOURCE from './kernels.wgsl?raw';

export const WORKGROUP_SIZE = 256;
export const ITERATIONS_PER_SUBMIT = 500;

export type KernelName = 'spmv' | 'dot' | 'reduce' | 'alpha' | 'update_xr' | 'beta' | 'update_p' | 'selftest';

function splitSections(source: string): Map<string, string> {
  const sections = new Map<string, string>();
  for (const part of source.split(/^\/\/#section /m).slice(1)) {
    const lineEnd = part.indexOf('\n');
    sections.set(part.slice(0, lineEnd).trim(), part.slice(lineEnd + 1));
  }
  return sections;
}

const SECTIONS = splitSections(KERNEL_SOURCE);

/** The double-single helpers that open every kernel text. */
export const DS_ARITHMETIC_WGSL = SECTIONS.get('ds') ?? '';

/** A complete shader: the helpers, then the kernel with the workgroup size filled in. */
export function kernelText(name: KernelName): string {
  const body = SECTIONS.get(name);
  if (body === undefined) throw new Error(`No WGSL kernel ${name}`);
  return (DS_ARITHMETIC_WGSL + body)
    .replaceAll('{{WORKGROUP_SIZE}}', String(WORKGROUP_SIZE))
    .replaceAll('{{HALF_WORKGROUP_SIZE}}', String(WORKGROUP_SIZE / 2));
}
