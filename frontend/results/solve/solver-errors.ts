// The worker's error reports as user texts: the error's class decides first,
// then known phrases in the message, then a generic prefix.

import { MESH_ENGINE_MARKER } from '../../mesh/generate';
import { pageText, type Translate } from './translate';

const CLASS_KEYS: Readonly<Record<string, string>> = {
  SingularMatrixError: 'error.singularMatrix',
  ConvergenceError: 'error.convergence',
  AssemblyError: 'error.assembly',
  MeshError: 'error.mesh',
};

/** Phrases in the order they are tried; the first found (ignoring case) wins. */
const MESSAGE_PATTERNS: readonly (readonly [RegExp, string])[] = [
  [/no triangles/i, 'error.noTriangles'],
  [/node not found/i, 'error.nodeNotFound'],
  [new RegExp(MESH_ENGINE_MARKER, 'i'), 'error.meshEngineFailed'],
  [/diverged/i, 'error.diverged'],
  [/singular|not positive/i, 'error.singular'],
];

/** The key of the text for a report, or none when only the generic prefix fits. */
export function solverErrorKey(message: string, errorType: string | undefined): string | null {
  if (errorType && Object.hasOwn(CLASS_KEYS, errorType)) return CLASS_KEYS[errorType];
  const text = String(message ?? '');
  for (const [pattern, key] of MESSAGE_PATTERNS) if (pattern.test(text)) return key;
  return null;
}

export function translateSolverError(message: string, errorType: string | undefined, translate: Translate = pageText): string {
  const key = solverErrorKey(message, errorType);
  return key ? translate(key) : translate('error.solverPrefix') + String(message ?? '');
}
