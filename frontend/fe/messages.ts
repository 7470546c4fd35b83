// The worker's protocol. Every request carries an `id` that the page's client
// chooses, and every reply repeats it, so that concurrent callers (a preview,
// a group solve and a calculation) each receive only their own replies.

import type { MeshQuality } from '../mesh/types';
import type { MeshSettings, Point2D, PostProcessResult, SolverSettings } from '../model/types';
import type { ErrorType } from './errors';
import type { FingerprintSettings } from './fingerprint';
import type { MeshTriangle, SolverBC, SolverMaterial, SolverRegion, SparseSystem } from './types';

/** The regions to mesh, with the five settings that also key the mesh cache. */
export interface MeshRequestBody extends FingerprintSettings {
  type: 'mesh';
  regions: SolverRegion[];
  /** Fall-back source of the minimum edge length, minimum angle and maximum area. */
  meshSettings?: Partial<MeshSettings>;
}

export interface SolveRequestBody {
  type: 'solve';
  regions: SolverRegion[];
  bcs: SolverBC[];
  materials: SolverMaterial[];
  meshSettings: MeshSettings;
  solverSettings: Partial<SolverSettings> & { solver?: string };
}

export interface MeshAndAssembleRequestBody {
  type: 'mesh-and-assemble';
  regions: SolverRegion[];
  bcs: SolverBC[];
  materials: SolverMaterial[];
  meshSettings: MeshSettings;
}

export interface PostprocessRequestBody {
  type: 'postprocess';
  temperatures: number[];
  regions: SolverRegion[];
  bcs: SolverBC[];
  materials: SolverMaterial[];
  meshSettings: MeshSettings;
}

export type WorkerRequestBody =
  | MeshRequestBody
  | SolveRequestBody
  | MeshAndAssembleRequestBody
  | PostprocessRequestBody;

export type WorkerRequest = WorkerRequestBody & { id: number };

export interface MeshProgressReply {
  type: 'mesh-progress';
  message: string;
}

export interface MeshResultReply {
  type: 'mesh-result';
  nodes: Point2D[];
  triangles: { n0: number; n1: number; n2: number }[];
  nodeCount: number;
  elementCount: number;
  quality: MeshQuality;
  triMinAngles: number[];
}

export interface SolveProgressReply {
  type: 'solve-progress';
  message: string;
  iter?: number;
  maxIter?: number;
  residual?: number;
}

export type SolveResultReply = { type: 'solve-result' } & PostProcessResult;

export interface AssembledReply extends SparseSystem {
  type: 'assembled';
  nodes: Point2D[];
  triangles: MeshTriangle[];
}

export interface ErrorReply {
  type: 'error';
  message: string;
  errorType: ErrorType;
}

export type WorkerReplyBody =
  | MeshProgressReply
  | MeshResultReply
  | SolveProgressReply
  | SolveResultReply
  | AssembledReply
  | ErrorReply;

export type WorkerReply = WorkerReplyBody & { id: number };

export type FinalReply = Extract<WorkerReply, { type: 'mesh-result' | 'solve-result' | 'assembled' | 'error' }>;

const FINAL_TYPES: ReadonlySet<string> = new Set(['mesh-result', 'solve-result', 'assembled', 'error']);

export function isFinalReply(reply: WorkerReply): reply is FinalReply {
  return FINAL_TYPES.has(reply.type);
}
