import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PostprocessRequestBody, SolveRequestBody, WorkerReplyBody, WorkerRequestBody } from '../../fe/messages';
import type { HostBridge } from '../../model/host-bridge';
import type { PostProcessResult, Project } from '../../model/types';
import {
  HOST_MAX_ITERATIONS,
  hostIterationLimit,
  pageGpuSolver,
  parseConvergenceTolerance,
  parseMaxIterations,
  runCalculation,
  startCalcRun,
  type GpuSolver,
} from './calc-run';
import { FakeClient } from '../testing/fake-client';
import { convective, slabProject } from '../testing/solved-slab';

const post: PostProcessResult = {
  temperatures: [20, 0], heat_fluxes: [], u_factor: 1, min_temp: 0, max_temp: 20, total_heat_flow: 30,
  mesh: { nodes: [], triangles: [] }, frsi: 0.8, frsi_point: null, min_interior_surface_temp: null,
};
const assembled: WorkerReplyBody = {
  type: 'assembled', values: new Float64Array([1]), colIdx: new Int32Array([0]), rowPtr: new Int32Array([0, 1]),
  F: new Float64Array([2]), N: 1, nodes: [], triangles: [],
};

function project(solver: Project['solverSettings']['solver']): Project {
  const base = slabProject(convective(20, 8), convective(0, 25));
  return {
    ...base,
    meshSettings: { ...base.meshSettings, maxEdgeLength: 5, minEdgeLength: 0.5 },
    solverSettings: { ...base.solverSettings, solver },
    psiComponents: [{ id: 'psi-1', name: 'Wall', uValue: 0.5, length: 1000 }],
  };
}

/** Answers each request type as given; a solve always succeeds. */
function client(answers: Partial<Record<WorkerRequestBody['type'], WorkerReplyBody[]>> = {}) {
  return new FakeClient((request) =>
    answers[request.type] ?? (request.type === 'mesh-and-assemble' ? [assembled] : [{ type: 'solve-progress', message: 'Solving...' }, { type: 'solve-result', ...post }]),
  );
}

const gpuAnswering = (answer: () => Promise<Float64Array>, native = false): GpuSolver => ({ native, solve: vi.fn(answer) });

function context(fake: FakeClient) {
  const statuses: string[] = [];
  return { statuses, ctx: { client: fake, status: (t: string) => statuses.push(t) } };
}

