// The page's WebGPU solver in headless chromium (SwiftShader behind
// --enable-unsafe-webgpu), on a system assembled by the finite-element chain.
import { resolve } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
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

let session: BrowserSession;
let bundle: string;
beforeAll(async () => {
  [session, bundle] = await Promise.all([startBrowser(['--enable-unsafe-webgpu']), bundleGpuModule(), loadBuiltModule()]);
});
afterAll(async () => session?.close());

test('solveCGWebGPU in chromium matches the direct solution of an assembled wall', async () => {
  const system = wallSystem({ step: 2.5, bridgeConductivity: 0.13 });
  const direct = solveCholesky(system.cooMap, system.F, system.N);
  const page = await session.newPage('/');
  await page.addScriptTag({ content: bundle, type: 'module' });
  await page.waitForFunction(() => 'vandrelGpu' in window);
  const answer = await page.evaluate(
    async ({ values, colIdx, rowPtr, rhs, n }) => {
      const gpu = (window as unknown as { vandrelGpu: typeof import('./gpu-entry') }).vandrelGpu;
      const probe = await gpu.checkWebGPU();
      const batches: number[] = [];
      const x = await gpu.solveCGWebGPU(values, colIdx, rowPtr, rhs, n, 0, 1e-10, (done: number) => batches.push(done));
      return { probe, batches, x: Array.from(x) };
    },
    { values: Array.from(system.csr.values), colIdx: Array.from(system.csr.colIdx), rowPtr: Array.from(system.csr.rowPtr), rhs: Array.from(system.F), n: system.N },
  );
  expect(answer.probe.available).toBe(true);
  expect(answer.probe.adapterName).toContain('swiftshader');
  expect(answer.batches[0]).toBe(500);
  expect(answer.x).toHaveLength(system.N);
  let worst = 0;
  answer.x.forEach((value, i) => (worst = Math.max(worst, Math.abs(value - direct[i]))));
  expect(worst).toBeLessThan(1e-5);
  await page.close();
});
