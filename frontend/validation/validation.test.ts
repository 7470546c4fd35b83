import { beforeAll, describe, expect, it, vi } from 'vitest';
import { solveCG } from '../fe/cg';
import { assembleSystem } from '../fe/assembly';
import { solveCholesky } from '../fe/cholesky';
import { computePostProcess } from '../fe/postprocess';
import { loadBuiltModule } from '../fe/testing/built-module';
import { fakeMesher } from '../fe/testing/fake-mesher';
import { analyticalCase1, buildCase1, buildCase2 } from './cases';
import { nearestNodeTemperature, runValidationIn, type ValidationEnvironment } from './run';
import { expectCase2Balance } from './testing/case2-balance';

beforeAll(loadBuiltModule);

const cgOf = (system: ReturnType<typeof assembleSystem>) =>
  solveCG(system.csr.values, system.csr.colIdx, system.csr.rowPtr, system.F, system.N, 100000, 1e-10, () => {});
const solvers: [string, (system: ReturnType<typeof assembleSystem>) => Float64Array][] = [
  ['direct', (system) => solveCholesky(system.cooMap, system.F, system.N)],
  ['CG', cgOf],
];

describe.each(solvers)('reference cases with the %s solver (grid mesh)', (_, solve) => {
  it('case A.1 matches the analytical solution', async () => {
    const model = buildCase1();
    const mesh = await fakeMesher().generateMesh(model.regions, 5);
    const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
    const temperatures = solve(system);
    const result = computePostProcess(model.regions, model.bcs, model.materials, mesh, temperatures);
    const reference = analyticalCase1();
    expect(reference.L2D).toBeCloseTo(16 / 23, 15);
    expect(Math.abs(result.total_heat_flow / 20 - 16 / 23) / (16 / 23)).toBeLessThan(1e-9);
    for (const point of reference.points) {
      expect(Math.abs(nearestNodeTemperature(mesh, temperatures, point.x, point.y)! - point.reference)).toBeLessThan(1e-9);
    }
  });

  it('case A.2 passes its nine points and balances its heat flows', async () => {
    const model = buildCase2();
    const mesh = await fakeMesher().generateMesh(model.regions, 5);
    const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
    const temperatures = solve(system);
    for (const point of model.referenceTemperatures) {
      const computed = nearestNodeTemperature(mesh, temperatures, point.x, point.y)!;
      expect(Math.abs(computed - point.reference), point.label).toBeLessThan(point.tolerance);
    }
    expectCase2Balance(model, mesh, temperatures);
  });
});

describe('nearestNodeTemperature', () => {
  // Node 4 is in no triangle: refinement left it, at 0 °C, nearer than any other to (1.9, 0).
  const mesh = {
    nodes: [{ x: 0, y: 0 }, { x: 2, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 0 }, { x: 1.9, y: 0 }, { x: 0, y: 1 }],
    triangles: [{ n0: 0, n1: 1, n2: 5, region_index: 0 }, { n0: 2, n1: 3, n2: 5, region_index: 0 }],
  };
  const temperatures = [10, 20, 30, 40, 0, 50];
  it.each([
    { name: 'exact node', x: 2, y: 0, expected: 20 },
    { name: 'a tie goes to the lowest index', x: 1, y: 0, expected: 30 },
    { name: 'within 1 mm', x: 2, y: 0.9, expected: 20 },
    { name: 'beyond 1 mm', x: 4, y: 0, expected: undefined },
    { name: 'a node in no triangle is passed over', x: 1.9, y: 0, expected: 20 },
  ])('$name', ({ x, y, expected }) => {
    expect(nearestNodeTemperature(mesh, temperatures, x, y)).toBe(expected);
  });
  it('finds nothing in an empty mesh', () => {
    expect(nearestNodeTemperature({ nodes: [], triangles: [] }, [], 0, 0)).toBeUndefined();
  });
});

