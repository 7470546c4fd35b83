// A context that never loaded the module (nothing meshed in it yet): the
// direct solver says so instead of failing somewhere inside.
import { expect, it } from 'vitest';
import { solveCholesky } from './cholesky';
import { DIRECT_SOLVER_UNAVAILABLE_MESSAGE, prepareLdl } from './ldl';

it('refuses with its own message while the module has not loaded', () => {
  const system = new Map([[0, new Map([[0, 2]])]]);
  expect(() => solveCholesky(system, [1], 1)).toThrow(DIRECT_SOLVER_UNAVAILABLE_MESSAGE);
  expect(() => prepareLdl([[0, 0, 2]], 1)).toThrow(DIRECT_SOLVER_UNAVAILABLE_MESSAGE);
});
