// Import as Group: the contents of another project, placed to the right of the current model and
// given fresh ids, ready to be appended (materials, regions and conditions in one recorded change,
// then the group record in a second).

import { boundingBox, isFinitePoint, movedCoordinate } from './geometry';
import { newBCId, newRegionId, raiseIdCountersPast } from './ids';
import { listAvailableMaterials } from './materials';
import type { BoundaryCondition, EdgeRef, Group, Material, Project, Region } from './types';

/** Gap between the current model's rightmost vertex and the imported group's left edge, mm. */
const GROUP_GAP_MM = 50;

export interface GroupImport {
  /** Imported materials the current project lacks, and renamed copies of clashing ones. */
  materials: Material[];
  regions: Region[];
  /** Only conditions that keep at least one edge on an imported region. */
  boundaryConditions: BoundaryCondition[];
  /** Null when no region came in: then no group is recorded. */
  group: Group | null;
}

/** "sill.vandra.json" → "sill", "head_CMA.thmx" → "head_CMA". */
export function groupNameOf(fileName: string): string {
  return fileName.replace(/\.[^.]*$/, '').replace(/\.vandra$/i, '');
}

/** Over the vertices that are numbers, as drawn: null would place the group as if it were 0. */
const boundsOf = (regions: readonly Region[]) => boundingBox(regions.flatMap((r) => r.vertices));

const sameMaterial = (a: Material, b: Material): boolean =>
  a.name === b.name &&
  a.conductivity === b.conductivity &&
  a.emissivity === b.emissivity &&
  a.category === b.category &&
  a.color === b.color;

function* materialIdsOf(regions: readonly Region[]): Generator<string> {
  for (const region of regions) {
    yield region.materialId;
    if (region.children) yield* materialIdsOf(region.children);
  }
}

/**
 * Which imported materials to add and under which id each imported material id is used. A
 * material whose id the current project already resolves to other values (its own entry, or the
 * library entry when it has none) comes in under a new id, so its regions keep their own
 * conductivity instead of silently taking the current project's.
 */
function planMaterials(current: Project, imported: Project): { added: Material[]; idMap: Map<string, string> } {
  const currentById = new Map<string, Material>();
  for (const m of listAvailableMaterials(current)) if (!currentById.has(m.id)) currentById.set(m.id, m);
  const importedById = new Map<string, Material>();
  for (const m of listAvailableMaterials(imported)) if (!importedById.has(m.id)) importedById.set(m.id, m);
  const owned = new Set(current.materials.map((m) => m.id));
  const taken = new Set([...currentById.keys(), ...importedById.keys()]);
  const added: Material[] = [];
  const idMap = new Map<string, string>();

  const freshId = (id: string): string => {
    let n = 2;
    while (taken.has(`${id}-${n}`)) n++;
    taken.add(`${id}-${n}`);
    return `${id}-${n}`;
  };
  const take = (material: Material): void => {
    const present = currentById.get(material.id);
    if (present && !sameMaterial(present, material)) {
      const id = freshId(material.id);
      idMap.set(material.id, id);
      added.push({ ...material, id });
    } else if (!owned.has(material.id)) {
      added.push({ ...material });
    }
  };

  const seen = new Set<string>();
  for (const material of imported.materials) {
    if (seen.has(material.id)) continue;
    seen.add(material.id);
    take(material);
  }
  // Library entries the imported regions use without owning them may be owned differently here.
  for (const id of new Set(materialIdsOf(imported.regions))) {
    if (seen.has(id)) continue;
    seen.add(id);
    const material = importedById.get(id);
    const present = currentById.get(id);
    if (material && present && !sameMaterial(present, material)) take(material);
  }
  return { added, idMap };
}

/** Shifted in x, on the given layer, with materials renamed, at every depth of `children`. */
function placeRegion(region: Region, dx: number, layerId: string, materialIds: Map<string, string>): Region {
  const placed: Region = {
    ...region,
    materialId: materialIds.get(region.materialId) ?? region.materialId,
    vertices: region.vertices.map((v) => ({ x: movedCoordinate(v.x, dx), y: v.y })),
    layerId,
  };
  if (region.children) placed.children = region.children.map((c) => placeRegion(c, dx, layerId, materialIds));
  return placed;
}

function uniqueGroupId(current: Project, now: number): string {
  let stamp = now;
  while (current.groups.some((g) => g.id === `grp-${stamp}`)) stamp++;
  return `grp-${stamp}`;
}

/**
 * Builds the imported contents. Reading the file moved the id counters to its numbers, so they
 * are first raised past every id of the current project.
 */
export function buildGroupImport(current: Project, imported: Project, fileName: string, now = Date.now()): GroupImport {
  raiseIdCountersPast(current);
  const here = boundsOf(current.regions);
  const left = here ? here.maxX + GROUP_GAP_MM : 0;
  const dx = left - (boundsOf(imported.regions)?.minX ?? left);
  const { added, idMap: materialIds } = planMaterials(current, imported);

  const regionIds = new Map<string, string>();
  const regions = imported.regions.map((region) => {
    const id = newRegionId();
    regionIds.set(region.id, id);
    return { ...placeRegion(region, dx, current.activeLayerId, materialIds), id };
  });

  const boundaryConditions: BoundaryCondition[] = [];
  for (const condition of imported.boundaryConditions) {
    const edges: EdgeRef[] = condition.edges
      .filter((e) => regionIds.has(e.regionId))
      .map((e) => ({ regionId: regionIds.get(e.regionId)!, edgeIndex: e.edgeIndex }));
    if (edges.length > 0) boundaryConditions.push({ ...condition, id: newBCId(), edges });
  }

  const group: Group | null =
    regions.length === 0
      ? null
      : {
          id: uniqueGroupId(current, now),
          name: groupNameOf(fileName),
          regionIds: regions.map((r) => r.id),
          bcIds: boundaryConditions.map((c) => c.id),
          // Saved with the group: a point that is not a number would be written as null.
          origin: { ...(regions.flatMap((r) => r.vertices).find(isFinitePoint) ?? { x: left, y: 0 }) },
          sourceFile: fileName,
        };
  return { materials: added, regions, boundaryConditions, group };
}