describe('runValidationIn', () => {
  function environment(gpu: boolean, webgpu?: ValidationEnvironment['loadWebGPUSolver']) {
    const probes: string[] = [];
    const mesher = fakeMesher();
    const env: ValidationEnvironment = {
      ensureTriangleReady: mesher.ensureTriangleReady,
      generateMesh: mesher.generateMesh,
      checkWebGPU: async () => {
        probes.push('probe');
        return { available: gpu };
      },
      loadWebGPUSolver: webgpu ?? (async () => (v, c, r, F, N) => solveCG(v, c, r, F, N, 100000, 1e-10, () => {})),
      loadCGSolver: async () => (v, c, r, F, N) => solveCG(v, c, r, F, N, 100000, 1e-10, () => {}),
    };
    return { env, probes, mesher };
  }

  it.each([
    { solver: 'auto', gpu: true, label: 'WebGPU', probes: 1 },
    { solver: 'auto', gpu: false, label: 'Cholesky', probes: 1 },
    { solver: 'cg-webgpu', gpu: false, label: 'WebGPU', probes: 0 },
    { solver: 'cg', gpu: true, label: 'CG', probes: 0 },
    { solver: 'cholesky', gpu: true, label: 'Cholesky', probes: 0 },
    { solver: 'anything', gpu: true, label: 'Cholesky', probes: 0 },
  ])('runs $solver as $label (GPU available: $gpu)', async ({ solver, gpu, label, probes }) => {
    const { env, probes: seen, mesher } = environment(gpu);
    const report = await runValidationIn(env, solver);
    expect(report.solver).toBe(label);
    expect(seen).toHaveLength(probes);
    expect(report.results.map((r) => r.solverUsed)).toEqual([label, label]);
    expect(report.allPass).toBe(true);
    expect(mesher.calls.map((c) => [c.maxEdge, c.minEdge, c.minAngle, c.maxArea])).toEqual([[5, 0, 20, 0], [5, 0, 20, 0]]);
    const [case1, case2] = report.results;
    expect(case1).toMatchObject({ caseId: 'case1-l2d', unit: 'W/(m·K)', pass: true });
    expect(case1.reference).toBeCloseTo(16 / 23, 15);
    expect(case1.tolerance).toBeCloseTo(0.005 * (16 / 23), 15);
    expect(Math.abs(case1.deviation)).toBeLessThan(1e-6);
    expect(case1.temperaturePoints.map((p) => p.label)).toEqual(['T_si (y=0)', 'T_mid (y=100)', 'T_se (y=200)']);
    expect(case2).toMatchObject({ caseId: 'case2-temps', computed: 9, reference: 9, deviation: 0, unit: '°C (points passing)' });
    expect(case2.meshNodeCount).toBeGreaterThan(0);
    expect(Number.isNaN(Date.parse(report.timestamp))).toBe(false);
  });

  it('counts failing points of case A.2 into its deviation', async () => {
    // A field of 16.35 °C everywhere passes only F (16.4) and G (16.3).
    const flat = async () => (_v: Float64Array, _c: Int32Array, _r: Int32Array, _F: Float64Array, N: number) => new Float64Array(N).fill(16.35);
    const { env } = environment(true, flat);
    const report = await runValidationIn(env, 'cg-webgpu');
    const case2 = report.results[1];
    expect(case2.computed).toBe(2);
    expect(case2.pass).toBe(false);
    expect(case2.deviation).toBeCloseTo((7 / 9) * 100, 12);
    expect(case2.temperaturePoints.filter((p) => p.pass).map((p) => p.label)).toEqual(['F', 'G']);
    expect(report.allPass).toBe(false);
  });

  it('times the solve step alone, not the loading of the solver module', async () => {
    let clock = 0;
    const now = vi.spyOn(performance, 'now').mockImplementation(() => clock);
    try {
      const { env } = environment(true);
      env.loadCGSolver = async () => {
        clock += 1000;
        return (v, c, r, F, N) => {
          clock += 5;
          return solveCG(v, c, r, F, N, 100000, 1e-10, () => {});
        };
      };
      const report = await runValidationIn(env, 'cg');
      expect(report.results.map((r) => r.solveTimeMs)).toEqual([5, 5]);
    } finally {
      now.mockRestore();
    }
  });

  it('rejects as a whole on the first failure', async () => {
    const { env } = environment(true, async () => {
      throw new Error('WebGPU not supported');
    });
    await expect(runValidationIn(env, 'cg-webgpu')).rejects.toThrow('WebGPU not supported');
  });
});
