import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, test } from 'vitest';
import { loadProjectText } from '../../model/file-access';
import { detectOverlaps, polygonArea } from '../../model/geometry';
import { exampleLabel } from './examples';

const EXAMPLES = resolve(import.meta.dirname, '../../../examples');

describe('the own-format examples', () => {
  test.each([
    ['wall-section', 'Wall', 3, 5, 3, 1, 1],
    ['window-frame', 'Frame', 4, 2, 7, 2, 2],
    ['balcony-thermal-bridge', 'Thermal Bridge', 3, 10, 8, 5, 1],
    ['steel-stud-wall', 'Stud Wall', 4, 2.5, 5, 1, 1],
  ])('%s reads as a project of counter-clockwise rectangles without overlaps', (name, layer, level, grid, regions, exteriorEdges, interiorEdges) => {
    const text = readFileSync(resolve(EXAMPLES, `${name}.vandra.json`), 'utf8');
    const raw = JSON.parse(text) as Record<string, unknown>;
    // The file itself: materials in the map form, no sheets, no components, no results.
    expect([Array.isArray(raw.materials), raw.sheets, raw.psiComponents, 'results' in raw]).toEqual([false, [], [], false]);
    const { project, results, groupResults } = loadProjectText(text);
    expect(results).toBeNull();
    expect(groupResults).toBeNull();
    expect(project.layers.map((l) => [l.id, l.name, l.visible, l.calcActive])).toEqual([['layer-1', layer, true, true]]);
    expect([project.meshSettings.refinementLevel, project.grid.size, project.grid.snapTolerance]).toEqual([level, grid, 1]);
    expect(project.regions).toHaveLength(regions);
    for (const region of project.regions) {
      const [a, b, c, d] = region.vertices;
      expect(region.vertices).toHaveLength(4);
      // From the lower-left corner counter-clockwise: edge 0 bottom, 1 right, 2 top, 3 left.
      expect([a.y === b.y, b.x === c.x, c.y === d.y, d.x === a.x, a.x < b.x, b.y < c.y]).toEqual([true, true, true, true, true, true]);
      expect(polygonArea(region.vertices)).toBeGreaterThan(0);
      expect(project.materials.some((m) => m.id === region.materialId)).toBe(true);
    }
    expect(detectOverlaps(project.regions)).toEqual([]);
    const [exterior, interior] = project.boundaryConditions;
    expect([exterior.tag, exterior.temperature, exterior.filmCoefficient, exterior.edges.length]).toEqual(['exterior', 0, 25, exteriorEdges]);
    expect([interior.tag, interior.temperature, interior.filmCoefficient, interior.edges.length]).toEqual(['interior', 20, 7.69, interiorEdges]);
  });

  test.each([
    ['2. Window Frame', 'Window Frame'],
    ['  9. Spacer (THMX) ', 'Spacer (THMX)'],
    ['Untitled', 'Untitled'],
  ])('label of %j is %j', (text, label) => expect(exampleLabel(text)).toBe(label));
});
