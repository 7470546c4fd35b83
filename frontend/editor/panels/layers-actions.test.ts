import { describe, expect, test } from 'vitest';
import type { Project } from '../../model/types';
import { opsEditor } from '../ops/testing/ops-editor';
import { condition, edge, projectWith, rect, region } from '../../model/testing/fixtures';
import {
  addLayerRecipe,
  deleteLayerRecipe,
  LayerRenameEdit,
  renameLayerRecipe,
  setActiveLayerRecipe,
  setLayerMaterialRecipe,
  toggleCalcActiveRecipe,
  toggleVisibilityRecipe,
} from './layers-actions';

const layer = (project: Project, id = 'layer-1') => project.layers.find((l) => l.id === id)!;

describe('visibility and calculation switches', () => {
  const start = [
    { visible: true, calcActive: true },
    { visible: true, calcActive: false },
    { visible: false, calcActive: false },
  ];
  // Each row: the state before, then after the eye, then after the calculation switch.
  test.each([
    { before: start[0], eye: { visible: false, calcActive: false }, calc: { visible: true, calcActive: false } },
    { before: start[1], eye: { visible: false, calcActive: false }, calc: { visible: true, calcActive: true } },
    { before: start[2], eye: { visible: true, calcActive: false }, calc: { visible: true, calcActive: true } },
  ])('from $before', ({ before, eye, calc }) => {
    const project = projectWith({});
    const host = opsEditor({ ...project, layers: [{ ...project.layers[0], ...before }] });
    const initial = host.editor.project;
    host.editor.updateProject(toggleVisibilityRecipe('layer-1'));
    expect(layer(host.editor.project)).toMatchObject(eye);
    host.editor.undo();
    host.editor.updateProject(toggleCalcActiveRecipe('layer-1'));
    expect(layer(host.editor.project)).toMatchObject(calc);
    host.editor.undo();
    expect(host.editor.project).toEqual(initial);
  });
});

describe('layer material', () => {
  const onLayer = () =>
    projectWith({
      regions: [
        region('r1', rect(0, 0), { layerId: 'layer-1', materialId: 'wood' }),
        region('r2', rect(10, 0), { layerId: 'layer-2', materialId: 'wood' }),
        region('r3', rect(20, 0), { layerId: 'layer-1', materialId: 'pvc' }),
      ],
    });

  test('recolours the layer, gives its regions the material and adds it to the project; one undo restores all', () => {
    const host = opsEditor(onLayer());
    const before = host.editor.project;
    host.editor.updateProject(setLayerMaterialRecipe(before, 'layer-1', 'glass')!);
    const after = host.editor.project;
    expect(layer(after)).toMatchObject({ materialId: 'glass', color: '#88CCEE' });
    expect(after.regions.map((r) => r.materialId)).toEqual(['glass', 'wood', 'glass']);
    expect(after.materials.map((m) => m.id)).toEqual(['glass']);
    host.editor.undo();
    expect(host.editor.project).toEqual(before);
  });

  test('a layer without regions changes without touching the project\'s materials', () => {
    const project = onLayer();
    const host = opsEditor(project);
    host.editor.updateProject(setLayerMaterialRecipe(project, 'layer-3', 'steel')!);
    expect(layer(host.editor.project, 'layer-3')).toMatchObject({ materialId: 'steel', color: '#4A6A8A' });
    expect(host.editor.project.materials).toEqual([]);
  });

  test('a project material keeps its own values and is not added again', () => {
    const own = { id: 'glass', name: 'Tinted', conductivity: 0.9, emissivity: 0.8, category: 'glazing', color: '#335566' };
    const project = { ...onLayer(), materials: [own] };
    const host = opsEditor(project);
    host.editor.updateProject(setLayerMaterialRecipe(project, 'layer-1', 'glass')!);
    expect(layer(host.editor.project).color).toBe('#335566');
    expect(host.editor.project.materials).toEqual([own]);
  });

  test('an id no list offers is ignored', () => {
    expect(setLayerMaterialRecipe(onLayer(), 'layer-1', 'unobtainium')).toBeNull();
  });
});

