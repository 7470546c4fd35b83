// The page's WebGPU solver in headless chromium (SwiftShader behind
// --enable-unsafe-webgpu), on a system assembled by the finite-element chain.
import { resolve } from 'node:path';
import { beforeAll, expect, test } from 'vitest';
import { build, type Rollup } from 'vite';
import { solveCholesky } from '../../frontend/fe/cholesky';
import { loadBuiltModule } from '../../frontend/fe/testing/built-module';
import { wallSystem } from '../../frontend/gpu/testing/wall-system';
import { startBrowser, type BrowserSession } from './harness';

const ROOT = resolve(import.meta.dirname, '../..');

/** The GPU module bundled on its own, so the test does not depend on what the page imports. */
async function bundleGpuModule(): Promise<string> {
  const output = (await build({
    configFile: false,
    logLevel: 'silent',
    root: ROOT,
    build: {
      write: false,
      lib: { entry: resolve(import.meta.dirname, 'gpu-entry.ts'), formats: ['es'], fileName: 'gpu' },
      minify: false,
    },
  })) as Rollup.RollupOutput[];
  return output[0].output.find((chunk) => chunk.type === 'chunk')!.code;
}

// Chromium's GPU process runs WebGPU on SwiftShader here. Starved of CPU (two cores, both busy),
// it now and then aborts on a 2 MiB allocation in one of SwiftShader's worker threads: seen in
// about one run in three of this test, not on an idle machine, nor with the same kernels on Dawn
// for Node. Every pending WebGPU call of the page then rejects with "Instance dropped". The
// emulated GPU failed there, not the solver, so the solve is tried again, each time in a browser
// of its own: Chromium stops offering WebGPU after repeated GPU process crashes.
const GPU_PROCESS_LOST = /Instance dropped/;
const TRIES = 4;

let bundle: string;
beforeAll(async () => {
  [bundle] = await Promise.all([bundleGpuModule(), loadBuiltModule()]);
});

interface Answer {
  probe: { available: boolean; adapterName?: string };
  batches: number[];
  x: number[];
}

async function solveInChromium(system: ReturnType<typeof wallSystem>): Promise<Answer> {
  const session: BrowserSession = await startBrowser(['--enable-unsafe-webgpu']);
  try {
    const page = await session.newPage('/');
    await page.addScriptTag({ content: bundle, type: 'module' });
    await page.waitForFunction(() => 'vandrelGpu' in window);
    return await page.evaluate(
      async ({ values, colIdx, rowPtr, rhs, n }) => {
        const gpu = (window as unknown as { vandrelGpu: typeof import('./gpu-entry') }).vandrelGpu;
        const probe = await gpu.checkWebGPU();
        const batches: number[] = [];
        const x = await gpu.solveCGWebGPU(values, colIdx, rowPtr, rhs, n, 0, 1e-10, (done: number) => batches.push(done));
        return { probe, batches, x: Array.from(x) };
      },
      { values: Array.from(system.csr.values), colIdx: Array.from(system.csr.colIdx), rowPtr: Array.from(system.csr.rowPtr), rhs: Array.from(system.F), n: system.N },
    );
  } finally {
    await session.close();
  }
}

test('solveCGWebGPU in chromium matches the direct solution of an assembled wall', { timeout: 400_000 }, async () => {
  const system = wallSystem({ step: 2.5, bridgeConductivity: 0.13 });
  const direct = solveCholesky(system.cooMap, system.F, system.N);
  let answer: Answer | null = null;
  for (let attempt = 1; !answer; attempt++) {
    try {
      answer = await solveInChromium(system);
    } catch (error) {
      if (attempt === TRIES || !GPU_PROCESS_LOST.test(String(error))) throw error;
      console.warn(`try ${attempt}: Chromium's GPU process was lost (${String(error).split('\n')[0]}); trying again`);
    }
  }
  expect(answer.probe.available).toBe(true);
  expect(answer.probe.adapterName).toContain('swiftshader');
  expect(answer.batches[0]).toBe(500);
  expect(answer.x).toHaveLength(system.N);
  let worst = 0;
  answer.x.forEach((value, i) => (worst = Math.max(worst, Math.abs(value - direct[i]))));
  expect(worst).toBeLessThan(1e-5);
});
