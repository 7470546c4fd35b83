// Union, difference, split and unmerge of regions. Results get new ids and carry no edge
// assignments; references to the removed sources stay in their conditions, so that undo, which
// brings the sources back under their old ids, makes them valid again.
//
// A region is one outline without holes. When the polygon result is several pieces or has a hole,
// keeping only its first outer ring would silently lose part of the shape (a union of regions
// touching at a corner would keep only A), so the operation is refused instead.

import { newRegionId } from '../../model/ids';
import { booleanResultShape, hasFiniteVertices, splitPolygons, subtractPolygon, unionPolygons } from '../../model/geometry';
import type { OutlineShape } from '../../model/geometry';
import type { Point2D, Project, Region } from '../../model/types';
import { refused, selectOnly } from './types';
import type { OpPlan, OpRefusal } from './types';

function copyRegion(region: Region): Region {
  const copy: Region = { ...region, vertices: region.vertices.map((v) => ({ x: v.x, y: v.y })) };
  if (region.children) copy.children = region.children.map(copyRegion);
  return copy;
}

function findPair(project: Project, aId: string, bId: string): [Region, Region] | OpRefusal {
  const a = project.regions.find((r) => r.id === aId);
  const b = project.regions.find((r) => r.id === bId);
  if (!a || !b) return 'missing-region';
  // The clipping library would throw on such a vertex; no stand-in value is ever made up for it.
  if (!hasFiniteVertices(a.vertices) || !hasFiniteVertices(b.vertices)) return 'vertex-not-a-number';
  return [a, b];
}

/** Refusal for a shape that cannot become one region; "empty" is left to the fallbacks. */
function shapeRefusal(shape: OutlineShape): OpRefusal | null {
  if (shape === 'several') return 'several-pieces';
  if (shape === 'holed') return 'holes';
  return null;
}

function planCombined(
  project: Project,
  aId: string,
  bId: string,
  kind: 'union' | 'difference',
): OpPlan {
  const pair = findPair(project, aId, bId);
  if (typeof pair === 'string') return refused(pair);
  const [a, b] = pair;
  const refusal = shapeRefusal(booleanResultShape(kind, a.vertices, b.vertices));
  if (refusal) return refused(refusal);
  const vertices = kind === 'union' ? unionPolygons(a.vertices, b.vertices) : subtractPolygon(a.vertices, b.vertices);
  const id = newRegionId();
  const merged: Region = {
    id,
    name: `${a.name}${kind === 'union' ? ' + ' : ' - '}${b.name}`,
    materialId: a.materialId,
    vertices,
    layerId: a.layerId,
    children: [copyRegion(a), copyRegion(b)],
    isMerged: true,
  };
  // A difference keeps B in place.
  const removed = kind === 'union' ? new Set([a.id, b.id]) : new Set([a.id]);
  return {
    ok: true,
    edit: {
      recipe: (draft) => {
        draft.regions = draft.regions.filter((r) => !removed.has(r.id));
        draft.regions.push(merged);
      },
      selection: selectOnly(id),
    },
  };
}

export const planMerge = (project: Project, aId: string, bId: string): OpPlan => planCombined(project, aId, bId, 'union');
export const planSubtract = (project: Project, aId: string, bId: string): OpPlan =>
  planCombined(project, aId, bId, 'difference');

export function planSplit(project: Project, aId: string, bId: string): OpPlan {
  const pair = findPair(project, aId, bId);
  if (typeof pair === 'string') return refused(pair);
  const [a, b] = pair;
  const common = booleanResultShape('intersection', a.vertices, b.vertices);
  const commonRefusal = shapeRefusal(common);
  if (commonRefusal) return refused(commonRefusal);
  let aShape: OutlineShape = 'one';
  let bShape: OutlineShape = 'one';
  if (common === 'one') {
    aShape = booleanResultShape('difference', a.vertices, b.vertices);
    bShape = booleanResultShape('difference', b.vertices, a.vertices);
    const refusal = shapeRefusal(aShape) ?? shapeRefusal(bShape);
    if (refusal) return refused(refusal);
  }
  const { aOnly, bOnly, intersection } = splitPolygons(a.vertices, b.vertices);
  // An exclusive part that is empty stays out: the difference's fallback would give the whole
  // source again, stacked on the common part.
  const parts: { vertices: Point2D[]; name: string; from: Region }[] = [];
  if (aShape !== 'empty') parts.push({ vertices: aOnly, name: a.name, from: a });
  if (bShape !== 'empty') parts.push({ vertices: bOnly, name: b.name, from: b });
  parts.push({ vertices: intersection, name: `${a.name} ∩ ${b.name}`, from: a });
  const added: Region[] = parts
    .filter((part) => part.vertices.length >= 3)
    .map((part) => ({
      id: newRegionId(),
      name: part.name,
      materialId: part.from.materialId,
      vertices: part.vertices,
      layerId: part.from.layerId,
    }));
  return {
    ok: true,
    edit: {
      recipe: (draft) => {
        draft.regions = draft.regions.filter((r) => r.id !== a.id && r.id !== b.id);
        draft.regions.push(...added);
      },
      selection: selectOnly(),
    },
  };
}

export function planUnmerge(project: Project, id: string): OpPlan {
  const region = project.regions.find((r) => r.id === id);
  if (!region) return refused('missing-region');
  if (!region.isMerged || !region.children?.length) return refused('not-merged');
  const restored = region.children.map((child) => ({ ...copyRegion(child), id: newRegionId() }));
  return {
    ok: true,
    edit: {
      recipe: (draft) => {
        draft.regions = draft.regions.filter((r) => r.id !== id);
        draft.regions.push(...restored);
      },
      selection: selectOnly(),
    },
  };
}
