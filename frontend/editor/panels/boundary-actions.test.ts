import { describe, expect, test } from 'vitest';
import { findBoundaryPreset } from '../../model/boundary';
import type { BoundaryCondition, EdgeRef, Project } from '../../model/types';
import { opsEditor } from '../ops/testing/ops-editor';
import { condition, edge, projectWith, rect, region } from '../../model/testing/fixtures';
import {
  addPresetRecipe,
  addQuickPresetRecipe,
  BoundaryAssignment,
  assignEdgesRecipe,
  ConditionColorEdit,
  deleteConditionRecipe,
  edgeClickRecipe,
  formatBC,
} from './boundary-actions';

const twoConditions = () =>
  projectWith({
    regions: [region('r1', rect(0, 0)), region('r2', rect(10, 0))],
    boundaryConditions: [condition('bc1', [edge('r1', 0), edge('r1', 1)]), condition('bc2', [edge('r2', 2)])],
  });

const edgesOf = (project: Project): Record<string, EdgeRef[]> =>
  Object.fromEntries(project.boundaryConditions.map((c) => [c.id, c.edges]));

describe('handleEdgeClick', () => {
  test.each([
    { name: 'an edge of the active condition is toggled off', click: edge('r1', 0), shift: false, after: { bc1: [edge('r1', 1)], bc2: [edge('r2', 2)] } },
    { name: 'Shift keeps it', click: edge('r1', 0), shift: true, after: null },
    { name: 'an edge of another condition moves to the active one', click: edge('r2', 2), shift: false, after: { bc1: [edge('r1', 0), edge('r1', 1), edge('r2', 2)], bc2: [] } },
    { name: 'with Shift too', click: edge('r2', 2), shift: true, after: { bc1: [edge('r1', 0), edge('r1', 1), edge('r2', 2)], bc2: [] } },
    { name: 'a free edge is added', click: edge('r2', 0), shift: false, after: { bc1: [edge('r1', 0), edge('r1', 1), edge('r2', 0)], bc2: [edge('r2', 2)] } },
  ])('$name', ({ click, shift, after }) => {
    const project = twoConditions();
    const recipe = edgeClickRecipe(project, 'bc1', click.regionId, click.edgeIndex, shift);
    if (after === null) {
      expect(recipe).toBeNull();
      return;
    }
    const host = opsEditor(project);
    host.editor.updateProject(recipe!);
    expect(edgesOf(host.editor.project)).toEqual(after);
  });

  test.each([
    { name: 'no active condition', active: null },
    { name: 'an active id whose condition has gone', active: 'bc9' },
  ])('$name: nothing happens', ({ active }) => {
    expect(edgeClickRecipe(twoConditions(), active, 'r2', 0, false)).toBeNull();
  });
});

describe('box assignment', () => {
  test('adds every edge as with Shift, taking edges from others, in one undo step', () => {
    const host = opsEditor(twoConditions());
    const before = host.editor.project;
    const box = [edge('r1', 0), edge('r2', 2), edge('r2', 3), edge('r2', 3)];
    host.editor.updateProject(assignEdgesRecipe(before, 'bc1', box)!);
    expect(edgesOf(host.editor.project)).toEqual({ bc1: [edge('r1', 0), edge('r1', 1), edge('r2', 2), edge('r2', 3)], bc2: [] });
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    host.editor.undo();
    expect(host.editor.project).toEqual(before);
  });

  test('a box over 60 edges stays one entry and leaves older history in place', () => {
    const regions = Array.from({ length: 15 }, (_, i) => region(`r${i + 1}`, rect(i * 20, 0)));
    const host = opsEditor(projectWith({ regions, boundaryConditions: [condition('bc1', [])] }));
    for (let i = 0; i < 10; i++) host.editor.updateProject((d) => void (d.regions[0].name = `n${i}`));
    const box = regions.flatMap((r) => [0, 1, 2, 3].map((i) => edge(r.id, i)));
    host.editor.updateProject(assignEdgesRecipe(host.editor.project, 'bc1', box)!);
    expect(host.editor.project.boundaryConditions[0].edges).toHaveLength(60);
    expect(host.editor.undoRedo.undoStack).toHaveLength(11);
    host.editor.undo();
    expect(host.editor.project.boundaryConditions[0].edges).toEqual([]);
    expect(host.editor.project.regions[0].name).toBe('n9');
  });

  test('without an active condition nothing happens', () => {
    expect(assignEdgesRecipe(twoConditions(), 'bc9', [edge('r1', 2)])).toBeNull();
  });
});

