// Recipes for adding, deleting and dragging regions. Drag steps keep ids and vertex counts, so
// boundary-condition assignments stay on the same edges, and leave a coordinate that is not a
// number as it is.

import { movedCoordinate } from '../../model/geometry';
import { newRegionId } from '../../model/ids';
import { FALLBACK_MATERIAL_ID, listAvailableMaterials } from '../../model/materials';
import type { Point2D, Project } from '../../model/types';
import { removeRegionsAndTheirEdges } from './condition-upkeep';
import { selectOnly } from './types';
import type { ProjectRecipe, RegionEdit } from './types';

const copyPoints = (vertices: readonly Point2D[]): Point2D[] => vertices.map((v) => ({ x: v.x, y: v.y }));

/** The active layer's material, or the library's first when no layer carries the active id. */
function newRegionMaterialId(project: Project): string {
  return project.layers.find((layer) => layer.id === project.activeLayerId)?.materialId ?? FALLBACK_MATERIAL_ID;
}

export function planAddRegion(project: Project, vertices: readonly Point2D[]): RegionEdit {
  const id = newRegionId();
  const materialId = newRegionMaterialId(project);
  const name = `Region ${project.regions.length + 1}`;
  // The material goes in with the region, so one undo takes both away.
  const missing = project.materials.some((m) => m.id === materialId)
    ? undefined
    : listAvailableMaterials(project).find((m) => m.id === materialId);
  const points = copyPoints(vertices);
  return {
    recipe: (draft) => {
      draft.regions.push({ id, name, materialId, vertices: points, layerId: project.activeLayerId });
      if (missing) draft.materials.push({ ...missing });
    },
    selection: selectOnly(id),
  };
}

export function planDeleteRegion(id: string): RegionEdit {
  return {
    recipe: (draft) => removeRegionsAndTheirEdges(draft, new Set([id])),
    selection: { kind: 'without', id },
  };
}

/** One drag step of a whole region; an unknown id changes nothing. */
export function moveRegionRecipe(id: string, dx: number, dy: number): ProjectRecipe {
  return (draft) => {
    const region = draft.regions.find((r) => r.id === id);
    if (!region) return;
    for (const v of region.vertices) {
      v.x = movedCoordinate(v.x, dx);
      v.y = movedCoordinate(v.y, dy);
    }
  };
}

/** One step of a vertex drag: the vertex goes to the point. */
export function moveVertexRecipe(regionId: string, index: number, to: Point2D): ProjectRecipe {
  return (draft) => {
    const vertex = draft.regions.find((r) => r.id === regionId)?.vertices[index];
    if (!vertex) return;
    vertex.x = to.x;
    vertex.y = to.y;
  };
}

/** One step of an edge drag: both end vertices of edge i (i → i + 1 mod n) move by (dx, dy). */
export function moveEdgeRecipe(regionId: string, edgeIndex: number, dx: number, dy: number): ProjectRecipe {
  return (draft) => {
    const vertices = draft.regions.find((r) => r.id === regionId)?.vertices;
    if (!vertices || edgeIndex < 0 || edgeIndex >= vertices.length) return;
    for (const v of [vertices[edgeIndex], vertices[(edgeIndex + 1) % vertices.length]]) {
      v.x = movedCoordinate(v.x, dx);
      v.y = movedCoordinate(v.y, dy);
    }
  };
}
