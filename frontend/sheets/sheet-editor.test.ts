import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { AUTOSAVE_DELAY_MS, Editor } from '../editor/editor';
import { fakeCanvas } from '../editor/testing/fake-canvas';
import { createDefaultProject } from '../model/defaults';
import type { Project, SheetAnnotation } from '../model/types';
import { SheetEditor } from './sheet-editor';
import { fakeSheetCanvas, showOneToOne, type FakeSheetCanvas } from './testing/sheet-canvas';
import { viewport } from './testing/fixtures';

const label = (id: string, x: number, y: number): SheetAnnotation => ({ id, type: 'text', x, y, data: { text: id, fontSize: 12, bold: false, color: '#000000' } });

function setUp(fill: (project: Project) => void = () => {}) {
  const project = createDefaultProject();
  fill(project);
  const saves = vi.fn<(p: Project) => void>();
  const editor = new Editor(fakeCanvas().canvas, project, { window: null, requestFrame: () => {}, autosave: saves });
  const modelPanels = vi.fn();
  editor.onChange(modelPanels);
  const keys = new EventTarget();
  const surface: FakeSheetCanvas = fakeSheetCanvas();
  const se = new SheetEditor(surface.canvas, editor, { window: keys });
  showOneToOne(se);
  const panel = vi.fn();
  se.onChange(panel);
  const press = (type: string, x: number, y: number, extra = {}) => surface.fire(type, { clientX: x, clientY: y, ...extra });
  const drag = (from: [number, number], to: [number, number], moves: number) => {
    press('mousedown', ...from);
    for (let i = 1; i <= moves; i++) press('mousemove', from[0] + ((to[0] - from[0]) * i) / moves, from[1] + ((to[1] - from[1]) * i) / moves);
    press('mouseup', ...to);
  };
  const key = (key: string, init: { ctrlKey?: boolean; target?: unknown } = {}) => {
    const event = Object.assign(new Event('keydown', { cancelable: true }), { key, ctrlKey: init.ctrlKey ?? false, metaKey: false });
    if (init.target) Object.defineProperty(event, 'target', { value: init.target });
    keys.dispatchEvent(event);
  };
  const sheet = () => se.activeSheet!;
  return { editor, se, press, drag, key, sheet, modelPanels, saves, panel };
}

