import { describe, expect, test } from 'vitest';
import type { Point2D, Project } from '../../model/types';
import { RegionOps } from './region-ops';
import { moveEdgeRecipe, moveVertexRecipe } from './region-recipes';
import { opsEditor } from './testing/ops-editor';
import { condition, corners, edge, projectWith, rect, region } from '../../model/testing/fixtures';

function setUp(project: Project) {
  const host = opsEditor(project);
  return { host, ops: new RegionOps(host.editor) };
}

const ids = (project: Project) => project.regions.map((r) => r.id);
const names = (project: Project) => project.regions.map((r) => r.name);

describe('addRegion', () => {
  test('names by count, takes the active layer and its material, selects only the new region', () => {
    const { host, ops } = setUp(projectWith({ regions: [region('r4', rect(0, 0))], activeLayerId: 'layer-2' }));
    host.editor.selection.selectRegion('r4');
    ops.addRegion(rect(20, 0));
    const added = host.editor.project.regions[1];
    expect(added).toMatchObject({ id: 'r5', name: 'Region 2', materialId: 'glass', layerId: 'layer-2' });
    expect(added.vertices).toEqual(rect(20, 0));
    expect(host.selectedIds()).toEqual(['r5']);
    expect(host.notifications()).toBe(1);
  });

  test('a material missing from the project comes in with the region and leaves with one undo', () => {
    const { host, ops } = setUp(projectWith({}));
    ops.addRegion(rect(0, 0));
    expect(host.editor.project.materials.map((m) => m.id)).toEqual(['wood']);
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    host.editor.undo();
    expect(host.editor.project.regions).toEqual([]);
    expect(host.editor.project.materials).toEqual([]);
  });

  test('a material the project owns is not added twice', () => {
    const own = { id: 'wood', name: 'Oak', conductivity: 0.2, emissivity: 0.9, category: 'solid', color: '#775500' };
    const { host, ops } = setUp(projectWith({ materials: [own] }));
    ops.addRegion(rect(0, 0));
    expect(host.editor.project.materials).toEqual([own]);
  });

  test('without a layer of the active id the library\'s first material is used', () => {
    const { host, ops } = setUp(projectWith({ activeLayerId: 'layer-gone' }));
    ops.addRegion(rect(0, 0));
    expect(host.editor.project.regions[0]).toMatchObject({ materialId: 'concrete', layerId: 'layer-gone' });
    expect(host.editor.project.materials.map((m) => m.id)).toEqual(['concrete']);
  });

  test('names may repeat after a deletion', () => {
    const { host, ops } = setUp(projectWith({}));
    ops.addRegion(rect(0, 0));
    ops.addRegion(rect(20, 0));
    ops.deleteRegion(host.editor.project.regions[0].id);
    ops.addRegion(rect(40, 0));
    expect(names(host.editor.project)).toEqual(['Region 2', 'Region 2']);
  });
});

describe('deleteRegion', () => {
  test('drops its edges, conditions left bare and conditions that never had edges; other selected ids stay', () => {
    const { host, ops } = setUp(
      projectWith({
        regions: [region('r1', rect(0, 0)), region('r2', rect(10, 0))],
        boundaryConditions: [
          condition('bc1', [edge('r1', 0), edge('r1', 3)]),
          condition('bc2', [edge('r1', 1), edge('r2', 1)]),
          condition('bc3', []),
        ],
      }),
    );
    host.editor.selection.selectRegion('r1');
    host.editor.selection.addToSelection('r2');
    ops.deleteRegion('r1');
    expect(ids(host.editor.project)).toEqual(['r2']);
    expect(host.editor.project.boundaryConditions).toEqual([condition('bc2', [edge('r2', 1)])]);
    expect(host.selectedIds()).toEqual(['r2']);
    host.editor.undo();
    expect(host.editor.project.boundaryConditions.map((c) => c.id)).toEqual(['bc1', 'bc2', 'bc3']);
  });
});

