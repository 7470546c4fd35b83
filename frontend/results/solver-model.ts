// The part of a project that a calculation sends to the worker: the regions
// of calculation-active layers (the mesh's `region_index` points into this
// list), every boundary condition, and the materials the project can see.

import type { SolverBC, SolverMaterial, SolverModel, SolverRegion } from '../fe/types';
import { listAvailableMaterials } from '../model/materials';
import type { BoundaryCondition, Project, Region } from '../model/types';

export function toSolverRegion(region: Region): SolverRegion {
  return { id: region.id, materialId: region.materialId, vertices: region.vertices.map(({ x, y }) => ({ x, y })) };
}

export function toSolverBC(bc: BoundaryCondition): SolverBC {
  return {
    id: bc.id,
    type: bc.type,
    temperature: bc.temperature,
    filmCoefficient: bc.filmCoefficient,
    tag: bc.tag,
    edges: bc.edges.map(({ regionId, edgeIndex }) => ({ regionId, edgeIndex })),
  };
}

/** The project's own materials first, then the library entries it does not replace. */
export function solverMaterials(project: Pick<Project, 'materials'>): SolverMaterial[] {
  return listAvailableMaterials(project).map(({ id, conductivity }) => ({ id, conductivity }));
}

/** Regions whose layer is calculation-active, in project order. */
export function activeRegions(project: Pick<Project, 'regions' | 'layers'>): Region[] {
  const active = new Set(project.layers.filter((layer) => layer.calcActive).map((layer) => layer.id));
  return project.regions.filter((region) => active.has(region.layerId));
}

export function collectSolverModel(project: Project): SolverModel {
  return {
    regions: activeRegions(project).map(toSolverRegion),
    bcs: project.boundaryConditions.map(toSolverBC),
    materials: solverMaterials(project),
  };
}
