// Regions, conditions, groups and overlaps come from files and old edits: the
// model view draws whatever they hold without throwing.
import { expect, test } from 'vitest';
import { createDefaultTabViewSettings, TAB_IDS } from '../../model/defaults';
import type { BoundaryCondition, Group, Layer, Material, Region, RegionOverlap } from '../../model/types';
import { RecordingContext } from '../../results/testing/recording-context';
import { seededRandom } from '../../model/testing/seeded-random';
import { fixedTransform, noTheme } from '../../results/testing/fixtures';
import { GeometryRenderer } from './geometry-renderer';
import { GridRenderer } from './grid-renderer';

test('the geometry and grid renderers answer on 500 seeded broken scenes', () => {
  const random = seededRandom(9105);
  const pick = <T>(values: readonly T[]): T => values[Math.floor(random() * values.length)];
  const odd = [NaN, Infinity, -Infinity, 0, 1e308, -1e-308];
  const num = () => (random() < 0.15 ? pick(odd) : random() * 400 - 200);
  const text = () => pick(['', 'a', '#12', '#zzzzzz', 'red', '#00FF00', 'rgb(1,2,3)', 'x'.repeat(300), '\u0000', '#ffffff88']);
  const points = () => Array.from({ length: Math.floor(random() * 7) }, () => ({ x: num(), y: num() }));
  const ids = ['a', 'b', 'c', 'gone', ''];
  const renderer = new GeometryRenderer(noTheme);
  const grid = new GridRenderer(noTheme);

  for (let i = 0; i < 500; i++) {
    const layers: Layer[] = ids.slice(0, 3).map((id) => ({ id, name: text(), visible: random() < 0.7, calcActive: true, color: text(), materialId: pick(ids) }));
    const materials: Material[] = ids.map((id) => ({ id, name: text(), conductivity: num(), emissivity: 0.9, category: 'solid', color: text() }));
    const regions: Region[] = Array.from({ length: Math.floor(random() * 6) }, () => ({ id: pick(ids), name: text(), materialId: pick(ids), layerId: pick(ids), vertices: points() }));
    const bcs: BoundaryCondition[] = Array.from({ length: Math.floor(random() * 4) }, () => ({
      id: pick(ids),
      name: text(),
      type: 'convective',
      temperature: num(),
      filmCoefficient: num(),
      emissivity: 0.9,
      tag: pick(['interior', 'exterior', 'adiabatic', '', 'other']),
      color: random() < 0.5 ? text() : undefined,
      edges: Array.from({ length: Math.floor(random() * 5) }, () => ({ regionId: pick(ids), edgeIndex: pick([0, 1, 2, 5, -1, 1.5, NaN, 1e9]) })),
    }));
    const groups: Group[] = [{ id: 'g', name: text(), regionIds: [pick(ids), pick(ids)], bcIds: [], origin: { x: 0, y: 0 }, sourceFile: '' }];
    const overlaps: RegionOverlap[] = [{ regionA: 'a', regionB: 'b', overlapArea: num(), overlapPolygon: points() }];
    const tab = pick(TAB_IDS);
    const view = fixedTransform(pick([0.001, 0.5, 3, 1000]));
    const rec = new RecordingContext();
    const selected = new Set([pick(ids)]);
    expect(() => {
      renderer.render(rec.ctx, view, regions, materials, selected, bcs, random() < 0.5, random() < 0.5, layers, tab, random() < 0.5 ? createDefaultTabViewSettings(tab) : undefined);
      renderer.renderDimensions(rec.ctx, view, regions, selected, layers);
      renderer.renderGroups(rec.ctx, view, groups, regions);
      renderer.renderOverlaps(rec.ctx, view, overlaps);
      renderer.renderPreview(rec.ctx, view, points(), random() < 0.5);
      grid.render(rec.ctx, view, pick([1, 5, 0.001, NaN, -1, 1e6]), true, true);
    }, `scene ${i}`).not.toThrow();
  }
});
