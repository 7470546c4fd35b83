// Drawn and imported geometry reaches the tools as it is: empty outlines, one or two points,
// repeats, not-a-number and coordinates near the float limit. A seeded stream of mouse and key
// input over such projects must always answer, draw, and leave an undo history that walks back
// to the project it started from.
import { expect, test } from 'vitest';
import { createDefaultProject } from '../../model/defaults';
import { seededRandom } from '../../model/testing/seeded-random';
import type { Point2D, Project, Region, TabId } from '../../model/types';
import { RecordingContext } from '../../results/testing/recording-context';
import { noTheme } from '../../results/testing/fixtures';
import { Editor } from '../editor';
import { fakeCanvas } from '../testing/fake-canvas';
import { PolygonTool } from './polygon-tool';
import { RectangleTool } from './rectangle-tool';
import { SelectTool } from './select-tool';

const ODD = [Number.NaN, Infinity, -Infinity, 1e308, -1e308, 0, -0, 1e-300];
const TABS: TabId[] = ['geometry', 'boundary', 'materials'];
const KEYS = ['Tab', 'Enter', 'Escape', 'v', 'p', 'r', 'x'];

test('seeded odd outlines and input: every event answers, and undo walks back to the start', () => {
  const random = seededRandom(20261215);
  const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
  const coordinate = (): number => (random() < 0.15 ? pick(ODD) : Math.round(random() * 40 - 20) * 5);
  const outline = (): Point2D[] => Array.from({ length: Math.floor(random() * 6) }, () => ({ x: coordinate(), y: coordinate() }));

  let edited = 0;
  for (let round = 0; round < 60; round++) {
    const project: Project = createDefaultProject();
    project.grid = { ...project.grid, snap: random() < 0.5 };
    const regions: Region[] = Array.from({ length: 1 + Math.floor(random() * 4) }, (_, i) => ({
      id: `r${i + 1}`,
      name: `R${i}`,
      materialId: 'wood',
      layerId: 'layer-1',
      vertices: outline(),
    }));
    project.regions = regions;
    project.boundaryConditions = [
      { id: 'bc1', name: 'In', type: 'convective', temperature: 20, filmCoefficient: 7.7, emissivity: 0.9, tag: 'interior', edges: [] },
    ];
    const editor = new Editor(fakeCanvas(400, 300).canvas, project, {
      window: null,
      requestFrame: () => 0,
      autosave: () => {},
      createTools: (e) => [
        new SelectTool(e),
        new PolygonTool(e, noTheme),
        new RectangleTool(e, noTheme, () => ({ close: () => {} })),
      ],
    });
    editor.viewport.zoom = 2;
    const start = editor.project;
    const rec = new RecordingContext();
    editor.onEdgeClick(() => {});
    editor.onEdgeBox((edges) => expect(Array.isArray(edges)).toBe(true));

    for (let step = 0; step < 80; step++) {
      const event = { button: random() < 0.9 ? 0 : 1, clientX: random() * 400, clientY: random() * 300, shiftKey: random() < 0.3 };
      const roll = random();
      if (roll < 0.25) editor.handleMouseDown(event);
      else if (roll < 0.6) editor.handleMouseMove(event);
      else if (roll < 0.8) editor.handleMouseUp(event);
      else if (roll < 0.9) editor.toolManager.dispatchKeyDown(pick(KEYS));
      else if (roll < 0.95) editor.toolManager.setTool(pick(['select', 'polygon', 'rectangle']));
      else editor.activeTab = pick(TABS);
      editor.toolManager.render(rec.ctx);
    }
    editor.handleMouseUp({ button: 0, clientX: 0, clientY: 0, shiftKey: false });
    // Within the 50 kept entries, so undo can reach the start.
    expect(editor.undoRedo.undoStack.length).toBeLessThan(50);
    if (editor.undoRedo.undoStack.length > 0) edited++;
    while (editor.undoRedo.undoStack.length > 0) editor.undo();
    expect(editor.project).toEqual(start);
  }
  // The stream does reach the edits: drags, drawn regions, assignments.
  expect(edited).toBeGreaterThan(30);
});
