// Recipes for imported groups: deleting one with its contents, or dissolving only its record.

import type { GroupImport } from '../../model/group-import';
import type { Group, Project } from '../../model/types';
import { removeRegionsAndTheirEdges } from './condition-upkeep';
import type { ProjectRecipe } from './types';

/** Its regions, its conditions, other conditions' edges on its regions, bare conditions, the record. */
export function deleteGroupRecipe(project: Project, id: string): ProjectRecipe {
  const group = project.groups.find((g) => g.id === id);
  if (!group) return () => {};
  const regionIds = new Set(group.regionIds);
  const bcIds = new Set(group.bcIds);
  return (draft) => {
    draft.boundaryConditions = draft.boundaryConditions.filter((c) => !bcIds.has(c.id));
    removeRegionsAndTheirEdges(draft, regionIds);
    draft.groups = draft.groups.filter((g) => g.id !== id);
  };
}

export function ungroupRecipe(id: string): ProjectRecipe {
  return (draft) => {
    if (draft.groups.some((g) => g.id === id)) draft.groups = draft.groups.filter((g) => g.id !== id);
  };
}

/** The first of an import's two recorded changes: kept materials, regions and conditions. */
export function appendImportedContentsRecipe({ materials, regions, boundaryConditions }: GroupImport): ProjectRecipe {
  return (draft) => {
    draft.materials.push(...materials);
    draft.regions.push(...regions);
    draft.boundaryConditions.push(...boundaryConditions);
  };
}

/** The second: the group record, when any region came in. */
export function appendGroupRecipe(group: Group): ProjectRecipe {
  return (draft) => {
    draft.groups.push(group);
  };
}
