// How this folder's functions receive the page's translation: a lookup from a
// text key to the current language's text. Until a caller hands one in, the
// English texts of the keys used here answer.

export type Translate = (key: string) => string;

const ENGLISH: Readonly<Record<string, string>> = {
  'error.singularMatrix':
    'Singular system. Check that all regions have valid materials assigned and that boundary conditions fully constrain the model.',
  'error.convergence':
    'Solver did not converge. Try increasing the maximum iteration count or switching to the Cholesky (direct) solver.',
  'error.assembly':
    'Assembly failed. Ensure every region has a material assigned and at least one boundary condition is applied to an edge.',
  'error.mesh': 'Mesh generation failed. Check for zero-area or self-intersecting regions.',
  'error.noTriangles': 'Mesh generation failed. Check for zero-area or self-intersecting regions.',
  'error.nodeNotFound':
    'Boundary condition references a point outside the mesh. Try re-assigning boundary edges after editing geometry.',
  'error.meshEngineFailed': 'Mesh engine failed to load. Try refreshing the page.',
  'error.diverged': 'Solver diverged. Try increasing max iterations or switching to Cholesky solver.',
  'error.singular': 'Singular system. Ensure all regions have valid materials and boundary conditions cover the model.',
  'error.solverPrefix': 'Solver error: ',
};

/** English for the keys above; any other key answers as itself. */
export const englishText: Translate = (key) => ENGLISH[key] ?? key;
