// What the background worker does with each request, apart from the message
// port itself, so it can run under test with any mesher.

import { inModuleTurn } from '../mesh/module-turn';
import type { GeneratedMesh, MeshQuality } from '../mesh/types';
import { createDefaultMeshSettings } from '../model/defaults';
import type { MeshSettings, Point2D } from '../model/types';
import { assembleSystem } from './assembly';
import { formatResidual, solveCG } from './cg';
import { solveCholesky } from './cholesky';
import { errorMessageOf, errorTypeOf } from './errors';
import { meshFingerprint } from './fingerprint';
import type {
  MeshAndAssembleRequestBody,
  MeshRequestBody,
  PostprocessRequestBody,
  SolveRequestBody,
  WorkerReplyBody,
  WorkerRequest,
} from './messages';
import { computePostProcess } from './postprocess';
import { packReply, type WireReply } from './reply-packing';
import type { SolverRegion } from './types';

export interface MesherApi {
  ensureTriangleReady(): Promise<void>;
  generateMesh(
    regions: readonly SolverRegion[],
    maxEdgeLength: number,
    minEdgeLength?: number,
    minAngle?: number,
    maxArea?: number,
  ): Promise<GeneratedMesh>;
  refinementLevelToEdge(level: number | undefined): number;
  computeMeshQuality(nodes: readonly Point2D[], triangles: GeneratedMesh['triangles']): MeshQuality;
  computeTriangleMinAngles(nodes: readonly Point2D[], triangles: GeneratedMesh['triangles']): number[];
}

/** Posts one reply in its wire form, handing over the memory of `transfer`. */
export type ReplySink = (message: WireReply, transfer: ArrayBuffer[]) => void;

export interface SolverService {
  /** Queues a request; the promise settles when its final reply has been sent. */
  handle(request: WorkerRequest): Promise<void>;
}

interface CachedMesh {
  fingerprint: string;
  mesh: GeneratedMesh;
}

/** Meshing settings of a calculation: the project's, with the same fall-backs as the preview. */
function generateForProject(mesher: MesherApi, regions: SolverRegion[], settings: MeshSettings): Promise<GeneratedMesh> {
  return mesher.generateMesh(
    regions,
    settings.maxEdgeLength ?? mesher.refinementLevelToEdge(settings.refinementLevel),
    settings.minEdgeLength ?? 0,
    settings.minAngle,
    settings.maxArea,
  );
}

