import { describe, expect, it } from 'vitest';
import { MESHING_UNAVAILABLE_MESSAGE } from '../../mesh/generate';
import { translateSolverError } from './solver-errors';

const SINGULAR_MATRIX =
  'Singular system. Check that all regions have valid materials assigned and that boundary conditions fully constrain the model.';
const CONVERGENCE =
  'Solver did not converge. Try increasing the maximum iteration count or switching to the Cholesky (direct) solver.';
const MESH = 'Mesh generation failed. Check for zero-area or self-intersecting regions.';
const MESH_ENGINE = 'Mesh engine failed to load. Try refreshing the page.';
const DIVERGED = 'Solver diverged. Try increasing max iterations or switching to Cholesky solver.';
const SINGULAR = 'Singular system. Ensure all regions have valid materials and boundary conditions cover the model.';

describe('translateSolverError', () => {
  it.each([
    // The class decides before any phrase in the message.
    ['CG diverged at iteration 12', 'ConvergenceError', CONVERGENCE],
    ['no triangles', 'SingularMatrixError', SINGULAR_MATRIX],
    ['Material "x" not found', 'AssemblyError', expect.stringMatching(/^Assembly failed\./)],
    ['anything', 'MeshError', MESH],
    // Phrases, ignoring case, in their order.
    ['No triangles generated', 'unknown', MESH],
    ['node NOT FOUND at (1, 2)', 'unknown', expect.stringMatching(/^Boundary condition references a point outside/)],
    [MESHING_UNAVAILABLE_MESSAGE, 'unknown', MESH_ENGINE],
    ['MESH-ENGINE gone', undefined, MESH_ENGINE],
    ['CG diverged', 'unknown', DIVERGED],
    ['Matrix is singular or not positive-definite', 'unknown', SINGULAR],
    ['pivot not positive', 'unknown', SINGULAR],
    ['no triangles; singular', 'unknown', MESH],
    // Nothing known: the generic prefix.
    ['Solver worker failed: the worker script failed', 'unknown', 'Solver error: Solver worker failed: the worker script failed'],
    ['', 'unknown', 'Solver error: '],
  ])('%j (%s)', (message, errorType, expected) => {
    expect(translateSolverError(message, errorType)).toEqual(expected);
  });

  it('treats a class name it does not know, or an inherited property name, like "unknown"', () => {
    expect(translateSolverError('diverged', 'TypeError')).toBe(DIVERGED);
    expect(translateSolverError('x', 'toString')).toBe('Solver error: x');
  });

  it('looks every text up through the given translation', () => {
    const polish = (key: string) => `[pl:${key}]`;
    expect(translateSolverError('x', 'MeshError', polish)).toBe('[pl:error.mesh]');
    expect(translateSolverError(MESHING_UNAVAILABLE_MESSAGE, 'unknown', polish)).toBe('[pl:error.meshEngineFailed]');
    expect(translateSolverError('odd', 'unknown', polish)).toBe('[pl:error.solverPrefix]odd');
  });
});
