// Small projects for the writer's tests: two regions, one own and one library material, and a
// condition of each type on their edges.
import { createDefaultProject } from '../../model/defaults';
import type { Project } from '../../model/types';

const rect = (x0: number, y0: number, x1: number, y1: number) => [
  { x: x0, y: y0 }, { x: x1, y: y0 }, { x: x1, y: y1 }, { x: x0, y: y1 },
];

export function twoRegionProject(): Project {
  const project = createDefaultProject();
  return {
    ...project,
    meshSettings: { ...project.meshSettings, refinementLevel: 4 },
    materials: [
      { id: 'frame', name: 'Pine & "Oak" <frame>', conductivity: 0.13, emissivity: 0.9, category: 'solid', color: '#8b6914' },
      { id: 'gap', name: "Air's gap", conductivity: 0.024, emissivity: 0, category: 'gas', color: 'blue' },
    ],
    regions: [
      { id: 'r1', name: 'Frame', materialId: 'frame', layerId: 'layer-1', vertices: rect(0, 0, 60.125, 40) },
      { id: 'r2', name: 'Glazing', materialId: 'glass', layerId: 'layer-1', vertices: rect(60.125, 0, 84.5, 40.333) },
    ],
    boundaryConditions: [
      { id: 'bc1', name: 'CEN Interior', type: 'convective', temperature: 20, filmCoefficient: 7.69, emissivity: 0, tag: 'interior', edges: [{ regionId: 'r2', edgeIndex: 1 }] },
      { id: 'bc2', name: 'Cold face', type: 'fixed_temp', temperature: -18, filmCoefficient: 0, emissivity: 0.84, tag: 'exterior', edges: [{ regionId: 'r1', edgeIndex: 3 }, { regionId: 'gone', edgeIndex: 0 }, { regionId: 'r1', edgeIndex: 4 }] },
      { id: 'bc3', name: 'Adiabatic', type: 'adiabatic', temperature: 0, filmCoefficient: 0, emissivity: 0, tag: 'adiabatic', edges: [{ regionId: 'r1', edgeIndex: 0 }, { regionId: 'r2', edgeIndex: 0 }] },
    ],
  };
}
