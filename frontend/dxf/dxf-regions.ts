// Adding imported regions to a project inside one recorded update.

import { listAvailableMaterials } from '../model/materials';
import type { Project, Region } from '../model/types';

/**
 * Recipe for `updateProject`: appends the regions on the active layer and, as drawing a region
 * does, copies into the project every library material they use that it does not own yet, so the
 * project (and its THERM XML export) carries the material itself.
 */
export function appendImportedRegions(draft: Project, regions: readonly Region[]): void {
  for (const region of regions) {
    draft.regions.push({ ...region, vertices: region.vertices.map(({ x, y }) => ({ x, y })), layerId: draft.activeLayerId });
    if (draft.materials.some((m) => m.id === region.materialId)) continue;
    const material = listAvailableMaterials(draft).find((m) => m.id === region.materialId);
    if (material) draft.materials.push({ ...material });
  }
}
