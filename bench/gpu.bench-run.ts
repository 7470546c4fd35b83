// GPU conjugate gradients (page: Dawn for Node; host: the native solver)
// against the page's CPU CG and LDLᵀ, in one run, on assembled wall systems of
// about 10 000 and 50 000 nodes. The GPU here is SwiftShader, a CPU emulation
// of a Vulkan device, so GPU times measure the emulation, not a graphics card.
//
//   npx vitest run --config bench/gpu-bench.config.ts
//   (host column: build with -DVANDREL_BENCH=ON; VANDREL_GPU_BENCH=path/to/vandrel_gpu_bench)
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { test } from 'vitest';
import { create, globals } from 'webgpu';
import { solveCG } from '../frontend/fe/cg';
import { solveCholesky } from '../frontend/fe/cholesky';
import { loadBuiltModule } from '../frontend/fe/testing/built-module';
import type { AssembledSystem } from '../frontend/fe/types';
import { wallSystem } from '../frontend/gpu/testing/wall-system';
import { solveCGWebGPU } from '../frontend/gpu/webgpu-solver';

process.env.VK_ICD_FILENAMES ??= '/usr/lib/chromium/vk_swiftshader_icd.json';
Object.assign(globalThis, globals);
const gpu = create(['backend=vulkan']) as GPU;

const SIZES = [
  { label: '10k', step: 2.0 },
  { label: '50k', step: 0.9 },
];
const TOLERANCE = 1e-10;
const HOST_BENCH =
  process.env.VANDREL_GPU_BENCH ?? resolve(import.meta.dirname, '../build/native/src/gpu_solver/vandrel_gpu_bench');

interface Row {
  nodes: number;
  method: string;
  iterations: string;
  msPerIteration: string;
  seconds: number;
}

function timed<T>(fn: () => T): [T, number] {
  const start = performance.now();
  const value = fn();
  return [value, (performance.now() - start) / 1000];
}

async function timedAsync<T>(fn: () => Promise<T>): Promise<number> {
  const start = performance.now();
  await fn().catch(() => undefined);
  return (performance.now() - start) / 1000;
}

function writeSystem(system: AssembledSystem): string {
  const { values, colIdx, rowPtr } = system.csr;
  const header = new Uint32Array([system.N, values.length]);
  const file = join(mkdtempSync(join(tmpdir(), 'vandrel-bench-')), 'system.bin');
  writeFileSync(
    file,
    Buffer.concat([header, values, Uint32Array.from(colIdx), Uint32Array.from(rowPtr), system.F].map((a) => Buffer.from(a.buffer, a.byteOffset, a.byteLength))),
  );
  return file;
}

test('GPU CG against CPU CG and LDLᵀ', async () => {
  await loadBuiltModule();
  const rows: Row[] = [];
  for (const { step } of SIZES) {
    const system = wallSystem({ step, bridgeConductivity: 0.13 });
    const { values, colIdx, rowPtr } = system.csr;
    const n = system.N;

    const [, ldlSeconds] = timed(() => solveCholesky(system.cooMap, system.F, n));
    rows.push({ nodes: n, method: 'LDLᵀ (page)', iterations: '-', msPerIteration: '-', seconds: ldlSeconds });

    let cgIterations = 0;
    const [, cgSeconds] = timed(() => solveCG(values, colIdx, rowPtr, system.F, n, 0, TOLERANCE, (i) => (cgIterations = i)));
    rows.push({ nodes: n, method: 'CPU CG (page)', iterations: String(cgIterations), msPerIteration: ((cgSeconds * 1000) / cgIterations).toFixed(3), seconds: cgSeconds });

    const t500 = await timedAsync(() => solveCGWebGPU(values, colIdx, rowPtr, system.F, n, 500, TOLERANCE, () => {}, gpu));
    const t1000 = await timedAsync(() => solveCGWebGPU(values, colIdx, rowPtr, system.F, n, 1000, TOLERANCE, () => {}, gpu));
    let gpuDone = 0;
    const gpuSeconds = await timedAsync(() => solveCGWebGPU(values, colIdx, rowPtr, system.F, n, 0, TOLERANCE, (done) => (gpuDone = done), gpu));
    rows.push({ nodes: n, method: 'GPU CG (page, Dawn/SwiftShader)', iterations: `≤${gpuDone}`, msPerIteration: (((t1000 - t500) * 1000) / 500).toFixed(3), seconds: gpuSeconds });

    if (existsSync(HOST_BENCH)) {
      const answer = JSON.parse(execFileSync(HOST_BENCH, [writeSystem(system), String(TOLERANCE)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
      rows.push({ nodes: n, method: `GPU CG (host, Dawn/SwiftShader)${answer.error ? ` [${answer.error}]` : ''}`, iterations: '-', msPerIteration: answer.msPerIteration.toFixed(3), seconds: answer.seconds });
    } else {
      rows.push({ nodes: n, method: 'GPU CG (host): not built', iterations: '-', msPerIteration: '-', seconds: Number.NaN });
    }
  }
  const lines = ['| nodes | method | iterations | ms/iteration | time to solution (s) | × LDLᵀ |', '|---|---|---|---|---|---|'];
  for (const row of rows) {
    const reference = rows.find((r) => r.nodes === row.nodes && r.method.startsWith('LDLᵀ'))!.seconds;
    lines.push(`| ${row.nodes} | ${row.method} | ${row.iterations} | ${row.msPerIteration} | ${row.seconds.toFixed(3)} | ${(row.seconds / reference).toFixed(1)} |`);
  }
  lines.push('', 'GPU rows run on SwiftShader, a CPU emulation of a Vulkan device: they show the method, not a graphics card.');
  console.log(lines.join('\n'));
});