export function createSolverService(mesher: MesherApi, post: ReplySink): SolverService {
  const send = (reply: WorkerReplyBody & { id: number }): void => {
    const { message, transfer } = packReply(reply);
    post(message, transfer);
  };
  // The load starts with the worker; every request waits for it (it never rejects).
  const mesherReady = inModuleTurn(() => mesher.ensureTriangleReady());
  let cache: CachedMesh | null = null;
  let queue: Promise<void> = Promise.resolve();

  async function runMesh(id: number, request: MeshRequestBody): Promise<void> {
    const fallback = request.meshSettings ?? {};
    const defaults = createDefaultMeshSettings();
    const maxEdge = request.maxEdgeLength ?? mesher.refinementLevelToEdge(request.refinementLevel);
    const minEdge = request.minEdgeLength ?? fallback.minEdgeLength ?? 0;
    const minAngle = request.minAngle ?? fallback.minAngle ?? defaults.minAngle;
    const maxArea = request.maxArea ?? fallback.maxArea ?? defaults.maxArea;
    send({ id, type: 'mesh-progress', message: 'Generating mesh...' });
    const mesh = await mesher.generateMesh(request.regions, maxEdge, minEdge, minAngle, maxArea);
    cache = {
      fingerprint: meshFingerprint(request.regions, {
        refinementLevel: request.refinementLevel,
        maxEdgeLength: maxEdge,
        minEdgeLength: minEdge,
        minAngle,
        maxArea,
      }),
      mesh,
    };
    send({
      id,
      type: 'mesh-result',
      nodes: mesh.nodes,
      triangles: mesh.triangles.map(({ n0, n1, n2 }) => ({ n0, n1, n2 })),
      nodeCount: mesh.nodes.length,
      elementCount: mesh.triangles.length,
      quality: mesher.computeMeshQuality(mesh.nodes, mesh.triangles),
      triMinAngles: mesher.computeTriangleMinAngles(mesh.nodes, mesh.triangles),
    });
  }

  /** The cached preview when regions and project settings match it exactly; never stored. */
  async function meshForProject(
    request: { regions: SolverRegion[]; meshSettings: MeshSettings },
    progress?: (message: string) => void,
  ): Promise<GeneratedMesh> {
    const fingerprint = meshFingerprint(request.regions, request.meshSettings);
    if (cache && cache.fingerprint === fingerprint) {
      progress?.('Reusing cached mesh...');
      return cache.mesh;
    }
    progress?.('Generating mesh...');
    return generateForProject(mesher, request.regions, request.meshSettings);
  }

  async function meshAndAssemble(
    request: SolveRequestBody | MeshAndAssembleRequestBody,
    progress: (message: string) => void,
  ) {
    const mesh = await meshForProject(request, progress);
    if (mesh.triangles.length === 0) throw new Error('No triangles generated');
    progress(`Mesh: ${mesh.nodes.length} nodes, ${mesh.triangles.length} elements`);
    progress('Assembling stiffness matrix...');
    return { mesh, system: assembleSystem(request.regions, request.bcs, request.materials, mesh) };
  }

  async function runSolve(id: number, request: SolveRequestBody): Promise<void> {
    const progress = (message: string) => send({ id, type: 'solve-progress', message });
    const { mesh, system } = await meshAndAssemble(request, progress);
    progress('Applying boundary conditions...');
    let temperatures: Float64Array;
    if ((request.solverSettings.solver ?? 'cg') === 'cholesky') {
      progress('Solving (Cholesky direct)...');
      temperatures = solveCholesky(system.cooMap, system.F, system.N);
    } else {
      const { maxIterations, convergenceTolerance } = request.solverSettings;
      send({ id, type: 'solve-progress', message: 'Solving (CG iterative)...', iter: 0, maxIter: maxIterations });
      const { values, colIdx, rowPtr } = system.csr;
      temperatures = solveCG(values, colIdx, rowPtr, system.F, system.N, maxIterations, convergenceTolerance, (iter, limit, residual) =>
        send({
          id,
          type: 'solve-progress',
          message: `Solving... iteration ${iter}/${limit} (residual: ${formatResidual(residual)})`,
          iter,
          maxIter: limit,
          residual,
        }),
      );
    }
    progress('Computing heat fluxes...');
    const result = computePostProcess(request.regions, request.bcs, request.materials, mesh, temperatures);
    send({ id, type: 'solve-result', ...result });
  }

  async function runMeshAndAssemble(id: number, request: MeshAndAssembleRequestBody): Promise<void> {
    const progress = (message: string) => send({ id, type: 'solve-progress', message });
    const { mesh, system } = await meshAndAssemble(request, progress);
    const { values, colIdx, rowPtr } = system.csr;
    send({ id, type: 'assembled', values, colIdx, rowPtr, F: system.F, N: system.N, nodes: mesh.nodes, triangles: mesh.triangles });
  }

  async function runPostprocess(id: number, request: PostprocessRequestBody): Promise<void> {
    const mesh = await meshForProject(request);
    // Temperatures from another mesh would be read against the wrong nodes.
    // A GPU result may arrive as the solver's own Float64Array rather than a plain list.
    const values: unknown = request.temperatures;
    const listLike = Array.isArray(values) || (ArrayBuffer.isView(values) && !(values instanceof DataView));
    const count = listLike ? (values as ArrayLike<number>).length : 0;
    if (count !== mesh.nodes.length) {
      throw new Error(`Temperatures do not match the mesh: expected ${mesh.nodes.length} values, got ${count}`);
    }
    const temperatures = Float64Array.from(request.temperatures);
    const result = computePostProcess(request.regions, request.bcs, request.materials, mesh, temperatures);
    send({ id, type: 'solve-result', ...result });
  }

  async function run(request: WorkerRequest): Promise<void> {
    const { id } = request;
    try {
      await mesherReady;
      switch (request.type) {
        case 'mesh':
          return await runMesh(id, request);
        case 'solve':
          return await runSolve(id, request);
        case 'mesh-and-assemble':
          return await runMeshAndAssemble(id, request);
        case 'postprocess':
          return await runPostprocess(id, request);
      }
    } catch (error) {
      send({ id, type: 'error', message: errorMessageOf(error), errorType: errorTypeOf(error) });
    }
  }

  const REQUEST_TYPES = new Set(['mesh', 'solve', 'mesh-and-assemble', 'postprocess']);

  return {
    handle(request) {
      // Messages of any other type get no reply.
      if (!request || typeof request !== 'object' || !REQUEST_TYPES.has(request.type)) return Promise.resolve();
      // One request at a time, in arrival order, even across the awaits of meshing.
      // A reply that cannot be sent must not stop the queue for every later request.
      queue = queue.then(() => inModuleTurn(() => run(request))).catch((error: unknown) => console.error('Solver worker reply failed:', error));
      return queue;
    },
  };
}
