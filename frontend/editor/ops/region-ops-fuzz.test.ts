// Drawn outlines are taken as placed: crossing, repeated and collinear points reach the region
// operations. Every call must answer (an outcome, or the polygon library's own error) without
// leaving a half-made edit or a region the result does not fully describe.

import polygonClipping from 'polygon-clipping';
import { expect, test } from 'vitest';
import { polygonArea } from '../../model/geometry';
import { seededRandom } from '../../model/testing/seeded-random';
import type { Point2D } from '../../model/types';
import { RegionOps } from './region-ops';
import { opsEditor } from './testing/ops-editor';
import { projectWith, region } from '../../model/testing/fixtures';

/** Library area of a result: outer rings minus holes. */
function libraryArea(result: ReturnType<typeof polygonClipping.union>): number {
  const ringArea = (ring: [number, number][]) => polygonArea(ring.map(([x, y]) => ({ x, y })));
  return result.reduce((sum, polygon) => sum + polygon.reduce((s, ring, i) => s + (i === 0 ? 1 : -1) * ringArea(ring), 0), 0);
}

const ring = (vertices: Point2D[]): [number, number][] => vertices.map((v) => [v.x, v.y]);

test('random outlines: each operation answers, and a done union loses no area', () => {
  const random = seededRandom(1215);
  // A coarse grid makes shared points, collinear edges and crossings common.
  const point = (): Point2D => ({ x: Math.floor(random() * 6) * 5, y: Math.floor(random() * 6) * 5 });
  const outline = (): Point2D[] => Array.from({ length: 3 + Math.floor(random() * 5) }, point);
  const counts = { done: 0, refused: 0, threw: 0 };

  for (let round = 0; round < 400; round++) {
    const a = outline();
    const b = outline();
    const host = opsEditor(projectWith({ regions: [region('r1', a), region('r2', b)] }));
    const ops = new RegionOps(host.editor);
    const before = host.editor.project;
    const op = (['mergeRegions', 'subtractRegions', 'splitRegions'] as const)[round % 3];
    let outcome;
    try {
      outcome = ops[op]('r1', 'r2');
    } catch (error) {
      counts.threw++;
      expect(error).toBeInstanceOf(Error);
      expect(host.editor.project).toBe(before);
      continue;
    }
    if (!outcome.done) {
      counts.refused++;
      expect(host.editor.project).toBe(before);
      expect(host.editor.undoRedo.undoStack).toHaveLength(0);
      continue;
    }
    counts.done++;
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    for (const r of host.editor.project.regions) {
      expect(r.vertices.length).toBeGreaterThanOrEqual(3);
      expect(r.vertices.every((v) => Number.isFinite(v.x) && Number.isFinite(v.y))).toBe(true);
    }
    if (op === 'mergeRegions') {
      const union = polygonClipping.union([ring(a)], [ring(b)]);
      const merged = host.editor.project.regions.at(-1)!;
      if (union.length > 0) expect(polygonArea(merged.vertices)).toBeCloseTo(libraryArea(union), 6);
    }
    host.editor.undo();
    expect(host.editor.project).toEqual(before);
  }
  // The table is only worth its time when it reaches every branch.
  expect(counts.done).toBeGreaterThan(50);
  expect(counts.refused).toBeGreaterThan(20);
});
