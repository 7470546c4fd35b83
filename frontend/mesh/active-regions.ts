// The regions that are meshed and solved: those on calculation-active layers,
// in project order, reduced to what the mesher and the solver read. A mesh's
// `region_index` points into this list, not into the project's regions.

import type { SolverRegion } from '../fe/types';
import type { Project, Region } from '../model/types';

export function activeRegions(project: Pick<Project, 'regions' | 'layers'>): Region[] {
  const active = new Set(project.layers.filter((layer) => layer.calcActive).map((layer) => layer.id));
  return project.regions.filter((region) => active.has(region.layerId));
}

export function toSolverRegion(region: Region): SolverRegion {
  return { id: region.id, materialId: region.materialId, vertices: region.vertices.map(({ x, y }) => ({ x, y })) };
}
