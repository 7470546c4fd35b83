// Records that cross between the page's scripts and the mesher module, and the
// page-side mesh records built from them. Coordinates are model millimetres.
// The mesh itself (nodes and triangles) is a result's record, so model/ holds it.

import type { OutputPoint, OutputTriangle, TriangulateResult } from '../model/types';

/** One vertex of an input outline; other keys of the caller's object are not read. */
export interface InputPoint {
  x: number;
  y: number;
}

/** One region outline as an open ring: the closing edge back to the first vertex is implied. */
export interface InputRegion {
  vertices: InputPoint[];
}

/**
 * One call's mesh plus whether the refinement stopped because the vertex budget ran out
 * (the mesh then may miss the angle and area limits).
 */
export interface RefinedTriangulation extends TriangulateResult {
  budgetExhausted: boolean;
}

/** A factorisation held in the module's memory until `release` (or until `solve` is collected). */
export interface ModuleLdlFactor {
  /** Throws the module's message for a right-hand side of the wrong length or with a value that is not finite. */
  solve(rhs: ArrayLike<number>): Float64Array;
  release(): void;
  /** Entries of the strictly lower factor. */
  fill: number;
}

/** The loaded mesher module of one context (page or worker); it also holds the direct solver. */
export interface MesherModule {
  triangulate(
    regions: readonly InputRegion[],
    maxArea: number,
    minAngleDeg: number,
    maxAddedVertices: number,
  ): RefinedTriangulation;
  /**
   * Checks and factorises the matrix given as entries: both halves (`whole`,
   * checked for symmetry) or the upper triangle. `order`: "amd" for the
   * approximate minimum degree, null for the identity, or order[k] = node at
   * position k. Throws the module's message for bad input.
   */
  factorLdl(
    n: number,
    rows: ArrayLike<number>,
    columns: ArrayLike<number>,
    values: ArrayLike<number>,
    whole: boolean,
    order: 'amd' | ArrayLike<number> | null,
  ): ModuleLdlFactor;
}

/** The result of `generateMesh`. */
export interface GeneratedMesh {
  nodes: OutputPoint[];
  triangles: OutputTriangle[];
  /** Node index by the 8-decimal key "x,y" of its coordinates. */
  nodeMap: Map<string, number>;
  /** Throws "Node not found at (x, y)" for a point that is no node. */
  getNodeIndex(x: number, y: number): number;
  /** True when the refinement stopped at the vertex budget. */
  budgetExhausted: boolean;
}

/** Quality figures of one mesh; angles in degrees. */
export interface MeshQuality {
  minAngle: number;
  maxAngle: number;
  avgAngle: number;
  maxAspectRatio: number;
  badTriangles: number;
  totalTriangles: number;
}

/** The editor's preview mesh: the worker's mesh with the smallest angle of each triangle (degrees). */
export interface PreviewMesh {
  nodes: OutputPoint[];
  triangles: Pick<OutputTriangle, 'n0' | 'n1' | 'n2'>[];
  triMinAngles: number[];
}
