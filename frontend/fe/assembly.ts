// Steady 2-D conduction per metre of depth on linear triangles: element
// conduction, convective edges (film terms), fixed-temperature edges (pinned
// nodes, eliminated symmetrically); adiabatic edges add nothing.

import type { Point2D } from '../model/types';
import { AssemblyError } from './errors';
import { checkEveryPartAnchored } from './anchoring';
import { elementGeometry, MIN_TRIANGLE_AREA, segmentLength } from './element';
import { edgeEnds, findNodesOnSegment, firstRegionsById } from './segment';
import type {
  AssembledSystem,
  CooMap,
  CsrMatrix,
  SolvableMesh,
  SolverBC,
  SolverMaterial,
  SolverRegion,
} from './types';

function addEntry(cooMap: CooMap, row: number, col: number, value: number): void {
  let entries = cooMap.get(row);
  if (!entries) {
    entries = new Map();
    cooMap.set(row, entries);
  }
  entries.set(col, (entries.get(col) ?? 0) + value);
}

function checkedEdgeEnds(region: SolverRegion, bc: SolverBC, edgeIndex: number): [Point2D, Point2D] {
  const count = region.vertices.length;
  if (!Number.isInteger(edgeIndex) || edgeIndex < 0 || edgeIndex >= count) {
    throw new AssemblyError(
      `Boundary condition "${bc.id}" refers to edge ${edgeIndex} of region "${region.id}", which has edges 0 to ${count - 1}`,
    );
  }
  return edgeEnds(region.vertices, edgeIndex);
}

export function assembleSystem(
  regions: readonly SolverRegion[],
  bcs: readonly SolverBC[],
  materials: readonly SolverMaterial[],
  mesh: SolvableMesh,
): AssembledSystem {
  const conductivity = new Map<string, number>();
  for (const material of materials) conductivity.set(material.id, material.conductivity);

  const N = mesh.nodes.length;
  const cooMap: CooMap = new Map();
  const F = new Float64Array(N);
  const conducting: number[][] = [];

  for (const triangle of mesh.triangles) {
    const region = regions[triangle.region_index];
    const k = conductivity.get(region.materialId);
    if (k === undefined) {
      throw new AssemblyError(
        `Region "${region.id}" references non-existent material "${region.materialId}"`,
      );
    }
    const { corners, area, b, c } = elementGeometry(mesh.nodes, triangle);
    if (area < MIN_TRIANGLE_AREA) continue;
    const scale = k / (4 * area);
    for (let i = 0; i < 3; i++) {
      for (let j = 0; j < 3; j++) {
        addEntry(cooMap, corners[i], corners[j], scale * (b[i] * b[j] + c[i] * c[j]));
      }
    }
    if (k > 0) conducting.push(corners);
  }

  if (!bcs.some((bc) => bc.edges.length > 0)) {
    throw new AssemblyError(
      'No boundary conditions have edges assigned. Assign at least one boundary condition to an edge.',
    );
  }

  const regionById = firstRegionsById(regions);
  // Node → temperature; a Map keeps each node at the place of its first pinning.
  const pinned = new Map<number, number>();
  const filmNodes = new Set<number>();
  for (const bc of bcs) {
    for (const edge of bc.edges) {
      const region = regionById.get(edge.regionId);
      if (!region) continue;
      const [p, q] = checkedEdgeEnds(region, bc, edge.edgeIndex);
      mesh.getNodeIndex(p.x, p.y);
      mesh.getNodeIndex(q.x, q.y);
      const onEdge = findNodesOnSegment(mesh.nodes, p, q);
      if (bc.type === 'fixed_temp') {
        for (const node of onEdge) pinned.set(node, bc.temperature);
      } else if (bc.type === 'convective') {
        addFilmTerms(cooMap, F, mesh.nodes, onEdge, bc, filmNodes);
      }
    }
  }

  checkEveryPartAnchored(N, conducting, (node) => pinned.has(node) || filmNodes.has(node));

  for (const [node, temperature] of pinned) pinNode(cooMap, F, node, temperature);

  return { cooMap, csr: toCsr(cooMap, N), F, N };
}

function addFilmTerms(
  cooMap: CooMap,
  F: Float64Array,
  nodes: readonly Point2D[],
  onEdge: readonly number[],
  bc: SolverBC,
  filmNodes: Set<number>,
): void {
  const h = bc.filmCoefficient;
  for (let s = 0; s + 1 < onEdge.length; s++) {
    const a = onEdge[s];
    const b = onEdge[s + 1];
    const length = segmentLength(nodes[a], nodes[b]);
    addEntry(cooMap, a, a, (h * length) / 3);
    addEntry(cooMap, b, b, (h * length) / 3);
    addEntry(cooMap, a, b, (h * length) / 6);
    addEntry(cooMap, b, a, (h * length) / 6);
    F[a] += (h * bc.temperature * length) / 2;
    F[b] += (h * bc.temperature * length) / 2;
    if (h * length > 0) {
      filmNodes.add(a);
      filmNodes.add(b);
    }
  }
}

/** Moves the pinned column to the right-hand side, so the matrix stays symmetric. */
function pinNode(cooMap: CooMap, F: Float64Array, node: number, temperature: number): void {
  const row = cooMap.get(node);
  if (row) {
    for (const other of row.keys()) {
      if (other === node) continue;
      const otherRow = cooMap.get(other)!;
      const value = otherRow.get(node);
      if (value === undefined) continue;
      F[other] -= value * temperature;
      otherRow.delete(node);
    }
  }
  cooMap.set(node, new Map([[node, 1]]));
  F[node] = temperature;
}

export function toCsr(cooMap: CooMap, N: number): CsrMatrix {
  let total = 0;
  for (const row of cooMap.values()) total += row.size;
  const values = new Float64Array(total);
  const colIdx = new Int32Array(total);
  const rowPtr = new Int32Array(N + 1);
  let at = 0;
  for (let i = 0; i < N; i++) {
    rowPtr[i] = at;
    const row = cooMap.get(i);
    if (!row) continue;
    const columns = Array.from(row.keys()).sort((a, b) => a - b);
    for (const column of columns) {
      colIdx[at] = column;
      values[at] = row.get(column)!;
      at++;
    }
  }
  rowPtr[N] = at;
  return { values, colIdx, rowPtr };
}