const withViewportAndLabel = (p: Project) => {
  p.sheets[0].viewports.push(viewport('vp', 50, 50, 100, 80));
  p.sheets[0].annotations.push(label('lbl', 60, 60));
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('drags record one undo entry on release', () => {
  test('ten moves of a viewport are one entry, undone in one step', () => {
    const t = setUp(withViewportAndLabel);
    t.drag([120, 100], [140, 110], 10);
    expect(t.sheet().viewports[0]).toMatchObject({ x: 70, y: 60 });
    expect(t.editor.undoRedo.undoStack).toHaveLength(1);
    t.editor.undo();
    expect(t.sheet().viewports[0]).toMatchObject({ x: 50, y: 50 });
  });

  test.each<[string, (t: ReturnType<typeof setUp>) => void, (t: ReturnType<typeof setUp>) => unknown, unknown]>([
    [
      'a resize from the "se" handle',
      (t) => {
        t.press('mousedown', 120, 100);
        t.press('mouseup', 120, 100);
        t.drag([150, 130], [170, 140], 6);
      },
      (t) => [t.sheet().viewports[0].width, t.sheet().viewports[0].height],
      [120, 90],
    ],
    [
      'a pan of the content in viewport edit mode',
      (t) => {
        t.press('dblclick', 120, 100);
        expect(t.se.viewportEditMode).toBe(true);
        t.drag([120, 100], [130, 90], 5);
      },
      (t) => t.sheet().viewports[0].modelCenter,
      { x: -10, y: -10 },
    ],
  ])('%s is one entry too', (_, gesture, read, expected) => {
    const t = setUp(withViewportAndLabel);
    gesture(t);
    expect(read(t)).toEqual(expected);
    expect(t.editor.undoRedo.undoStack).toHaveLength(1);
  });

  test('a click without movement records nothing and saves nothing', () => {
    const t = setUp(withViewportAndLabel);
    t.press('mousedown', 120, 100);
    t.press('mouseup', 120, 100);
    expect(t.se.selectedElementId).toBe('vp');
    vi.advanceTimersByTime(2 * AUTOSAVE_DELAY_MS);
    expect(t.editor.undoRedo.undoStack).toHaveLength(0);
    expect(t.saves).not.toHaveBeenCalled();
  });

  test('a label drawn over a viewport is the one a press picks and drags', () => {
    const t = setUp(withViewportAndLabel);
    t.drag([61, 61], [71, 81], 3);
    expect(t.sheet().annotations[0]).toMatchObject({ x: 70, y: 80 });
    expect(t.sheet().viewports[0]).toMatchObject({ x: 50, y: 50 });
  });
});

describe('sheet edits', () => {
  test('schedule the autosave with the edited sheet, refresh the sheets panel and leave the model panels alone', () => {
    const t = setUp(withViewportAndLabel);
    t.drag([120, 100], [125, 100], 2);
    expect(t.panel).toHaveBeenCalled();
    expect(t.saves).not.toHaveBeenCalled();
    vi.advanceTimersByTime(AUTOSAVE_DELAY_MS);
    expect(t.saves).toHaveBeenCalledTimes(1);
    expect(t.saves.mock.calls[0][0].sheets[0].viewports[0].x).toBe(55);
    expect(t.modelPanels).not.toHaveBeenCalled();
  });

  test('restart the one autosave timer a model edit started: the burst is written once, with the sheet edit', () => {
    const t = setUp(withViewportAndLabel);
    t.editor.notifyChange();
    vi.advanceTimersByTime(AUTOSAVE_DELAY_MS - 1);
    t.drag([120, 100], [125, 100], 2);
    vi.advanceTimersByTime(AUTOSAVE_DELAY_MS - 1);
    expect(t.saves).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(t.saves).toHaveBeenCalledTimes(1);
    expect(t.saves.mock.calls[0][0].sheets[0].viewports[0].x).toBe(55);
  });

  test('Ctrl+D leaves the original and a copy 10 mm right and down, selected; Ctrl+V twice after one Ctrl+C stacks two copies', () => {
    const t = setUp(withViewportAndLabel);
    t.se.selectedElementId = 'vp';
    t.key('d', { ctrlKey: true });
    const [original, copy] = t.sheet().viewports;
    expect(original).toMatchObject({ id: 'vp', x: 50, y: 50 });
    expect(copy).toMatchObject({ x: 60, y: 60, width: 100, height: 80 });
    expect(copy.id).not.toBe('vp');
    expect(t.se.selectedIds).toEqual([copy.id]);

    t.se.selectedElementId = 'lbl';
    t.key('c', { ctrlKey: true });
    t.key('v', { ctrlKey: true });
    t.key('v', { ctrlKey: true });
    const copies = t.sheet().annotations.slice(1);
    expect(copies.map((a) => [a.x, a.y])).toEqual([
      [70, 70],
      [70, 70],
    ]);
    expect(new Set(copies.map((a) => a.id)).size).toBe(2);
  });

  test('Delete removes every selected element in one entry; keys aimed at a field do nothing', () => {
    const t = setUp(withViewportAndLabel);
    t.se.selectedElementId = 'vp';
    t.se.addToSelection('lbl');
    const field = { tagName: 'INPUT', isContentEditable: false };
    t.key('Backspace', { target: field });
    t.key('c', { ctrlKey: true, target: field });
    expect(t.sheet().viewports).toHaveLength(1);
    expect(t.se.clipboard.viewports).toHaveLength(0);
    t.key('Delete');
    expect(t.sheet().viewports).toHaveLength(0);
    expect(t.sheet().annotations).toHaveLength(0);
    expect(t.editor.undoRedo.undoStack).toHaveLength(1);
    expect(t.se.selectedIds).toEqual([]);
  });

  // A panel's form controls keep their keys; a tool-strip button does not.
  test.each([
    ['a checkbox', { tagName: 'INPUT', type: 'checkbox', isContentEditable: false }, 1],
    ['a colour picker', { tagName: 'INPUT', type: 'color', isContentEditable: false }, 1],
    ['a button', { tagName: 'BUTTON', isContentEditable: false }, 0],
  ])('Delete with the focus on %s leaves %i viewports', (_, target, left) => {
    const t = setUp(withViewportAndLabel);
    t.se.selectedElementId = 'vp';
    t.key('Delete', { target });
    expect(t.sheet().viewports).toHaveLength(left);
  });

  test('Escape during a two-click dimension abandons its first point', () => {
    const t = setUp();
    t.se.setSheetTool('dimension');
    t.press('mousedown', 10, 10);
    t.key('Escape');
    expect(t.se.activeTool).toBe('select');
    t.se.setSheetTool('dimension');
    t.press('mousedown', 100, 100);
    t.press('mousedown', 130, 140);
    expect(t.sheet().annotations).toEqual([expect.objectContaining({ type: 'dimension', x: 100, y: 100, data: { x2: 130, y2: 140, offset: 5 } })]);
  });

  test('a viewport drawn 5 mm high is not made; a larger one looks at the mean of the region vertices', () => {
    const t = setUp((p) =>
      p.regions.push({ id: 'r', name: 'r', materialId: 'm', layerId: p.layers[0].id, vertices: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 40 }, { x: 0, y: 40 }] }),
    );
    t.se.setSheetTool('viewport');
    t.drag([10, 10], [100, 15], 2);
    expect(t.sheet().viewports).toHaveLength(0);
    t.drag([10, 10], [100, 70], 2);
    expect(t.sheet().viewports[0]).toMatchObject({ x: 10, y: 10, width: 90, height: 60, modelCenter: { x: 50, y: 20 }, modelScale: 1, showMesh: false });
    expect(t.se.selectedElementId).toBe(t.sheet().viewports[0].id);
  });

  test('an Edit-menu undo of a paste drops the vanished copy from the selection and refreshes the sheets panel', () => {
    const t = setUp(withViewportAndLabel);
    t.se.selectedElementId = 'lbl';
    t.key('d', { ctrlKey: true });
    expect(t.se.selectedIds).toHaveLength(1);
    expect(t.se.selectedElementId).not.toBe('lbl');
    t.panel.mockClear();
    t.editor.undo();
    expect(t.sheet().annotations.map((a) => a.id)).toEqual(['lbl']);
    expect(t.se.selectedIds).toEqual([]);
    expect(t.panel).toHaveBeenCalled();
  });

  test('the active sheet follows undo and whole-project replacement by id', () => {
    const t = setUp(withViewportAndLabel);
    t.drag([120, 100], [130, 100], 2);
    t.editor.undo();
    expect(t.se.activeSheet!.viewports[0].x).toBe(50);
    const next = createDefaultProject();
    t.editor.replaceProject(next);
    expect(t.se.activeSheet!.id).toBe(next.sheets[0].id);
  });
});
