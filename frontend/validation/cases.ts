// The two test reference cases of EN ISO 10211, Annex A, as solver models
// (mm, y up; edge 0 of each rectangle is its bottom side, edge 2 its top).

import type { SolverModel, SolverRegion } from '../fe/types';

export interface ReferencePoint {
  label: string;
  x: number;
  y: number;
  /** °C */
  reference: number;
  /** °C */
  tolerance: number;
}

export interface Case2Model extends SolverModel {
  referenceTemperatures: ReferencePoint[];
}

/** An axis-aligned rectangle region, corners counter-clockwise from (x0, y0). */
export function rectangle(id: string, materialId: string, x0: number, x1: number, y0: number, y1: number): SolverRegion {
  return {
    id,
    materialId,
    vertices: [
      { x: x0, y: y0 },
      { x: x1, y: y0 },
      { x: x1, y: y1 },
      { x: x0, y: y1 },
    ],
  };
}

/** Case A.1: a slab 400 mm wide and 200 mm thick between a warm and a cold film. */
export function buildCase1(): SolverModel {
  return {
    regions: [rectangle('case1-r1', 'case1-mat', 0, 400, 0, 200)],
    materials: [{ id: 'case1-mat', conductivity: 1 }],
    bcs: [
      {
        id: 'case1-bc-int',
        type: 'convective',
        temperature: 20,
        filmCoefficient: 4,
        tag: 'interior',
        edges: [{ regionId: 'case1-r1', edgeIndex: 0 }],
      },
      {
        id: 'case1-bc-ext',
        type: 'convective',
        temperature: 0,
        filmCoefficient: 8,
        tag: 'exterior',
        edges: [{ regionId: 'case1-r1', edgeIndex: 2 }],
      },
    ],
  };
}

export interface Case1Reference {
  /** W/m² */
  q: number;
  /** W/(m·K), coupling coefficient of the 0.4 m wide slab */
  L2D: number;
  points: { label: string; x: number; y: number; reference: number }[];
}

export function analyticalCase1(): Case1Reference {
  const rsi = 0.25;
  const slab = 0.2 / 1;
  const rse = 0.125;
  const q = 20 / (rsi + slab + rse);
  const surfaceIn = 20 - q * rsi;
  return {
    q,
    L2D: (q * 0.4) / 20,
    points: [
      { label: 'T_si (y=0)', x: 200, y: 0, reference: surfaceIn },
      { label: 'T_mid (y=100)', x: 200, y: 100, reference: surfaceIn - (0.1 / 1) * q },
      { label: 'T_se (y=200)', x: 200, y: 200, reference: 0 + q * rse },
    ],
  };
}

// The region ids are historical names; the materials are those of the standard's figure.
const CASE2_REGIONS: [string, string, number, number, number, number][] = [
  ['case2-insul-body1', 'case2-mat-cork', 15, 500, 1.5, 35],
  ['case2-insul-body2', 'case2-mat-cork', 15, 500, 35, 36.5],
  ['case2-insul-body3', 'case2-mat-cork', 15, 500, 36.5, 41.5],
  ['case2-concrete-slab', 'case2-mat-concrete', 15, 500, 41.5, 47.5],
  ['case2-air-left', 'case2-mat-aluminum', 0, 1.5, 0, 36.5],
  ['case2-bottom-strip', 'case2-mat-aluminum', 1.5, 500, 0, 1.5],
  ['case2-concrete-left', 'case2-mat-concrete', 1.5, 15, 1.5, 35],
  ['case2-cork-gap', 'case2-mat-aluminum', 1.5, 15, 35, 36.5],
  ['case2-wood', 'case2-mat-wood', 0, 15, 36.5, 41.5],
  ['case2-aluminum', 'case2-mat-concrete', 0, 15, 41.5, 47.5],
];

const CASE2_POINTS: [string, number, number, number][] = [
  ['A', 0, 47.5, 7.1],
  ['B', 500, 47.5, 0.8],
  ['C', 0, 41.5, 7.9],
  ['D', 15, 41.5, 6.3],
  ['E', 500, 41.5, 0.8],
  ['F', 0, 36.5, 16.4],
  ['G', 15, 36.5, 16.3],
  ['H', 0, 0, 16.8],
  ['I', 500, 0, 18.3],
];

/** Case A.2: a two-dimensional detail with nine reference temperatures. */
export function buildCase2(): Case2Model {
  return {
    regions: CASE2_REGIONS.map(([id, material, x0, x1, y0, y1]) => rectangle(id, material, x0, x1, y0, y1)),
    materials: [
      { id: 'case2-mat-concrete', conductivity: 1.15 },
      { id: 'case2-mat-cork', conductivity: 0.029 },
      { id: 'case2-mat-wood', conductivity: 0.12 },
      { id: 'case2-mat-aluminum', conductivity: 230 },
    ],
    bcs: [
      {
        id: 'case2-bc-int',
        type: 'convective',
        temperature: 20,
        filmCoefficient: 1 / 0.11,
        tag: 'interior',
        edges: [
          { regionId: 'case2-air-left', edgeIndex: 0 },
          { regionId: 'case2-bottom-strip', edgeIndex: 0 },
        ],
      },
      {
        id: 'case2-bc-ext',
        type: 'convective',
        temperature: 0,
        filmCoefficient: 1 / 0.06,
        tag: 'exterior',
        edges: [
          { regionId: 'case2-concrete-slab', edgeIndex: 2 },
          { regionId: 'case2-aluminum', edgeIndex: 2 },
        ],
      },
    ],
    referenceTemperatures: CASE2_POINTS.map(([label, x, y, reference]) => ({ label, x, y, reference, tolerance: 0.1 })),
  };
}
