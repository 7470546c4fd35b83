import { describe, expect, test } from 'vitest';
import type { Group, Project, Results } from '../../model/types';
import { buildGroupImport } from '../../model/group-import';
import { resyncAllIds } from '../../model/ids';
import { GroupOps } from './group-ops';
import { appendGroupRecipe, appendImportedContentsRecipe } from './group-recipes';
import { opsEditor } from './testing/ops-editor';
import { condition, edge, projectWith, rect, region } from '../../model/testing/fixtures';

const group = (id: string, regionIds: string[], bcIds: string[]): Group => ({
  id,
  name: id,
  regionIds,
  bcIds,
  origin: { x: 0, y: 0 },
  sourceFile: `${id}.vandra.json`,
});

/** r1 is the model's own; r2, r3 and bc2 came in with grp-1. bc1 also has an edge on r2. */
function imported(): Project {
  return projectWith({
    regions: [region('r1', rect(0, 0)), region('r2', rect(10, 0)), region('r3', rect(20, 0))],
    boundaryConditions: [
      condition('bc1', [edge('r1', 3), edge('r2', 1)]),
      condition('bc2', [edge('r3', 1)]),
      condition('bc3', [edge('r3', 0)]),
    ],
    groups: [group('grp-1', ['r2', 'r3'], ['bc2'])],
  });
}

function setUp(project = imported()) {
  const host = opsEditor(project);
  host.editor.groupResults['grp-1'] = {} as Results;
  host.editor.groupResults['grp-2'] = {} as Results;
  return { host, ops: new GroupOps(host.editor) };
}

describe('deleteGroup', () => {
  test('removes its regions and conditions, strips other conditions\' edges on them, in one undo step', () => {
    const { host, ops } = setUp();
    const before = host.editor.project;
    host.editor.selection.selectRegion('r1');
    ops.deleteGroup('grp-1');
    expect(host.editor.project.regions.map((r) => r.id)).toEqual(['r1']);
    // bc3 lay only on the group's regions, so it goes although it is not the group's.
    expect(host.editor.project.boundaryConditions).toEqual([condition('bc1', [edge('r1', 3)])]);
    expect(host.editor.project.groups).toEqual([]);
    expect(Object.keys(host.editor.groupResults)).toEqual(['grp-2']);
    expect(host.selectedIds()).toEqual([]);
    expect(host.notifications()).toBe(1);
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    host.editor.undo();
    expect(host.editor.project).toEqual(before);
  });

  test('an unknown id records nothing, yet drops its stored results, clears the selection and notifies', () => {
    const { host, ops } = setUp();
    host.editor.selection.selectRegion('r1');
    const before = host.editor.project;
    ops.deleteGroup('grp-2');
    expect(host.editor.project).toBe(before);
    expect(host.editor.undoRedo.undoStack).toHaveLength(0);
    expect(Object.keys(host.editor.groupResults)).toEqual(['grp-1']);
    expect(host.selectedIds()).toEqual([]);
    expect(host.notifications()).toBe(1);
  });
});

test('ungroupGroup keeps everything but the record and its stored results; the selection stays', () => {
  const { host, ops } = setUp();
  const before = host.editor.project;
  host.editor.selection.selectRegion('r2');
  ops.ungroupGroup('grp-1');
  expect(host.editor.project).toEqual({ ...before, groups: [] });
  expect(Object.keys(host.editor.groupResults)).toEqual(['grp-2']);
  expect(host.selectedIds()).toEqual(['r2']);
  expect(host.notifications()).toBe(1);
  expect(host.editor.undoRedo.undoStack).toHaveLength(1);
});

describe('selectGroup', () => {
  test('selects the group\'s region ids in order, a gone one included, without history or notification', () => {
    const project = imported();
    const { host, ops } = setUp({ ...project, groups: [group('grp-1', ['r3', 'gone', 'r2'], [])] });
    host.editor.selection.selectRegion('r1');
    ops.selectGroup('grp-1');
    expect(host.selectedIds()).toEqual(['r3', 'gone', 'r2']);
    expect(host.editor.selection.getSelectedRegions().map((r) => r.id)).toEqual(['r2', 'r3']);
    expect(host.notifications()).toBe(0);
    expect(host.editor.undoRedo.undoStack).toHaveLength(0);
  });

  test('an unknown id leaves the selection alone', () => {
    const { host, ops } = setUp();
    host.editor.selection.selectRegion('r1');
    ops.selectGroup('grp-9');
    expect(host.selectedIds()).toEqual(['r1']);
  });
});

test('an import appended in its two changes can be deleted as a group, leaving the model as it was', () => {
  const { host, ops } = setUp(projectWith({ regions: [region('r1', rect(0, 0))] }));
  const before = host.editor.project;
  const file = imported();
  resyncAllIds(file);
  const contents = buildGroupImport(host.editor.project, file, 'sill.vandra.json', 5);
  host.editor.updateProject(appendImportedContentsRecipe(contents));
  host.editor.updateProject(appendGroupRecipe(contents.group!));
  expect(host.editor.project.regions.map((r) => r.id)).toEqual(['r1', 'r4', 'r5', 'r6']);
  expect(host.editor.undoRedo.undoStack).toHaveLength(2);
  ops.deleteGroup('grp-5');
  expect(host.editor.project).toEqual(before);
});
