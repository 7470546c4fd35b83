import { beforeEach, describe, expect, test, vi } from 'vitest';
import type { Project, Region } from './types';

// The counters are module state: every test starts from a freshly loaded page.
type Model = typeof import('./index');
let model: Model;
beforeEach(async () => {
  vi.resetModules();
  model = await import('./index');
});

const region = (id: string, children?: Region[]): Region => ({
  id,
  name: id,
  materialId: 'concrete',
  vertices: [],
  layerId: 'layer-1',
  ...(children ? { children, isMerged: true } : {}),
});

describe('id counters', () => {
  test('first ids after the page loads', () => {
    expect([
      model.newRegionId(),
      model.newBCId(),
      model.newLayerId(),
      model.newSheetId(),
      model.newViewportId(),
      model.newAnnotationId(),
      model.newRegionId(),
    ]).toEqual(['r1', 'bc1', 'layer-5', 'sheet_1', 'vp_1', 'ann_1', 'r2']);
  });

  test.each([
    { ids: ['r2', 'r10', 'region-7', 'R5'], next: 'r11' },
    { ids: [], next: 'r1' },
    { ids: ['r007', 'rx', 'r', ' r3'], next: 'r8' },
  ])('resyncRegionIds over $ids gives $next', ({ ids, next }) => {
    model.newRegionId();
    model.newRegionId();
    model.newRegionId(); // a resync may also move the counter down
    model.resyncRegionIds(ids.map((id) => region(id)));
    expect(model.newRegionId()).toBe(next);
  });

  test('region resync looks into the children of merged regions', () => {
    model.resyncRegionIds([region('r3', [region('r12'), region('r4')])]);
    expect(model.newRegionId()).toBe('r13');
  });

  test.each([
    { layers: ['layer-1', 'layer-2', 'layer-3', 'layer-4'], next: 'layer-5' },
    { layers: ['layer-1', 'layer-9'], next: 'layer-10' },
    { layers: [], next: 'layer-1' },
  ])('resyncLayerIds over $layers gives $next', ({ layers, next }) => {
    model.resyncLayerIds(layers.map((id) => ({ id })));
    expect(model.newLayerId()).toBe(next);
  });

  test('resyncBCIds ignores other forms', () => {
    model.resyncBCIds([{ id: 'bc4' }, { id: 'bc-9' }, { id: 'interior' }]);
    expect(model.newBCId()).toBe('bc5');
  });

  test('numbers beyond exact floating-point integers still give unique, advancing ids', () => {
    model.resyncRegionIds([region('r99999999999999999999'), region('r1000000000000000000000')]);
    const drawn = [model.newRegionId(), model.newRegionId()];
    expect(drawn).toEqual(['r1000000000000000000001', 'r1000000000000000000002']);
    model.resyncRegionIds([region(drawn[1])]);
    expect(model.newRegionId()).toBe('r1000000000000000000003');
  });
});

describe('raising the counters past the current project', () => {
  function projectUsing(n: number): Project {
    const project = model.createDefaultProject();
    project.regions = Array.from({ length: n }, (_, i) => region(`r${i + 1}`));
    project.boundaryConditions = [{ ...model.createBCFromPreset(model.boundaryPresets[0]), id: 'bc7' }];
    project.sheets[0].annotations = [{ id: 'ann_3', type: 'legend', x: 0, y: 0, data: { legendType: 'materials' } }];
    return project;
  }

  test('group import of r1..r3 into a project using r1..r20 draws r21..r23, then r24', () => {
    const current = projectUsing(20);
    const imported = model.readProjectFile({ regions: [1, 2, 3].map((n) => ({ id: `r${n}`, polygon: [] })) });
    expect(model.newRegionId()).toBe('r4'); // the read left the counter at the imported file's numbers
    model.raiseIdCountersPast(current);
    expect(imported.regions.map(() => model.newRegionId())).toEqual(['r21', 'r22', 'r23']);
    expect(model.newRegionId()).toBe('r24');
  });

  test('raises every kind but never lowers one', () => {
    const current = projectUsing(2);
    for (let i = 0; i < 30; i++) model.newRegionId();
    model.raiseIdCountersPast(current);
    expect(model.newRegionId()).toBe('r31');
    expect(model.newBCId()).toBe('bc8');
    expect(model.newAnnotationId()).toBe('ann_4');
    expect(model.newLayerId()).toBe('layer-5');
  });

  test('a dismissed recovery offer whose only layer is layer-1 leaves the next layer at layer-5', () => {
    const current = model.createDefaultProject();
    model.readProjectFile({ layers: [{ id: 'layer-1', name: 'Only' }] });
    model.raiseIdCountersPast(current);
    expect(model.newLayerId()).toBe('layer-5');
  });
});
