// The reference cases through the real mesher module (the WebAssembly build in
// frontend/public/assets/, loaded in Node).
import { beforeAll, describe, expect, it } from 'vitest';
import { assembleSystem } from '../fe/assembly';
import { solveCG } from '../fe/cg';
import { solveCholesky } from '../fe/cholesky';
import { ensureTriangleReady, generateMesh } from '../mesh/generate';
import { useMesherSource } from '../mesh/loader';
import { builtMesherSource } from '../mesh/test-support';
import { buildCase2 } from './cases';
import { runValidationIn, type ValidationEnvironment } from './run';
import { expectCase2Balance } from './testing/case2-balance';

const env: ValidationEnvironment = {
  ensureTriangleReady,
  generateMesh,
  checkWebGPU: async () => ({ available: false }),
  loadWebGPUSolver: () => Promise.reject(new Error('no WebGPU in Node')),
  loadCGSolver: async () => solveCG,
};

beforeAll(() => useMesherSource(builtMesherSource()));

describe.each([['cholesky'], ['cg']])('validation run with %s on the real mesher', (solver) => {
  it('passes both cases', async () => {
    const report = await runValidationIn(env, solver);
    const [case1, case2] = report.results;
    expect(Math.abs(case1.computed - 16 / 23) / (16 / 23)).toBeLessThan(1e-9);
    // The slab's profile is linear, so any node near a point is close to its reference.
    for (const point of case1.temperaturePoints) {
      if (point.computed !== undefined) expect(Math.abs(point.computed - point.reference), point.label).toBeLessThan(0.1);
    }
    for (const point of case2.temperaturePoints) {
      expect(Math.abs(point.computed! - point.reference), point.label).toBeLessThan(0.1);
    }
    expect(report.allPass).toBe(true);
  });
});

it('balances the heat flows of case A.2 at about 9.5 W/m', async () => {
  const model = buildCase2();
  const mesh = await generateMesh(model.regions, 5, 0, 20, 0);
  const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
  const temperatures = solveCholesky(system.cooMap, system.F, system.N);
  expectCase2Balance(model, mesh, temperatures);
});
