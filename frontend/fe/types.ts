// Records the numeric code works on: the model reduced to what meshing,
// assembly and post-processing read, as the worker messages carry it.

import type { OutputTriangle } from '../model/types';
import type { EdgeRef, Point2D } from '../model/types';

export interface SolverRegion {
  id: string;
  materialId: string;
  /** Open ring in mm; the mesh's `region_index` points into the list this region was meshed in. */
  vertices: Point2D[];
}

export interface SolverBC {
  id: string;
  type: string;
  temperature: number;
  filmCoefficient: number;
  tag: string;
  edges: EdgeRef[];
}

export interface SolverMaterial {
  id: string;
  conductivity: number;
}

export interface SolverModel {
  regions: SolverRegion[];
  bcs: SolverBC[];
  materials: SolverMaterial[];
}

/** The mesher's triangle, as the numerics read it. */
export type MeshTriangle = OutputTriangle;

/** What the numerics need of a generated mesh (nodes in mm). */
export interface SolvableMesh {
  nodes: Point2D[];
  triangles: MeshTriangle[];
  /** Throws "Node not found at ({x}, {y})" for a point that is no node. */
  getNodeIndex(x: number, y: number): number;
}

export interface CsrMatrix {
  values: Float64Array;
  colIdx: Int32Array;
  rowPtr: Int32Array;
}

/** Row index → (column index → value), both in first-touch order. */
export type CooMap = Map<number, Map<number, number>>;

export interface AssembledSystem {
  cooMap: CooMap;
  csr: CsrMatrix;
  F: Float64Array;
  N: number;
}

/** What a conjugate-gradient solver receives. */
export interface SparseSystem {
  values: Float64Array;
  colIdx: Int32Array;
  rowPtr: Int32Array;
  F: Float64Array;
  N: number;
}