describe('merge, subtract and unmerge', () => {
  const frameAndGlass = () =>
    projectWith({
      regions: [
        region('r1', rect(0, 0), { name: 'Frame', materialId: 'pvc', layerId: 'layer-1' }),
        region('r2', rect(10, 0), { name: 'Glass', materialId: 'glass', layerId: 'layer-2' }),
      ],
      boundaryConditions: [condition('bc1', [edge('r1', 3), edge('r2', 1)])],
    });

  test('a merge replaces both by one selected region on A\'s layer and material, sources kept as children', () => {
    const { host, ops } = setUp(frameAndGlass());
    const before = host.editor.project;
    expect(ops.mergeRegions('r1', 'r2')).toEqual({ done: true });
    expect(host.editor.project.regions).toHaveLength(1);
    const merged = host.editor.project.regions[0];
    expect(merged).toMatchObject({ id: 'r3', name: 'Frame + Glass', materialId: 'pvc', layerId: 'layer-1', isMerged: true });
    expect(corners(merged.vertices)).toEqual(corners(rect(0, 0, 20, 10)));
    expect(merged.children).toEqual(before.regions);
    expect(host.selectedIds()).toEqual(['r3']);
    // The assignments now point at ids that are gone; undo relies on them.
    expect(host.editor.project.boundaryConditions[0].edges).toEqual([edge('r1', 3), edge('r2', 1)]);
  });

  test('unmerge gives the sources back under new ids, without their assignments', () => {
    const { host, ops } = setUp(frameAndGlass());
    ops.mergeRegions('r1', 'r2');
    expect(ops.unmergeRegion('r3')).toEqual({ done: true });
    expect(ids(host.editor.project)).toEqual(['r4', 'r5']);
    expect(names(host.editor.project)).toEqual(['Frame', 'Glass']);
    expect(host.editor.project.regions[1]).toMatchObject({ materialId: 'glass', layerId: 'layer-2', vertices: rect(10, 0) });
    const assigned = new Set(host.editor.project.boundaryConditions.flatMap((c) => c.edges.map((e) => e.regionId)));
    expect(assigned.has('r4') || assigned.has('r5')).toBe(false);
    expect(host.selectedIds()).toEqual([]);
  });

  test('undoing the merge brings the sources back with their ids, so the assignments hold again', () => {
    const { host, ops } = setUp(frameAndGlass());
    const before = host.editor.project;
    ops.mergeRegions('r1', 'r2');
    host.editor.undo();
    expect(host.editor.project).toEqual(before);
  });

  test('a subtraction keeps B; unmerging its result then holds B twice', () => {
    const { host, ops } = setUp(
      projectWith({ regions: [region('r1', rect(0, 0, 20, 20), { name: 'A' }), region('r2', rect(10, 10, 20, 20), { name: 'B' })] }),
    );
    ops.subtractRegions('r1', 'r2');
    expect(names(host.editor.project)).toEqual(['B', 'A - B']);
    expect(corners(host.editor.project.regions[1].vertices)).toEqual(
      corners([{ x: 0, y: 0 }, { x: 20, y: 0 }, { x: 20, y: 10 }, { x: 10, y: 10 }, { x: 10, y: 20 }, { x: 0, y: 20 }]),
    );
    ops.unmergeRegion(host.editor.project.regions[1].id);
    expect(names(host.editor.project)).toEqual(['B', 'A', 'B']);
    expect(new Set(ids(host.editor.project)).size).toBe(3);
  });

  test('merges nest: unmerging the outer merge gives back the inner merge with its own children', () => {
    const { host, ops } = setUp(
      projectWith({ regions: [region('r1', rect(0, 0)), region('r2', rect(10, 0)), region('r3', rect(20, 0))] }),
    );
    ops.mergeRegions('r1', 'r2');
    ops.mergeRegions('r4', 'r3');
    ops.unmergeRegion('r5');
    const inner = host.editor.project.regions.find((r) => r.name === 'r1 + r2');
    expect(inner?.isMerged).toBe(true);
    expect(inner?.children?.map((c) => c.id)).toEqual(['r1', 'r2']);
    ops.unmergeRegion(inner!.id);
    expect(names(host.editor.project)).toEqual(['r3', 'r1', 'r2']);
  });
});