describe('presets', () => {
  test('a preset becomes a condition with a new id and no edges', () => {
    const project = projectWith({});
    const host = opsEditor(project);
    const { id, recipe } = addPresetRecipe(findBoundaryPreset('Adiabatic')!);
    host.editor.updateProject(recipe);
    expect(host.editor.project.boundaryConditions).toEqual([
      { id, name: 'Adiabatic', type: 'adiabatic', temperature: 0, filmCoefficient: 0, emissivity: 0, tag: 'adiabatic', edges: [] },
    ]);
    // Made active, the next edge click assigns to it.
    host.editor.updateProject(edgeClickRecipe(host.editor.project, id, 'r1', 0, false)!);
    expect(host.editor.project.boundaryConditions[0].edges).toEqual([edge('r1', 0)]);
  });

  test('a quick pair adds only the missing names, interior first, and nothing once both exist', () => {
    const existing = condition('bc1', [edge('r1', 0)], { name: 'CEN Interior' });
    const host = opsEditor(projectWith({ boundaryConditions: [existing] }));
    host.editor.updateProject(addQuickPresetRecipe(host.editor.project, 'CEN')!);
    const names = () => host.editor.project.boundaryConditions.map((c) => c.name);
    expect(names()).toEqual(['CEN Interior', 'CEN Exterior']);
    expect(host.editor.project.boundaryConditions[1]).toMatchObject({ id: 'bc2', temperature: 0, filmCoefficient: 25, edges: [] });
    expect(addQuickPresetRecipe(host.editor.project, 'CEN')).toBeNull();
    host.editor.updateProject(addQuickPresetRecipe(host.editor.project, 'NFRC')!);
    expect(names()).toEqual(['CEN Interior', 'CEN Exterior', 'NFRC Interior', 'NFRC Exterior']);
    expect(host.editor.undoRedo.undoStack).toHaveLength(2);
  });

  test('delete removes only that condition', () => {
    const host = opsEditor(twoConditions());
    host.editor.updateProject(deleteConditionRecipe('bc1'));
    expect(host.editor.project.boundaryConditions.map((c) => c.id)).toEqual(['bc2']);
  });
});

describe('formatBC', () => {
  test.each([
    { bc: { type: 'fixed_temp', temperature: -2.5, filmCoefficient: 0 }, text: 'T=-2.5°C' },
    { bc: { type: 'convective', temperature: 20, filmCoefficient: 7.69 }, text: 'h=7.69 W/m²K, T=20°C' },
    { bc: { type: 'convective', temperature: 0.1 + 0.2, filmCoefficient: 25 }, text: 'h=25 W/m²K, T=0.30000000000000004°C' },
    { bc: { type: 'adiabatic', temperature: 0, filmCoefficient: 0 }, text: 'Adiabatic' },
    { bc: { type: 'radiation', temperature: 0, filmCoefficient: 0 }, text: '' },
  ])('$bc.type → $text', ({ bc, text }) => {
    expect(formatBC(bc as BoundaryCondition)).toBe(text);
  });

  test('the adiabatic word can come in translated', () => {
    expect(formatBC({ type: 'adiabatic', temperature: 0, filmCoefficient: 0 }, 'Adiabatyczny')).toBe('Adiabatyczny');
  });
});

describe('colour picker drags', () => {
  test('input steps join one entry, committed by the change event, without notification', () => {
    const host = opsEditor(twoConditions());
    const edit = new ConditionColorEdit(host.editor);
    const colours = ['#100000', '#200000', '#300000', '#400000'];
    for (const colour of colours) edit.input('bc2', colour);
    expect(host.editor.project.boundaryConditions[1].color).toBe('#400000');
    edit.change('bc2', '#450000');
    expect(host.editor.project.boundaryConditions[1].color).toBe('#450000');
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
    expect(host.notifications()).toBe(0);
    host.editor.undo();
    expect(host.editor.project.boundaryConditions[1].color).toBeUndefined();
  });
});

describe('BoundaryAssignment', () => {
  test('the active condition follows item clicks, presets and deletion; a stale id does nothing until the next item click', () => {
    const host = opsEditor(twoConditions());
    const assign = new BoundaryAssignment(host.editor);
    expect(assign.handleEdgeClick('r2', 0, false)).toBe(false);
    assign.toggleActive('bc2');
    expect(assign.handleEdgeClick('r2', 0, false)).toBe(true);
    expect(edgesOf(host.editor.project).bc2).toEqual([edge('r2', 2), edge('r2', 0)]);
    assign.toggleActive('bc2');
    expect(assign.activeBcId).toBeNull();

    const id = assign.addPreset(findBoundaryPreset('Adiabatic')!);
    expect(assign.activeBcId).toBe(id);
    // Deleting any region also drops the preset, which has no edges yet; the panel keeps its id.
    host.editor.deleteRegion('r1');
    expect(host.editor.project.boundaryConditions.some((c) => c.id === id)).toBe(false);
    expect(assign.activeBcId).toBe(id);
    expect(assign.handleEdgeClick('r2', 1, false)).toBe(false);
    expect(assign.assignBox([edge('r2', 1)])).toBe(false);

    assign.toggleActive('bc2');
    assign.deleteCondition('bc2');
    expect(assign.activeBcId).toBeNull();
    expect(host.notifications()).toBe(1); // only the region deletion notified
  });

  test('a box goes in as one entry', () => {
    const host = opsEditor(twoConditions());
    const assign = new BoundaryAssignment(host.editor);
    assign.toggleActive('bc2');
    assign.assignBox([edge('r1', 0), edge('r1', 2), edge('r2', 2)]);
    expect(edgesOf(host.editor.project)).toEqual({ bc1: [edge('r1', 1)], bc2: [edge('r2', 2), edge('r1', 0), edge('r1', 2)] });
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
  });
});
