// Page-side driver of the mesher: target area, module readiness, the call,
// and the node index by coordinates.
import { createDefaultMeshSettings } from '../model/defaults';
import { loadMesherModule } from './loader';
import { nodeKey } from './node-key';
import type { GeneratedMesh, InputPoint, MesherModule } from './types';

// Callers such as the worker reach the whole meshing side through this module.
export { computeMeshQuality, computeTriangleMinAngles } from './quality';
export { refinementLevelToEdge } from './refinement-level';

/** Most vertices one refinement may add. */
export const VERTEX_BUDGET = 100000;

/** The word by which the page recognises that the mesher module did not load; no other message carries it. */
export const MESH_ENGINE_MARKER = 'mesh-engine';
export const MESHING_UNAVAILABLE_MESSAGE = `Meshing unavailable: the ${MESH_ENGINE_MARKER} module (vandrel-mesher) failed to load`;

let mesher: MesherModule | undefined;
let pendingLoad: Promise<void> | undefined;

/** Loads the mesher once per context; never fails (a failed load is logged and final). */
export function ensureTriangleReady(): Promise<void> {
  if (mesher) return Promise.resolve();
  pendingLoad ??= loadMesherModule().then(
    (module) => {
      mesher = module;
    },
    (error: unknown) => {
      console.warn('Mesher module failed to initialise:', error);
    },
  );
  return pendingLoad;
}

/** Area of the equilateral triangle with sides `maxEdgeLength`, unless `maxArea` is positive. */
export function targetArea(maxEdgeLength: number, maxArea: number): number {
  return maxArea > 0 ? maxArea : (Math.sqrt(3) / 4) * maxEdgeLength * maxEdgeLength;
}

/** Sharpest angle limit the refinement is asked for; beyond it Delaunay refinement need not end. */
export const MAX_ANGLE_LIMIT = 34;

/** The angle limit within 0–34°; anything that is no number sets none. */
export function angleLimit(minAngle: number): number {
  return minAngle > 0 ? Math.min(minAngle, MAX_ANGLE_LIMIT) : 0;
}

/** `minEdgeLength` is accepted for the callers' sake; the refinement has no lower size bound. */
export async function generateMesh(
  regions: readonly { vertices: readonly InputPoint[] }[],
  maxEdgeLength: number,
  _minEdgeLength = 0,
  minAngle = createDefaultMeshSettings().minAngle,
  maxArea = 0,
): Promise<GeneratedMesh> {
  await ensureTriangleReady();
  if (!mesher) throw new Error(MESHING_UNAVAILABLE_MESSAGE);
  const result = mesher.triangulate(
    regions.map((region) => ({ vertices: region.vertices.map(({ x, y }) => ({ x, y })) })),
    targetArea(maxEdgeLength, maxArea),
    angleLimit(minAngle),
    VERTEX_BUDGET,
  );
  const nodeMap = new Map<string, number>();
  result.nodes.forEach((node, index) => nodeMap.set(nodeKey(node.x, node.y), index));
  return {
    nodes: result.nodes,
    triangles: result.triangles,
    nodeMap,
    getNodeIndex(x: number, y: number): number {
      const index = nodeMap.get(nodeKey(x, y));
      if (index === undefined) throw new Error(`Node not found at (${x}, ${y})`);
      return index;
    },
    budgetExhausted: result.budgetExhausted,
  };
}