describe('split', () => {
  test('squares overlapping in a corner give A-only, B-only and A ∩ B, in that order, nothing selected', () => {
    const { host, ops } = setUp(
      projectWith({
        regions: [region('r1', rect(0, 0), { name: 'A' }), region('r2', rect(5, 5), { name: 'B', materialId: 'glass', layerId: 'layer-2' })],
      }),
    );
    host.editor.selection.selectRegion('r1');
    expect(ops.splitRegions('r1', 'r2')).toEqual({ done: true });
    expect(host.editor.project.regions.map((r) => [r.id, r.name, r.materialId, r.layerId])).toEqual([
      ['r3', 'A', 'wood', 'layer-1'],
      ['r4', 'B', 'glass', 'layer-2'],
      ['r5', 'A ∩ B', 'wood', 'layer-1'],
    ]);
    expect(corners(host.editor.project.regions[2].vertices)).toEqual(corners(rect(5, 5, 5, 5)));
    expect(host.editor.project.regions.some((r) => r.children)).toBe(false);
    expect(host.selectedIds()).toEqual([]);
  });

  test('squares that only touch come back whole under new ids', () => {
    const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0)), region('r2', rect(10, 0))] }));
    ops.splitRegions('r1', 'r2');
    expect(host.editor.project.regions.map((r) => [r.id, r.name])).toEqual([['r3', 'r1'], ['r4', 'r2']]);
    expect(host.editor.project.regions[1].vertices).toEqual(rect(10, 0));
  });

  test('an empty exclusive part is left out instead of repeating its whole source', () => {
    // A lies inside B and shares three of B's sides: A-only is empty, B-only is the right half.
    const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0)), region('r2', rect(0, 0, 20, 10))] }));
    ops.splitRegions('r1', 'r2');
    expect(names(host.editor.project)).toEqual(['r2', 'r1 ∩ r2']);
    expect(corners(host.editor.project.regions[0].vertices)).toEqual(corners(rect(10, 0)));
  });

  test('identical squares split into their common part only', () => {
    const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0)), region('r2', rect(0, 0))] }));
    ops.splitRegions('r1', 'r2');
    expect(names(host.editor.project)).toEqual(['r1 ∩ r2']);
  });
});

/** The outline with vertex `index` given a coordinate that is no finite number (x for index 0 and 1, else y). */
function withVertex(vertices: Point2D[], index: number, value: number | null): Point2D[] {
  const bad = value as number;
  vertices[index] = index < 2 ? { x: bad, y: vertices[index].y } : { x: vertices[index].x, y: bad };
  return vertices;
}

