// Entry of the solver validation, loaded by the validation dialog on first use.
// The run works on the page's main thread with the page's own mesher instance,
// in a turn of its own with the module (the worker's requests wait meanwhile).

import { ensureTriangleReady, generateMesh } from '../mesh/generate';
import { inModuleTurn } from '../mesh/module-turn';
import { runValidationIn, type ValidationEnvironment, type ValidationReport } from './run';

export { analyticalCase1, buildCase1, buildCase2 } from './cases';
export type { Case1Reference, Case2Model, ReferencePoint } from './cases';
export { nearestNodeTemperature } from './run';
export type { SolverLabel, ValidationCaseResult, ValidationPoint, ValidationReport } from './run';

const pageEnvironment: ValidationEnvironment = {
  ensureTriangleReady,
  generateMesh,
  checkWebGPU: async () => (await import('../gpu/webgpu-probe')).checkWebGPU(),
  loadWebGPUSolver: async () => (await import('../gpu/webgpu-solver')).solveCGWebGPU,
  loadCGSolver: async () => (await import('../fe/cg')).solveCG,
};

/** `solver`: "cholesky", "cg", "cg-webgpu" or "auto" (WebGPU when the probe finds it, else the direct solver). */
export function runValidation(solver = 'auto'): Promise<ValidationReport> {
  return inModuleTurn(() => runValidationIn(pageEnvironment, solver));
}
