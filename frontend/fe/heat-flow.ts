// Heat flow entering the body through a set of boundary conditions (W/m,
// positive inwards). Convective edges use the film law on each node pair;
// fixed-temperature edges use the reaction at their pinned nodes, since the
// film law gives zero there (the nodes sit at the edge temperature). Any other
// condition (adiabatic) carries no heat, whatever film coefficient it holds.

import type { Point2D } from '../model/types';
import { elementGeometry, MIN_TRIANGLE_AREA, segmentLength } from './element';
import { edgeEnds, findNodesOnSegment, firstRegionsById } from './segment';
import type { SolvableMesh, SolverBC, SolverMaterial, SolverRegion } from './types';

export interface BoundaryFlow {
  /** W/m through the conditions, positive into the body. */
  heatFlow: number;
  /** m of boundary found on the mesh. */
  length: number;
  /** Every node on the conditions' edges, once each, in first-found order. */
  nodes: number[];
}

export interface FlowInput {
  regions: readonly SolverRegion[];
  bcs: readonly SolverBC[];
  materials: readonly SolverMaterial[];
  mesh: Pick<SolvableMesh, 'nodes' | 'triangles'>;
  temperatures: ArrayLike<number>;
}

/** Nodes of one edge, or none when its region is not meshed or the edge does not exist. */
export function conditionEdgeNodes(
  regionById: Map<string, SolverRegion>,
  nodes: readonly Point2D[],
  regionId: string,
  edgeIndex: number,
): number[] {
  const region = regionById.get(regionId);
  if (!region || !Number.isInteger(edgeIndex) || edgeIndex < 0 || edgeIndex >= region.vertices.length) {
    return [];
  }
  const [p, q] = edgeEnds(region.vertices, edgeIndex);
  return findNodesOnSegment(nodes, p, q);
}

export function boundaryHeatFlow(input: FlowInput, conditions: readonly SolverBC[]): BoundaryFlow {
  const { mesh, temperatures } = input;
  const regionById = firstRegionsById(input.regions);
  const seen = new Set<number>();
  let holders: Map<number, SolverBC> | undefined;
  let reactions: Float64Array | undefined;
  let heatFlow = 0;
  let length = 0;

  for (const bc of conditions) {
    for (const edge of bc.edges) {
      const onEdge = conditionEdgeNodes(regionById, mesh.nodes, edge.regionId, edge.edgeIndex);
      for (const node of onEdge) seen.add(node);
      for (let s = 0; s + 1 < onEdge.length; s++) {
        const segment = segmentLength(mesh.nodes[onEdge[s]], mesh.nodes[onEdge[s + 1]]);
        length += segment;
        if (bc.type === 'convective') {
          const mean = (temperatures[onEdge[s]] + temperatures[onEdge[s + 1]]) / 2;
          heatFlow += bc.filmCoefficient * (bc.temperature - mean) * segment;
        }
      }
    }
    if (bc.type === 'fixed_temp') {
      reactions ??= nodeReactions(input);
      holders ??= pinningConditions(input);
      // A node on the edges of two fixed conditions counts once, toward the
      // condition whose temperature it holds.
      for (const [node, holder] of holders) if (holder === bc) heatFlow += reactions[node];
    }
  }
  return { heatFlow, length, nodes: [...seen] };
}

/**
 * The fixed-temperature condition that sets each pinned node: the last one in
 * list order, as the assembly pins them.
 */
function pinningConditions(input: FlowInput): Map<number, SolverBC> {
  const regionById = firstRegionsById(input.regions);
  const holders = new Map<number, SolverBC>();
  for (const bc of input.bcs) {
    if (bc.type !== 'fixed_temp') continue;
    for (const edge of bc.edges) {
      for (const node of conditionEdgeNodes(regionById, input.mesh.nodes, edge.regionId, edge.edgeIndex)) {
        holders.set(node, bc);
      }
    }
  }
  return holders;
}

/**
 * K·T − F of the system before pinning (conduction and film terms): the heat
 * that must enter at each node from outside to hold the solved temperatures.
 */
export function nodeReactions(input: FlowInput): Float64Array {
  const { mesh, temperatures } = input;
  const conductivity = new Map<string, number>();
  for (const material of input.materials) conductivity.set(material.id, material.conductivity);
  const reaction = new Float64Array(mesh.nodes.length);

  for (const triangle of mesh.triangles) {
    const region = input.regions[triangle.region_index];
    const k = conductivity.get(region?.materialId) ?? 1;
    const { corners, area, b, c } = elementGeometry(mesh.nodes, triangle);
    if (area < MIN_TRIANGLE_AREA) continue;
    const scale = k / (4 * area);
    for (let i = 0; i < 3; i++) {
      let sum = 0;
      for (let j = 0; j < 3; j++) sum += (b[i] * b[j] + c[i] * c[j]) * temperatures[corners[j]];
      reaction[corners[i]] += scale * sum;
    }
  }

  const regionById = firstRegionsById(input.regions);
  for (const bc of input.bcs) {
    if (bc.type !== 'convective') continue;
    const h = bc.filmCoefficient;
    for (const edge of bc.edges) {
      const onEdge = conditionEdgeNodes(regionById, mesh.nodes, edge.regionId, edge.edgeIndex);
      for (let s = 0; s + 1 < onEdge.length; s++) {
        const a = onEdge[s];
        const b = onEdge[s + 1];
        const segment = segmentLength(mesh.nodes[a], mesh.nodes[b]);
        const ta = temperatures[a];
        const tb = temperatures[b];
        reaction[a] += h * segment * (ta / 3 + tb / 6 - bc.temperature / 2);
        reaction[b] += h * segment * (tb / 3 + ta / 6 - bc.temperature / 2);
      }
    }
  }
  return reaction;
}