describe('refused operations change nothing and say why', () => {
  const u = [
    { x: 0, y: 0 }, { x: 30, y: 0 }, { x: 30, y: 20 }, { x: 20, y: 20 },
    { x: 20, y: 5 }, { x: 10, y: 5 }, { x: 10, y: 20 }, { x: 0, y: 20 },
  ];
  const cases = [
    { name: 'union of regions touching only at a corner', op: 'mergeRegions', a: rect(0, 0), b: rect(10, 10), reason: 'several-pieces' },
    { name: 'union closing a ring around a hole', op: 'mergeRegions', a: u, b: rect(0, 15, 30, 10), reason: 'holes' },
    { name: 'difference cutting A in two', op: 'subtractRegions', a: rect(0, 0, 30, 10), b: rect(10, -5, 10, 20), reason: 'several-pieces' },
    { name: 'difference of B inside A', op: 'subtractRegions', a: rect(0, 0, 30, 30), b: rect(10, 10), reason: 'holes' },
    { name: 'split of B inside A', op: 'splitRegions', a: rect(0, 0, 30, 30), b: rect(10, 10), reason: 'holes' },
    { name: 'split of A inside B', op: 'splitRegions', a: rect(10, 10), b: rect(0, 0, 30, 30), reason: 'holes' },
    { name: 'split of a bar across a U (two common pieces)', op: 'splitRegions', a: u, b: rect(5, 10, 25, 4), reason: 'several-pieces' },
    { name: 'split cutting B in two', op: 'splitRegions', a: rect(10, -5, 10, 20), b: rect(0, 0, 30, 10), reason: 'several-pieces' },
    // A file's non-finite coordinate reads as null; the clipping library would throw on any of these.
    { name: 'union with a null x in A', op: 'mergeRegions', a: withVertex(rect(0, 0), 1, null), b: rect(5, 5), reason: 'vertex-not-a-number' },
    { name: 'difference with a NaN y in B', op: 'subtractRegions', a: rect(0, 0), b: withVertex(rect(5, 5), 2, Number.NaN), reason: 'vertex-not-a-number' },
    { name: 'split with an infinite x in B', op: 'splitRegions', a: rect(0, 0), b: withVertex(rect(5, 5), 0, Infinity), reason: 'vertex-not-a-number' },
  ] as const;

  test.each(cases)('$name: $reason', ({ op, a, b, reason }) => {
    const { host, ops } = setUp(projectWith({ regions: [region('r1', [...a]), region('r2', [...b])] }));
    host.editor.selection.selectRegion('r1');
    const before = host.editor.project;
    expect(ops[op]('r1', 'r2')).toEqual({ done: false, reason });
    expect(host.editor.project).toBe(before);
    expect(host.editor.undoRedo.undoStack).toHaveLength(0);
    expect(host.notifications()).toBe(0);
    expect(host.selectedIds()).toEqual(['r1']);
  });

  test.each([
    { name: 'merge with B missing', run: (ops: RegionOps) => ops.mergeRegions('r1', 'gone'), reason: 'missing-region' },
    { name: 'subtract with A missing', run: (ops: RegionOps) => ops.subtractRegions('gone', 'r1'), reason: 'missing-region' },
    { name: 'split with B missing', run: (ops: RegionOps) => ops.splitRegions('r1', 'gone'), reason: 'missing-region' },
    { name: 'unmerge of a missing region', run: (ops: RegionOps) => ops.unmergeRegion('gone'), reason: 'missing-region' },
    { name: 'unmerge of a plain region', run: (ops: RegionOps) => ops.unmergeRegion('r1'), reason: 'not-merged' },
  ])('$name: $reason', ({ run, reason }) => {
    const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0))] }));
    const before = host.editor.project;
    expect(run(ops)).toEqual({ done: false, reason });
    expect(host.editor.project).toBe(before);
    expect(host.notifications()).toBe(0);
  });
});

describe('drags', () => {
  test('20 move steps are one history entry; one undo returns the region to its start', () => {
    const { host, ops } = setUp(
      projectWith({ regions: [region('r1', rect(0, 0))], boundaryConditions: [condition('bc1', [edge('r1', 2)])] }),
    );
    const start = host.editor.project;
    for (let step = 0; step < 20; step++) {
      ops.moveRegion('r1', 1.5, -0.5);
      expect(host.editor.project.regions[0].vertices[0]).toEqual({ x: 1.5 * (step + 1), y: -0.5 * (step + 1) });
    }
    expect(host.editor.undoRedo.undoStack).toHaveLength(0);
    expect(host.notifications()).toBe(0);
    ops.commitMove();
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    expect(host.notifications()).toBe(1);
    expect(host.editor.project.boundaryConditions).toEqual(start.boundaryConditions);
    host.editor.undo();
    expect(host.editor.project).toEqual(start);
  });

  test('vertex and edge steps join the same pending move', () => {
    const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0))] }));
    const start = host.editor.project;
    ops.dragStep(moveVertexRecipe('r1', 2, { x: 12, y: 14 }));
    ops.dragStep(moveEdgeRecipe('r1', 3, -1, 0));
    ops.moveRegion('r1', 0, 5);
    ops.commitMove();
    expect(host.editor.project.regions[0].vertices).toEqual([
      { x: -1, y: 5 }, { x: 10, y: 5 }, { x: 12, y: 19 }, { x: -1, y: 15 },
    ]);
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    host.editor.undo();
    expect(host.editor.project).toEqual(start);
  });

  test('a release without a drag records and notifies nothing; a step on an unknown id changes nothing', () => {
    const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0))] }));
    ops.commitMove();
    const before = host.editor.project;
    ops.moveRegion('gone', 5, 5);
    ops.commitMove();
    expect(host.editor.project).toEqual(before);
    expect(host.editor.undoRedo.undoStack).toHaveLength(0);
  });
});
