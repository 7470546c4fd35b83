// One calculation as a value: everything it sends is captured from the
// project when it starts, so a setting changed while the worker or the GPU
// is busy (a mesh thumb, a component) cannot reach the later steps. The two
// roads (all in the worker; GPU solve between worker assembly and worker
// post-processing) end with the results or with the status text of the failure.

import type { SolverWorkerClient } from '../../fe/worker-client';
import type { MeshAndAssembleRequestBody, PostprocessRequestBody, SolveRequestBody } from '../../fe/messages';
import type { SolverModel, SparseSystem } from '../../fe/types';
import type { MeshSettings, Project, PostProcessResult, PsiComponent, Results, SolverChoice, SolverSettings } from '../../model/types';
import { readTypedInteger, readTypedNumber } from '../../ui/typed-number';
import { computePsiValue } from '../calc/psi';
import { collectSolverModel } from './solver-model';
import { translateSolverError } from './solver-errors';
import { NATIVE_GPU_SOLVING } from './solver-options';
import { pageText, type Translate } from './translate';

/** The host's GPU solver reads the iteration limit as a 32-bit unsigned number. */
export const HOST_MAX_ITERATIONS = 4_294_967_295;

/** A typed iteration limit: a whole number 1..4 294 967 295, else none (the stored value stays). */
export function parseMaxIterations(text: string): number | null {
  const value = readTypedInteger(text);
  return value >= 1 && value <= HOST_MAX_ITERATIONS ? value : null;
}

/** A typed tolerance: a finite number above 0, else none. */
export function parseConvergenceTolerance(text: string): number | null {
  const value = readTypedNumber(text);
  return Number.isFinite(value) && value > 0 ? value : null;
}

/** A stored limit as the host can take it (a file may hold any positive number). */
export function hostIterationLimit(maxIterations: number): number {
  if (!(maxIterations >= 1)) return 0; // the solver's own default, 2n + 1000
  return Math.min(Math.floor(maxIterations), HOST_MAX_ITERATIONS);
}

export interface CalcRun {
  readonly model: SolverModel;
  readonly meshSettings: Readonly<MeshSettings>;
  readonly solverSettings: Readonly<SolverSettings>;
  readonly psiComponents: readonly PsiComponent[];
}

function deepFreeze<T>(value: T): T {
  if (value && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const item of Object.values(value)) deepFreeze(item);
  }
  return value;
}

export function startCalcRun(project: Project): CalcRun {
  return deepFreeze({
    model: collectSolverModel(project),
    meshSettings: { ...project.meshSettings },
    solverSettings: { ...project.solverSettings },
    psiComponents: project.psiComponents.map((c) => ({ ...c })),
  });
}

// Requests are built from fresh copies: the worker port may transfer or keep them.
const copy = <T>(value: T): T => structuredClone(value);

export function solveRequest(run: CalcRun, solverOverride?: SolverChoice): SolveRequestBody {
  return {
    type: 'solve',
    ...copy(run.model),
    meshSettings: { ...run.meshSettings },
    solverSettings: solverOverride ? { ...run.solverSettings, solver: solverOverride } : { ...run.solverSettings },
  };
}

export function meshAndAssembleRequest(run: CalcRun): MeshAndAssembleRequestBody {
  return { type: 'mesh-and-assemble', ...copy(run.model), meshSettings: { ...run.meshSettings } };
}

export function postprocessRequest(run: CalcRun, temperatures: ArrayLike<number>): PostprocessRequestBody {
  return { type: 'postprocess', temperatures: Array.from(temperatures), ...copy(run.model), meshSettings: { ...run.meshSettings } };
}

/** The results record of a solve: the worker's figures, with ψ as the caller reckons it for its own components. */
export function resultsRecord(result: PostProcessResult, psiValue: number | null): Results {
  return {
    temperatures: result.temperatures,
    heat_fluxes: result.heat_fluxes,
    u_factor: result.u_factor,
    min_temp: result.min_temp,
    max_temp: result.max_temp,
    total_heat_flow: result.total_heat_flow,
    mesh: result.mesh,
    frsi: result.frsi ?? null,
    frsi_point: result.frsi_point ?? null,
    min_interior_surface_temp: result.min_interior_surface_temp ?? null,
    psi_value: psiValue,
  };
}

export type RunOutcome = { ok: true; results: Results } | { ok: false; status: string };

export interface RoadContext {
  client: Pick<SolverWorkerClient, 'request'>;
  /** Writes the status line. */
  status(text: string): void;
  translate?: Translate;
}

