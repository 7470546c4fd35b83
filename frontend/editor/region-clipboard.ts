// The editor's internal region clipboard (not the system clipboard): copies of regions that paste
// appends under new ids, each paste landing one step further along the diagonal.

import { movedCoordinate } from '../model/geometry';
import type { Point2D, Region } from '../model/types';

/** Each paste moves its copies, and then the clipboard itself, by this much in x and in y (mm). */
export const PASTE_OFFSET = 20;

/** Copies with their own vertex lists; merge history is not carried over. */
export function copyRegions(regions: readonly Region[]): Region[] {
  return regions.map(({ id, name, materialId, vertices, layerId }) => ({
    id,
    name,
    materialId,
    vertices: vertices.map((v) => ({ x: v.x, y: v.y })),
    layerId,
  }));
}

const shift = (vertices: readonly Point2D[], d: number): Point2D[] =>
  vertices.map((v) => ({ x: movedCoordinate(v.x, d), y: movedCoordinate(v.y, d) }));

/** The clipboard moved by one paste step; the names stay those of the sources. */
export function offsetClipboard(clipboard: readonly Region[]): Region[] {
  return clipboard.map((region) => ({ ...region, vertices: shift(region.vertices, PASTE_OFFSET) }));
}

/** The regions one paste appends: new ids, " (copy)" names, moved one paste step. */
export function pastedRegions(clipboard: readonly Region[], newId: () => string): Region[] {
  return offsetClipboard(clipboard).map((region) => ({ ...region, id: newId(), name: `${region.name} (copy)` }));
}
