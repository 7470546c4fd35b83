// The validation run: both reference cases meshed, assembled, solved and
// compared on the calling thread, with a solver chosen once for the run.

import { nodesInUse } from '../mesh/nodes-in-use';
import type { TriangulateResult } from '../model/types';
import { assembleSystem } from '../fe/assembly';
import { solveCholesky } from '../fe/cholesky';
import { computePostProcess } from '../fe/postprocess';
import type { AssembledSystem, SolvableMesh, SolverRegion } from '../fe/types';
import { analyticalCase1, buildCase1, buildCase2 } from './cases';

export type SolverLabel = 'WebGPU' | 'CG' | 'Cholesky';

export interface ValidationPoint {
  label: string;
  x: number;
  y: number;
  reference: number;
  /** Absent when no mesh node lies within 1 mm. */
  computed?: number;
  tolerance: number;
  pass: boolean;
}

export interface ValidationCaseResult {
  caseId: 'case1-l2d' | 'case2-temps';
  caseName: string;
  computed: number;
  reference: number;
  tolerance: number;
  pass: boolean;
  /** Per cent. */
  deviation: number;
  unit: string;
  temperaturePoints: ValidationPoint[];
  solverUsed: SolverLabel;
  meshNodeCount: number;
  meshElementCount: number;
  solveTimeMs: number;
}

export interface ValidationReport {
  results: [ValidationCaseResult, ValidationCaseResult];
  allPass: boolean;
  timestamp: string;
  solver: SolverLabel;
}

type CgSolver = (
  values: Float64Array,
  colIdx: Int32Array,
  rowPtr: Int32Array,
  F: Float64Array,
  N: number,
  maxIterations: number,
  tolerance: number,
  onProgress: (...args: number[]) => void,
) => Float64Array | Promise<Float64Array>;

/** What the run needs from the mesher driver and the GPU module. */
export interface ValidationEnvironment {
  ensureTriangleReady(): Promise<void>;
  generateMesh(regions: readonly SolverRegion[], maxEdgeLength: number, minEdgeLength?: number, minAngle?: number, maxArea?: number): Promise<SolvableMesh>;
  checkWebGPU(): Promise<{ available: boolean }>;
  loadWebGPUSolver(): Promise<CgSolver>;
  loadCGSolver(): Promise<CgSolver>;
}

const NEAREST_NODE_LIMIT = 1; // mm

/**
 * Temperature of the node nearest (x, y) among those some triangle uses, the
 * lowest index winning a tie; none beyond 1 mm.
 */
export function nearestNodeTemperature(
  mesh: Pick<TriangulateResult, 'nodes' | 'triangles'>,
  temperatures: ArrayLike<number>,
  x: number,
  y: number,
): number | undefined {
  const used = nodesInUse(mesh);
  let best = -1;
  let bestDistance = Infinity;
  mesh.nodes.forEach((node, index) => {
    const distance = (node.x - x) ** 2 + (node.y - y) ** 2;
    if (used[index] && distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  });
  if (best < 0 || bestDistance > NEAREST_NODE_LIMIT ** 2) return undefined;
  return temperatures[best];
}

async function chooseSolver(env: ValidationEnvironment, solver: string): Promise<SolverLabel> {
  if (solver === 'auto') return (await env.checkWebGPU()).available ? 'WebGPU' : 'Cholesky';
  if (solver === 'cg-webgpu') return 'WebGPU';
  if (solver === 'cg') return 'CG';
  return 'Cholesky';
}

type SystemSolver = (system: AssembledSystem) => Float64Array | Promise<Float64Array>;

/** The solve step of a label, its module loaded beforehand so that loading is not timed as solving. */
async function solverFor(env: ValidationEnvironment, label: SolverLabel): Promise<SystemSolver> {
  if (label === 'Cholesky') return (system) => solveCholesky(system.cooMap, system.F, system.N);
  const solve = label === 'WebGPU' ? await env.loadWebGPUSolver() : await env.loadCGSolver();
  return (system) => {
    const { values, colIdx, rowPtr } = system.csr;
    return solve(values, colIdx, rowPtr, system.F, system.N, 10000, 1e-10, () => {});
  };
}

/** Meshes at 5 mm with a 20° angle limit, assembles, and times the solve step alone. */
async function solveCase(env: ValidationEnvironment, label: SolverLabel, model: ReturnType<typeof buildCase1>) {
  const mesh = await env.generateMesh(model.regions, 5, 0, 20, 0);
  const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
  const solve = await solverFor(env, label);
  const started = performance.now();
  const temperatures = await solve(system);
  const solveTimeMs = performance.now() - started;
  return { mesh, temperatures, solveTimeMs };
}

function pointResult(
  mesh: SolvableMesh,
  temperatures: Float64Array,
  point: { label: string; x: number; y: number; reference: number },
  tolerance: number,
): ValidationPoint {
  const computed = nearestNodeTemperature(mesh, temperatures, point.x, point.y);
  const pass = computed !== undefined && Math.abs(computed - point.reference) <= tolerance;
  const result: ValidationPoint = { label: point.label, x: point.x, y: point.y, reference: point.reference, tolerance, pass };
  if (computed !== undefined) result.computed = computed;
  return result;
}

export async function runValidationIn(env: ValidationEnvironment, solver = 'auto'): Promise<ValidationReport> {
  await env.ensureTriangleReady();
  const label = await chooseSolver(env, solver);

  const case1 = buildCase1();
  const reference1 = analyticalCase1();
  const run1 = await solveCase(env, label, case1);
  const post = computePostProcess(case1.regions, case1.bcs, case1.materials, run1.mesh, run1.temperatures);
  const computed1 = post.total_heat_flow / 20;
  const tolerance1 = 0.005 * reference1.L2D;
  const result1: ValidationCaseResult = {
    caseId: 'case1-l2d',
    caseName: 'Case A.1: L2D (analytical 1D solution)',
    computed: computed1,
    reference: reference1.L2D,
    tolerance: tolerance1,
    pass: Math.abs(computed1 - reference1.L2D) <= tolerance1,
    deviation: ((computed1 - reference1.L2D) / reference1.L2D) * 100,
    unit: 'W/(m·K)',
    temperaturePoints: reference1.points.map((p) => pointResult(run1.mesh, run1.temperatures, p, 0.1)),
    solverUsed: label,
    meshNodeCount: run1.mesh.nodes.length,
    meshElementCount: run1.mesh.triangles.length,
    solveTimeMs: run1.solveTimeMs,
  };

  const case2 = buildCase2();
  const run2 = await solveCase(env, label, case2);
  const points = case2.referenceTemperatures.map((p) => pointResult(run2.mesh, run2.temperatures, p, p.tolerance));
  const passing = points.filter((p) => p.pass).length;
  const result2: ValidationCaseResult = {
    caseId: 'case2-temps',
    caseName: 'Case A.2: Reference temperatures (9 points)',
    computed: passing,
    reference: points.length,
    tolerance: 0.1,
    pass: passing === points.length,
    deviation: passing === points.length ? 0 : ((points.length - passing) / points.length) * 100,
    unit: '°C (points passing)',
    temperaturePoints: points,
    solverUsed: label,
    meshNodeCount: run2.mesh.nodes.length,
    meshElementCount: run2.mesh.triangles.length,
    solveTimeMs: run2.solveTimeMs,
  };

  return { results: [result1, result2], allPass: result1.pass && result2.pass, timestamp: new Date().toISOString(), solver: label };
}
