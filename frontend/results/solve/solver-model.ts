// The part of a project that a calculation sends to the worker: the regions
// of calculation-active layers (the mesh's `region_index` points into this
// list), every boundary condition, and the materials the project can see.

import type { SolverBC, SolverMaterial, SolverModel } from '../../fe/types';
import { activeRegions, toSolverRegion } from '../../mesh/active-regions';
import { listAvailableMaterials } from '../../model/materials';
import type { BoundaryCondition, Project } from '../../model/types';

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

export function collectSolverModel(project: Project): SolverModel {
  return {
    regions: activeRegions(project).map(toSolverRegion),
    bcs: project.boundaryConditions.map(toSolverBC),
    materials: solverMaterials(project),
  };
}