function progressWriter(context: RoadContext) {
  return (reply: { type: string; message?: string }) => {
    if (reply.type === 'solve-progress') context.status(`⏳ ${reply.message}`);
  };
}

/** The whole run in the worker; `solverOverride` replaces the run's solver choice. */
export async function runWorkerRoad(run: CalcRun, context: RoadContext, solverOverride?: SolverChoice): Promise<RunOutcome> {
  const reply = await context.client.request(solveRequest(run, solverOverride), progressWriter(context));
  return finalOutcome(run, reply, context.translate);
}

function finalOutcome(
  run: CalcRun,
  reply: { type: 'solve-result' } & PostProcessResult | { type: 'error'; message: string; errorType: string },
  translate: Translate = pageText,
): RunOutcome {
  if (reply.type === 'error') return { ok: false, status: `⚠ ${translateSolverError(reply.message, reply.errorType, translate)}` };
  return { ok: true, results: resultsRecord(reply, computePsiValue(reply.total_heat_flow, run.model.bcs, run.psiComponents)) };
}

export type GpuSolve = (
  system: SparseSystem,
  maxIterations: number,
  tolerance: number,
  onProgress: (done: number, limit: number) => void,
) => Promise<Float64Array>;

export interface GpuSolver {
  /** The host's GPU rather than the page's WebGPU. */
  native: boolean;
  solve: GpuSolve;
}

/** The GPU solver the probe found: the host's, with its iteration limit capped, or the page's WebGPU. */
export function pageGpuSolver(native: boolean): GpuSolver {
  return {
    native,
    solve: async (s, maxIterations, tolerance, onProgress) => {
      const gpu = await import('../../gpu');
      return native
        ? gpu.solveCGNative(s.values, s.colIdx, s.rowPtr, s.F, s.N, hostIterationLimit(maxIterations), tolerance)
        : gpu.solveCGWebGPU(s.values, s.colIdx, s.rowPtr, s.F, s.N, maxIterations, tolerance, onProgress);
    },
  };
}

/** The failure's own text: a host command rejects with a bare string. */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

/** Arrays as they came when already typed, else converted. */
export function typedSystem(reply: { values: ArrayLike<number>; colIdx: ArrayLike<number>; rowPtr: ArrayLike<number>; F: ArrayLike<number>; N: number }): SparseSystem {
  return {
    values: reply.values instanceof Float64Array ? reply.values : Float64Array.from(reply.values),
    colIdx: reply.colIdx instanceof Int32Array ? reply.colIdx : Int32Array.from(reply.colIdx),
    rowPtr: reply.rowPtr instanceof Int32Array ? reply.rowPtr : Int32Array.from(reply.rowPtr),
    F: reply.F instanceof Float64Array ? reply.F : Float64Array.from(reply.F),
    N: reply.N,
  };
}

/** Assembly in the worker, the solve on the GPU, post-processing in the worker; a GPU failure falls back to CPU CG. */
export async function runGpuRoad(run: CalcRun, context: RoadContext, gpu: GpuSolver): Promise<RunOutcome> {
  const assembled = await context.client.request(meshAndAssembleRequest(run), progressWriter(context));
  if (assembled.type === 'error') {
    console.warn('WebGPU assembly failed, falling back to CPU CG:', assembled.message);
    context.status('⚠ Assembly failed, falling back to CPU...');
    return runWorkerRoad(run, context, 'cg');
  }

  let temperatures: Float64Array;
  try {
    context.status(gpu.native ? `⏳ Solving (${NATIVE_GPU_SOLVING})...` : '⏳ Solving (CG WebGPU)...');
    const { maxIterations, convergenceTolerance } = run.solverSettings;
    temperatures = await gpu.solve(typedSystem(assembled), maxIterations, convergenceTolerance, (done, limit) => {
      context.status(`⏳ Solving (WebGPU)... iteration ${done}/${limit}`);
    });
  } catch (failure) {
    const text = failureText(failure);
    console.warn('WebGPU solver failed, falling back to CPU CG:', text);
    context.status(`⚠ WebGPU failed (${text}), falling back to CPU...`);
    return runWorkerRoad(run, context, 'cg');
  }

  context.status('⏳ Computing heat fluxes...');
  const reply = await context.client.request(postprocessRequest(run, temperatures));
  return finalOutcome(run, reply, context.translate);
}

/** The road the run's own solver choice takes. */
export function runCalculation(run: CalcRun, context: RoadContext, gpu: GpuSolver): Promise<RunOutcome> {
  return run.solverSettings.solver === 'cg-webgpu' ? runGpuRoad(run, context, gpu) : runWorkerRoad(run, context);
}