describe('add, delete, rename and activate', () => {
  test('after three adds to the four defaults and one delete, the next layer is Layer 7 again', () => {
    const host = opsEditor(projectWith({}));
    for (let i = 0; i < 3; i++) host.editor.updateProject(addLayerRecipe(host.editor.project));
    expect(host.editor.project.layers.at(-1)).toEqual({
      id: 'layer-7',
      name: 'Layer 7',
      visible: true,
      calcActive: true,
      color: '#7A7A7A',
      materialId: 'concrete',
    });
    expect(host.editor.project.activeLayerId).toBe('layer-7');
    host.editor.updateProject(deleteLayerRecipe(host.editor.project, 'layer-2')!);
    host.editor.updateProject(addLayerRecipe(host.editor.project));
    expect(host.editor.project.layers.map((l) => l.name).slice(-2)).toEqual(['Layer 7', 'Layer 7']);
  });

  test('a new layer takes the first available material: a project material before the library', () => {
    const own = { id: 'oak', name: 'Oak', conductivity: 0.18, emissivity: 0.9, category: 'solid', color: '#996633' };
    const project = projectWith({ materials: [own] });
    const host = opsEditor(project);
    host.editor.updateProject(addLayerRecipe(project));
    expect(host.editor.project.layers.at(-1)).toMatchObject({ materialId: 'oak', color: '#996633' });
  });

  test('delete removes the layer\'s regions, conditions lying only on them and dangling references; others keep their edges', () => {
    const project = projectWith({
      regions: [region('r1', rect(0, 0), { layerId: 'layer-1' }), region('r2', rect(10, 0), { layerId: 'layer-2' })],
      boundaryConditions: [
        condition('bc1', [edge('r1', 0), edge('r2', 2)]),
        condition('bc2', [edge('r1', 1)]),
        condition('bc3', [edge('r2', 1), edge('merged-away', 0)]),
        condition('bc4', []),
      ],
      activeLayerId: 'layer-1',
    });
    const host = opsEditor(project);
    host.editor.updateProject(deleteLayerRecipe(project, 'layer-1')!);
    const after = host.editor.project;
    expect(after.regions.map((r) => r.id)).toEqual(['r2']);
    expect(after.boundaryConditions).toEqual([condition('bc1', [edge('r2', 2)]), condition('bc3', [edge('r2', 1)])]);
    expect(after.layers.map((l) => l.id)).toEqual(['layer-2', 'layer-3', 'layer-4']);
    expect(after.activeLayerId).toBe('layer-2');
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);
  });

  test('deleting another layer keeps the active one; the last layer cannot be deleted', () => {
    const project = projectWith({ activeLayerId: 'layer-3' });
    const host = opsEditor(project);
    host.editor.updateProject(deleteLayerRecipe(project, 'layer-1')!);
    expect(host.editor.project.activeLayerId).toBe('layer-3');
    const single = { ...project, layers: [project.layers[0]] };
    expect(deleteLayerRecipe(single, 'layer-1')).toBeNull();
  });

  test('rename stores on Enter or blur, keeps the old name for a blank text and stores nothing after Escape', () => {
    const host = opsEditor(projectWith({}));
    const edit = new LayerRenameEdit();
    const commit = (recipe: ReturnType<LayerRenameEdit['finish']>) => recipe && host.editor.updateProject(recipe);

    edit.start('layer-1');
    commit(edit.finish('Frame')); // Enter blurs the field, and the blur stores
    commit(edit.finish('Frame')); // a second blur finds editing over
    expect(layer(host.editor.project).name).toBe('Frame');
    expect(host.editor.undoRedo.undoStack).toHaveLength(1);

    edit.start('layer-1');
    commit(edit.finish('   '));
    expect(layer(host.editor.project).name).toBe('Frame');
    expect(edit.editingId).toBeNull();

    edit.start('layer-1');
    edit.cancel(); // Escape, then removing the focused field fires blur
    commit(edit.finish('Sash'));
    expect(layer(host.editor.project).name).toBe('Frame');
    expect(renameLayerRecipe('layer-1', '')).toBeNull();
  });

  test('activating a row is an undoable update', () => {
    const host = opsEditor(projectWith({}));
    host.editor.updateProject(setActiveLayerRecipe('layer-3'));
    expect(host.editor.project.activeLayerId).toBe('layer-3');
    host.editor.undo();
    expect(host.editor.project.activeLayerId).toBe('layer-1');
  });
});
