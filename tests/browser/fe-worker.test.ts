// One calculation through the real module worker with the real mesher: the
// worker is bundled from its source as the page build does, and served under
// /fe-test/ beside the built page (whose /assets/ hold the mesher module).
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { build } from 'vite';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { MODULE_LOCK } from '../../frontend/mesh/module-turn';
import { startBrowser, type BrowserSession } from './harness';

const ROOT = resolve(import.meta.dirname, '../..');
const OUT = join(ROOT, 'build/fe-browser');

let session: BrowserSession;
beforeAll(async () => {
  await build({
    configFile: false,
    root: ROOT,
    logLevel: 'warn',
    build: {
      outDir: OUT,
      emptyOutDir: true,
      target: 'es2022',
      lib: { entry: join(ROOT, 'frontend/fe/solver-worker.ts'), formats: ['es'], fileName: () => 'solver-worker.js' },
    },
  });
  session = await startBrowser();
});
afterAll(async () => session?.close());

/** The built page, with the bundled worker under /fe-test/. */
async function workerPage() {
  const page = await session.browser.newPage();
  await page.route('**/fe-test/**', async (route) => {
    const name = new URL(route.request().url()).pathname.replace('/fe-test/', '');
    route.fulfill({ contentType: 'text/javascript', body: await readFile(join(OUT, name)) });
  });
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(session.baseUrl + '/');
  return page;
}

test('a solve request runs in the module worker and answers its own id', async () => {
  const page = await workerPage();

  const replies = await page.evaluate(
    () =>
      new Promise<{ id: number; type: string; message?: string; [key: string]: unknown }[]>((resolveAll, reject) => {
        const worker = new Worker('/fe-test/solver-worker.js', { type: 'module' });
        const seen: { id: number; type: string }[] = [];
        const slab = [
          { x: 0, y: 0 },
          { x: 400, y: 0 },
          { x: 400, y: 200 },
          { x: 0, y: 200 },
        ];
        worker.onerror = (event) => reject(new Error(event.message || 'worker failed'));
        worker.onmessage = (event) => {
          seen.push(event.data);
          if (event.data.id === 2 && ['solve-result', 'error'].includes(event.data.type)) resolveAll(seen as never);
        };
        worker.postMessage({ id: 1, type: 'unknown-request' });
        worker.postMessage({
          id: 2,
          type: 'solve',
          regions: [{ id: 'r1', materialId: 'm', vertices: slab }],
          bcs: [
            { id: 'in', type: 'convective', temperature: 20, filmCoefficient: 4, tag: 'interior', edges: [{ regionId: 'r1', edgeIndex: 0 }] },
            { id: 'out', type: 'convective', temperature: 0, filmCoefficient: 8, tag: 'exterior', edges: [{ regionId: 'r1', edgeIndex: 2 }] },
          ],
          materials: [{ id: 'm', conductivity: 1 }],
          meshSettings: { refinementLevel: 1, minAngle: 20, maxArea: 0 },
          solverSettings: { maxIterations: 5000, convergenceTolerance: 1e-10, solver: 'cholesky' },
        });
        setTimeout(() => reject(new Error(`no final reply; got ${JSON.stringify(seen.map((r) => r.type))}`)), 60_000);
      }),
  );

  expect(replies.every((reply) => reply.id === 2)).toBe(true);
  const final = replies[replies.length - 1];
  expect(final.type, String(final.message)).toBe('solve-result');
  expect(replies.slice(0, -1).map((reply) => reply.message)).toEqual([
    'Generating mesh...',
    expect.stringMatching(/^Mesh: \d+ nodes, \d+ elements$/),
    'Assembling stiffness matrix...',
    'Applying boundary conditions...',
    'Solving (Cholesky direct)...',
    'Computing heat fluxes...',
  ]);
  // Case A.1 of EN ISO 10211: 20 K across Rsi 0.25, slab 0.2 and Rse 0.125 over 0.4 m.
  expect(final.total_heat_flow as number).toBeCloseTo((20 / 0.575) * 0.4, 6);
  expect((final.mesh as { nodes: unknown[] }).nodes.length).toBeGreaterThan(4);
  await page.close();
});

test('a request waits while the page has its turn with the module, and runs once the page is done', async () => {
  const page = await workerPage();
  await page.evaluate((lockName) => {
    const worker = new Worker('/fe-test/solver-worker.js', { type: 'module' });
    const state = { finals: [] as string[], holding: false, release: () => {} };
    (window as unknown as { turnTest: typeof state }).turnTest = state;
    worker.onmessage = (event) => {
      if (['mesh-result', 'error'].includes(event.data.type)) state.finals.push(`${event.data.id}:${event.data.type}`);
    };
    const mesh = (id: number) =>
      worker.postMessage({
        id,
        type: 'mesh',
        regions: [{ id: 'r1', materialId: 'm', vertices: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 50 }, { x: 0, y: 50 }] }],
        maxEdgeLength: 10,
        minEdgeLength: 0,
        minAngle: 20,
        maxArea: 0,
      });
    mesh(1);
    // Once the first mesh is back the page takes the module's turn, as the
    // solver validation does, and the second request has to wait for it.
    const poll = setInterval(() => {
      if (state.finals.length === 0) return;
      clearInterval(poll);
      void navigator.locks.request(lockName, () => {
        state.holding = true;
        mesh(2);
        return new Promise<void>((release) => (state.release = release));
      });
    }, 10);
  }, MODULE_LOCK);
  type TurnTest = { finals: string[]; holding: boolean; release: () => void };
  const finals = () => page.evaluate(() => (window as unknown as { turnTest: TurnTest }).turnTest.finals);
  // The sign that the worker has the request: its turn is asked for while the page holds it.
  const waiting = () =>
    page.evaluate(async () => ({
      holding: (window as unknown as { turnTest: TurnTest }).turnTest.holding,
      pending: (await navigator.locks.query()).pending?.map((lock) => lock.name),
    }));
  await expect.poll(waiting).toEqual({ holding: true, pending: [MODULE_LOCK] });
  expect(await finals()).toEqual(['1:mesh-result']);
  await page.evaluate(() => (window as unknown as { turnTest: TurnTest }).turnTest.release());
  await expect.poll(finals).toEqual(['1:mesh-result', '2:mesh-result']);
  await page.close();
});
