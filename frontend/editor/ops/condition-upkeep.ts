// Edge references of boundary conditions after regions leave the project. A condition left without
// edges goes too, including one that never had any (a preset just added).

import type { Draft } from 'immer';
import type { EdgeRef, Project } from '../../model/types';

export function dropEdgesWhere(draft: Draft<Project>, stale: (edge: EdgeRef) => boolean): void {
  for (const condition of draft.boundaryConditions) {
    if (condition.edges.some(stale)) condition.edges = condition.edges.filter((edge) => !stale(edge));
  }
}

export function dropConditionsWithoutEdges(draft: Draft<Project>): void {
  if (draft.boundaryConditions.some((c) => c.edges.length === 0)) {
    draft.boundaryConditions = draft.boundaryConditions.filter((c) => c.edges.length > 0);
  }
}

/** Removes the regions with these ids, their edge references, and the conditions left bare. */
export function removeRegionsAndTheirEdges(draft: Draft<Project>, ids: ReadonlySet<string>): void {
  if (draft.regions.some((r) => ids.has(r.id))) draft.regions = draft.regions.filter((r) => !ids.has(r.id));
  dropEdgesWhere(draft, (edge) => ids.has(edge.regionId));
  dropConditionsWithoutEdges(draft);
}