describe('a calculation run', () => {
  afterEach(() => vi.restoreAllMocks());

  it('runs in the worker with the run settings and gives ψ against its own components', async () => {
    const fake = client();
    const { statuses, ctx } = context(fake);
    const outcome = await runCalculation(startCalcRun(project('cholesky')), ctx, gpuAnswering(async () => new Float64Array()));
    expect(fake.requests.map((r) => r.type)).toEqual(['solve']);
    const solve = fake.requests[0] as SolveRequestBody;
    expect(solve.regions.map((r) => r.id)).toEqual(['slab']);
    expect(solve.solverSettings.solver).toBe('cholesky');
    expect(statuses).toEqual(['⏳ Solving...']);
    expect(outcome).toEqual({ ok: true, results: { ...post, psi_value: 30 / 20 - 0.5 } });
  });

  it('sends the post-processing the mesh settings the run started with', async () => {
    const fake = client();
    const { ctx } = context(fake);
    let current = project('cg-webgpu');
    const run = startCalcRun(current);
    // A thumb moved while the GPU solves gives the editor a new project; the run keeps its own.
    const gpu = gpuAnswering(async () => {
      current = { ...current, meshSettings: { ...current.meshSettings, maxEdgeLength: 50 } };
      return new Float64Array([7]);
    });
    const outcome = await runCalculation(run, ctx, gpu);
    expect(outcome.ok).toBe(true);
    const [assemble, postprocess] = fake.requests as [WorkerRequestBody, PostprocessRequestBody];
    expect(fake.requests.map((r) => r.type)).toEqual(['mesh-and-assemble', 'postprocess']);
    expect(postprocess.meshSettings).toEqual((assemble as PostprocessRequestBody).meshSettings);
    expect(postprocess.meshSettings.maxEdgeLength).toBe(5);
    expect(postprocess.temperatures).toEqual([7]);
    expect(Object.isFrozen(run.meshSettings) && Object.isFrozen(run.model.regions[0].vertices[0])).toBe(true);
  });

  it.each([
    ['an Error', () => Promise.reject(new Error('No WebGPU adapter available')), 'No WebGPU adapter available'],
    ['a bare host string', () => Promise.reject('GPU solver diverged'), 'GPU solver diverged'],
  ])('falls back to CPU CG when the GPU rejects with %s', async (_name, answer, text) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fake = client();
    const { statuses, ctx } = context(fake);
    const outcome = await runCalculation(startCalcRun(project('cg-webgpu')), ctx, gpuAnswering(answer));
    expect(statuses).toEqual(['⏳ Solving (CG WebGPU)...', `⚠ WebGPU failed (${text}), falling back to CPU...`, '⏳ Solving...']);
    expect(console.warn).toHaveBeenCalledWith('WebGPU solver failed, falling back to CPU CG:', text);
    expect((fake.requests[1] as SolveRequestBody).solverSettings.solver).toBe('cg');
    expect(outcome.ok).toBe(true);
  });

  it('falls back to CPU CG when the worker cannot assemble', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fake = client({ 'mesh-and-assemble': [{ type: 'error', message: 'no triangles', errorType: 'unknown' }] });
    const { statuses, ctx } = context(fake);
    const gpu = gpuAnswering(async () => new Float64Array());
    await runCalculation(startCalcRun(project('cg-webgpu')), ctx, gpu);
    expect(gpu.solve).not.toHaveBeenCalled();
    expect(statuses[0]).toBe('⚠ Assembly failed, falling back to CPU...');
    expect(fake.requests.map((r) => r.type)).toEqual(['mesh-and-assemble', 'solve']);
  });

  it.each([
    ['a worker run', 'cg', 'solve'],
    ['the post-processing of a GPU run', 'cg-webgpu', 'postprocess'],
  ] as const)('ends %s on its error with the translated text and no fall-back', async (_name, solver, failing) => {
    const fake = client({ [failing]: [{ type: 'error', message: 'Matrix is singular', errorType: 'SingularMatrixError' }] });
    const { ctx } = context(fake);
    const outcome = await runCalculation(startCalcRun(project(solver)), ctx, gpuAnswering(async () => new Float64Array([1])));
    expect(outcome).toEqual({ ok: false, status: expect.stringMatching(/^⚠ Singular system\. Check that all regions/) });
    expect(fake.requests.filter((r) => r.type === 'solve')).toHaveLength(solver === 'cg' ? 1 : 0);
  });

  it('names the host GPU while it solves', async () => {
    const { statuses, ctx } = context(client());
    await runCalculation(startCalcRun(project('cg-webgpu')), ctx, gpuAnswering(async () => new Float64Array([1]), true));
    expect(statuses[0]).toBe('⏳ Solving (CG native GPU)...');
  });
});

describe('iteration limit', () => {
  const scope = globalThis as { __VANDREL_HOST__?: HostBridge };
  afterEach(() => delete scope.__VANDREL_HOST__);

  it.each([
    ['1', 1], ['99', 99], ['10000', 10000], ['4294967295', HOST_MAX_ITERATIONS], ['4294967296', null],
    ['0', null], ['-5', null], ['abc', null], ['2500.7', 2500], ['2500,7', 2500], ['1,000', 1000], ['12abc', null],
  ])('typed %j gives %s', (text, limit) => expect(parseMaxIterations(text)).toBe(limit));

  it.each([[10000, 10000], [5e9, HOST_MAX_ITERATIONS], [1e300, HOST_MAX_ITERATIONS], [1000.5, 1000], [0, 0], [Number.NaN, 0]])(
    'a stored %s reaches the host as %s',
    (stored, sent) => expect(hostIterationLimit(stored)).toBe(sent),
  );

  it('caps what the host GPU solver receives', async () => {
    const invoke = vi.fn(async (_command: string, _args?: object) => [3]);
    scope.__VANDREL_HOST__ = { invoke };
    const system = { values: new Float64Array([1]), colIdx: new Int32Array([0]), rowPtr: new Int32Array([0, 1]), F: new Float64Array([3]), N: 1 };
    await expect(pageGpuSolver(true).solve(system, 5e9, 1e-10, () => {})).resolves.toEqual(new Float64Array([3]));
    expect(invoke.mock.calls[0][0]).toBe('solve_gpu');
    expect(invoke.mock.calls[0][1]).toMatchObject({ maxIter: HOST_MAX_ITERATIONS, n: 1, tolerance: 1e-10 });
  });

  it.each([['1e-10', 1e-10], ['0.001', 0.001], ['1,5e-8', 1.5e-8], ['0', null], ['-1', null], ['x', null], ['Infinity', null]])(
    'typed tolerance %j gives %s',
    (text, tolerance) => expect(parseConvergenceTolerance(text)).toBe(tolerance),
  );
});
