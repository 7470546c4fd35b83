// Error classes of the numeric code. The worker reports an error's class by
// name (`errorType`), so each class sets `name` to its own class name.

export class AssemblyError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'AssemblyError';
  }
}

export class ConvergenceError extends Error {
  readonly iterations: number;
  readonly residual: number;

  constructor(message: string, iterations: number, residual: number) {
    super(message);
    this.name = 'ConvergenceError';
    this.iterations = iterations;
    this.residual = residual;
  }
}

export const SINGULAR_MATRIX_MESSAGE = 'Matrix is singular or not positive-definite';

export class SingularMatrixError extends Error {
  readonly nodeIndex: number;

  constructor(message: string | undefined, nodeIndex: number) {
    super(message || SINGULAR_MATRIX_MESSAGE);
    this.name = 'SingularMatrixError';
    this.nodeIndex = nodeIndex;
  }
}

export class MeshError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'MeshError';
  }
}

export type ErrorType =
  | 'SingularMatrixError'
  | 'MeshError'
  | 'AssemblyError'
  | 'ConvergenceError'
  | 'unknown';

/** The class name a failure travels under; anything else (mesher errors included) is "unknown". */
export function errorTypeOf(error: unknown): ErrorType {
  if (error instanceof SingularMatrixError) return 'SingularMatrixError';
  if (error instanceof MeshError) return 'MeshError';
  if (error instanceof AssemblyError) return 'AssemblyError';
  if (error instanceof ConvergenceError) return 'ConvergenceError';
  return 'unknown';
}

/** The message, or the error's text form when the message is empty. */
export function errorMessageOf(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  return String(error);
}
