import { describe, expect, it } from 'vitest';
import { createDefaultProject } from '../../model/defaults';
import { detectOverlaps } from '../../model/geometry';
import { rect, region } from '../../model/testing/fixtures';
import type { BoundaryCondition, Project, Region } from '../../model/types';
import { calculationPreCheck, overlapDeclinedText, overlapQuestion } from './calc-checks';
import { activeRegions } from '../../mesh/active-regions';
import { collectSolverModel } from './solver-model';

const square = (id: string, x: number, layerId: string, name = ''): Region =>
  region(id, rect(x, 0), { name, materialId: 'concrete', layerId });
const condition = (id: string, edges: BoundaryCondition['edges']): BoundaryCondition => ({
  id, name: id, type: 'convective', temperature: 20, filmCoefficient: 7.7, emissivity: 0.9, tag: 'interior', edges,
});

/** A default project with a second, inactive layer. */
function project(regions: Region[], bcs: BoundaryCondition[]): Project {
  const base = createDefaultProject();
  const layers = [{ ...base.layers[0], calcActive: true }, { ...base.layers[0], id: 'off', calcActive: false }];
  return { ...base, layers, regions, boundaryConditions: bcs };
}

describe('calculation pre-checks', () => {
  const active = createDefaultProject().layers[0].id;
  it.each([
    ['no regions', [], [], '⚠ No calc-active regions. Enable at least one region for calculation.', 'geometry'],
    ['regions only on an inactive layer', [square('r1', 0, 'off')], [condition('bc1', [{ regionId: 'r1', edgeIndex: 0 }])],
      '⚠ No calc-active regions. Enable at least one region for calculation.', 'geometry'],
    ['no conditions', [square('r1', 0, active)], [], '⚠ Add boundary conditions first', 'boundary'],
    ['conditions without edges', [square('r1', 0, active)], [condition('bc1', []), condition('bc2', [])],
      '⚠ Assign edges to boundary conditions first', 'boundary'],
  ])('%s', (_name, regions, bcs, text, tab) => {
    expect(calculationPreCheck(project(regions, bcs))).toEqual({ text, tab });
  });

  it('passes a model with one assigned edge, wherever it points', () => {
    const model = project([square('r1', 0, active)], [condition('bc1', []), condition('bc2', [{ regionId: 'gone', edgeIndex: 7 }])]);
    expect(calculationPreCheck(model)).toBeNull();
  });
});

describe('solver model', () => {
  it('sends the active regions in project order, all conditions and the project materials before the library', () => {
    const active = createDefaultProject().layers[0].id;
    const base = project([square('r1', 0, 'off'), square('r2', 20, active), square('r3', 40, active)], [condition('bc1', [])]);
    const own = { id: 'concrete', name: 'Mine', conductivity: 0.5, emissivity: 0.9, category: 'solid', color: '#000' };
    const model = collectSolverModel({ ...base, materials: [own] });
    expect(model.regions.map((r) => r.id)).toEqual(['r2', 'r3']);
    expect(model.bcs).toEqual([{ id: 'bc1', type: 'convective', temperature: 20, filmCoefficient: 7.7, tag: 'interior', edges: [] }]);
    expect(model.materials[0]).toEqual({ id: 'concrete', conductivity: 0.5 });
    expect(model.materials.filter((m) => m.id === 'concrete')).toHaveLength(1);
    expect(model.materials.length).toBe(36);
  });
});

describe('overlap question', () => {
  it('names each pair with its area, falling back to the id for an unnamed region', () => {
    const active = createDefaultProject().layers[0].id;
    const regions = [square('r1', 0, active, 'Frame'), square('r2', 5, active), square('r3', 50, 'off'), square('r4', 52, 'off')];
    const overlaps = detectOverlaps(activeRegions(project(regions, [])));
    expect(overlaps).toHaveLength(1);
    expect(overlapQuestion(overlaps, regions)).toBe(
      '⚠ 1 overlapping region pair(s) detected:\n\n  • Frame ↔ r2 (50.0 mm²)\n\n' +
        'Overlapping regions may cause incorrect FEM results.\n\nClick OK to continue anyway, or Cancel to fix manually.',
    );
    expect(overlapDeclinedText(1)).toBe('⚠ 1 overlapping region(s) — fix before calculating');
  });
});
