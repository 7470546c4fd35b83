// The three tools driven through a real editor on a fake canvas: the canvas is 800 × 600 px at
// zoom 4, so model (0, 0) sits at pixel (400, 300) and 1 mm is 4 px, y up.
import { describe, expect, test } from 'vitest';
import { createDefaultProject } from '../../model/defaults';
import { rect, region } from '../../model/testing/fixtures';
import type { EdgeRef, Point2D, Project, Region } from '../../model/types';
import { noTheme } from '../../results/testing/fixtures';
import { Editor } from '../editor';
import { fakeCanvas } from '../testing/fake-canvas';
import { boxOf, edgeAt, insideBox, touchesBox, vertexAt } from './hit-tests';
import { PolygonTool } from './polygon-tool';
import { RectangleTool, type DimensionInputFactory } from './rectangle-tool';
import { SelectTool } from './select-tool';

const ZOOM = 4;

const square = (id: string, x: number, y: number, size = 50): Region => region(id, rect(x, y, size, size));

/** Pixel of a model point, plus an offset in pixels. */
const px = (x: number, y: number, dx = 0, dy = 0) => ({ clientX: x * ZOOM + 400 + dx, clientY: -y * ZOOM + 300 + dy });

interface TypedInput {
  callbacks: Parameters<DimensionInputFactory>[2] | null;
  open: boolean;
}

function setUp(regions: Region[] = [], edit: (project: Project) => void = () => {}) {
  const project = { ...createDefaultProject(), regions };
  project.grid = { ...project.grid, snap: false };
  edit(project);
  const typed: TypedInput = { callbacks: null, open: false };
  const openInput: DimensionInputFactory = (_x, _y, callbacks) => {
    typed.callbacks = callbacks;
    typed.open = true;
    return { close: () => (typed.open = false) };
  };
  const editor = new Editor(fakeCanvas(800, 600).canvas, project, {
    window: null,
    requestFrame: () => 0,
    autosave: () => {},
    createTools: (e) => [new SelectTool(e), new PolygonTool(e, noTheme), new RectangleTool(e, noTheme, openInput)],
  });
  editor.viewport.zoom = ZOOM;
  const edgeClicks: string[] = [];
  editor.onEdgeClick((r, i, shift) => edgeClicks.push(`${r}:${i}:${shift}`));
  const boxes: EdgeRef[][] = [];
  editor.onEdgeBox((edges) => boxes.push([...edges]));
  const pointer = (button = 0, shiftKey = false) => ({
    down: (at: { clientX: number; clientY: number }) => editor.handleMouseDown({ button, shiftKey, ...at }),
    move: (at: { clientX: number; clientY: number }) => editor.handleMouseMove({ button, shiftKey, ...at }),
    up: (at: { clientX: number; clientY: number }) => editor.handleMouseUp({ button, shiftKey, ...at }),
  });
  const selected = () => [...editor.selection.getSelectedRegionIds()];
  const vertices = (id: string): Point2D[] => editor.project.regions.find((r) => r.id === id)!.vertices;
  return { editor, typed, edgeClicks, boxes, pointer, selected, vertices };
}

describe('hit tests', () => {
  const viewport = { zoom: 1, width: 100, height: 100, worldToScreen: (x: number, y: number) => ({ x, y }), screenToWorld: (x: number, y: number) => ({ x, y }) };
  const r = square('r1', 0, 0, 40);

  test.each([
    { name: 'vertex at 6 px', cursor: { x: -6, y: 0 }, hit: true },
    { name: 'vertex at 7 px, the radius itself', cursor: { x: -7, y: 0 }, hit: true },
    { name: 'vertex at 8 px', cursor: { x: -8 / Math.SQRT2, y: -8 / Math.SQRT2 }, hit: false },
  ])('$name', ({ cursor, hit }) => {
    expect(vertexAt([r], cursor, viewport) !== null).toBe(hit);
  });

  test('an edge is hit closer than 6 px, measured to the segment, not its line', () => {
    expect(edgeAt([r], { x: 20, y: 5.9 }, viewport)).toEqual({ regionId: 'r1', edgeIndex: 0 });
    expect(edgeAt([r], { x: 20, y: 6 }, viewport)).toBeNull();
    // On the line of edge 0 beyond its end: 10 px from vertex 1, so no hit.
    expect(edgeAt([r], { x: 50, y: 0 }, viewport)).toBeNull();
  });

  test.each([
    { name: 'half covered', box: boxOf({ x: 20, y: -10 }, { x: 60, y: 50 }), inside: false, touches: true },
    { name: 'whole, bounds included', box: boxOf({ x: 0, y: 0 }, { x: 40, y: 40 }), inside: true, touches: true },
    { name: 'box within the region', box: boxOf({ x: 10, y: 10 }, { x: 20, y: 20 }), inside: false, touches: true },
    { name: 'edge crossing the box, no vertex in it', box: boxOf({ x: 10, y: -5 }, { x: 20, y: 5 }), inside: false, touches: true },
    { name: 'box touching an edge from outside', box: boxOf({ x: 10, y: -10 }, { x: 20, y: 0 }), inside: false, touches: false },
    { name: 'apart', box: boxOf({ x: 50, y: 50 }, { x: 60, y: 60 }), inside: false, touches: false },
  ])('box $name', ({ box, inside, touches }) => {
    expect(insideBox(r, box)).toBe(inside);
    expect(touchesBox(r, box)).toBe(touches);
  });
});

describe('select tool', () => {
  test('a press near an edge of an unselected region reports the edge and selects nothing', () => {
    const { pointer, edgeClicks, selected } = setUp([square('r1', 0, 0)]);
    pointer(0, true).down(px(25, 0, 0, 5));
    expect(edgeClicks).toEqual(['r1:0:true']);
    expect(selected()).toEqual([]);
  });

  test('stacked regions: a click takes the first, Tab cycles round, a move of 6 px forgets the cycle', () => {
    const { editor, pointer, selected } = setUp([square('r1', 0, 0), square('r2', 10, 10)]);
    const at = px(30, 30);
    pointer().down(at);
    pointer().up(at);
    expect(selected()).toEqual(['r1']);
    editor.toolManager.dispatchKeyDown('Tab');
    expect(selected()).toEqual(['r2']);
    editor.toolManager.dispatchKeyDown('Tab');
    expect(selected()).toEqual(['r1']);
    pointer().move({ clientX: at.clientX + 6, clientY: at.clientY });
    editor.toolManager.dispatchKeyDown('Tab');
    expect(selected()).toEqual(['r1']);
    expect(editor.overlapCount).toBe(2);
  });

  test('Shift-click toggles a region in and out of the selection', () => {
    const { pointer, selected } = setUp([square('r1', 0, 0), square('r2', 100, 0)]);
    pointer().down(px(25, 25));
    pointer().up(px(25, 25));
    pointer(0, true).down(px(125, 25));
    pointer(0, true).up(px(125, 25));
    expect(selected()).toEqual(['r1', 'r2']);
    pointer(0, true).down(px(25, 25));
    pointer(0, true).up(px(25, 25));
    expect(selected()).toEqual(['r2']);
  });

  test.each([
    { name: 'left to right takes only what lies inside', from: px(-10, 60), to: px(30, -10), expected: [] },
    { name: 'right to left takes what it touches', from: px(30, 60), to: px(-10, -10), expected: ['r1'] },
    { name: 'under 0.5 mm both ways is no box', from: px(-10, -10), to: px(-10, -10, 1, -1), expected: [] },
  ])('box: $name', ({ from, to, expected }) => {
    const { editor, pointer, selected } = setUp([square('r1', 0, 0)]);
    editor.selectRegion('r1');
    pointer().down(from);
    pointer().move(to);
    pointer().up(to);
    expect(selected()).toEqual(expected);
  });

  test('on the Boundary tab a box hands over every edge midpoint inside it as one list', () => {
    const { editor, pointer, boxes, selected, edgeClicks } = setUp([square('r1', 0, 0), square('r2', 200, 0)]);
    editor.activeTab = 'boundary';
    pointer().down(px(-10, 60));
    pointer().move(px(30, -10));
    pointer().up(px(30, -10));
    expect(boxes).toEqual([
      [
        { regionId: 'r1', edgeIndex: 0 },
        { regionId: 'r1', edgeIndex: 2 },
        { regionId: 'r1', edgeIndex: 3 },
      ],
    ]);
    expect(edgeClicks).toEqual([]);
    expect(selected()).toEqual([]);
  });

  test('a press 6 px from a selected vertex drags it; 8 px away, off its edges, it does not', () => {
    const { editor, pointer, vertices } = setUp([square('r1', 0, 0)]);
    const tool = editor.toolManager.activeTool as SelectTool;
    editor.selectRegion('r1');
    // The press snaps onto the corner, which the region contains: a region drag, not a vertex drag.
    pointer().down(px(0, 0, -8 / Math.SQRT2, 8 / Math.SQRT2));
    expect(tool.drag.kind).toBe('region');
    pointer().up(px(0, 0, -8 / Math.SQRT2, 8 / Math.SQRT2));
    editor.selectRegion('r1');
    pointer().down(px(0, 0, -6, 0));
    for (let i = 1; i <= 20; i++) pointer().move(px(-i, -i));
    pointer().up(px(-20, -20));
    expect(vertices('r1')[0]).toEqual({ x: -20, y: -20 });
    expect(vertices('r1')[1]).toEqual({ x: 50, y: 0 });
    expect(editor.undoRedo.undoStack).toHaveLength(1);
    editor.undo();
    expect(vertices('r1')[0]).toEqual({ x: 0, y: 0 });
  });

  test('an edge drag of a selected region moves both ends, one undo step; off the Geometry tab it reports the edge', () => {
    const { editor, pointer, vertices, edgeClicks } = setUp([square('r1', 0, 0)]);
    editor.selectRegion('r1');
    pointer().down(px(25, 0, 0, 3));
    pointer().move(px(25, -10));
    pointer().move(px(25, -30));
    pointer().up(px(25, -30));
    expect(vertices('r1').slice(0, 2)).toEqual([
      { x: 0, y: -30 },
      { x: 50, y: -30 },
    ]);
    expect(editor.undoRedo.undoStack).toHaveLength(1);
    editor.undo();
    expect(vertices('r1')[0]).toEqual({ x: 0, y: 0 });
    editor.activeTab = 'boundary';
    editor.selectRegion('r1');
    pointer().down(px(25, 0, 0, 3));
    expect(edgeClicks).toEqual(['r1:0:false']);
  });

  test('dragging three selected regions is one history entry; undo puts all three back', () => {
    const regions = [square('r1', 0, 0), square('r2', 100, 0), square('r3', 200, 0)];
    const { editor, pointer, vertices } = setUp(regions);
    editor.addToSelection('r1');
    editor.addToSelection('r3');
    // A plain press would make r2 the only selection; Shift adds it and drags all three.
    pointer(0, true).down(px(125, 25));
    for (let i = 1; i <= 10; i++) pointer(0, true).move(px(125 + i * 3, 25 + i));
    pointer().up(px(155, 35));
    expect(vertices('r3')[0]).toEqual({ x: 230, y: 10 });
    expect(editor.undoRedo.undoStack).toHaveLength(1);
    editor.undo();
    expect(editor.project.regions.map((r) => r.vertices[0])).toEqual(regions.map((r) => r.vertices[0]));
  });

  test('a click without movement records nothing', () => {
    const { editor, pointer } = setUp([square('r1', 0, 0)]);
    pointer().down(px(25, 25));
    pointer().up(px(25, 25));
    expect(editor.undoRedo.undoStack).toHaveLength(0);
  });
});

describe('polygon tool', () => {
  function polygon() {
    const set = setUp();
    set.editor.toolManager.setTool('polygon');
    const click = (x: number, y: number, dx = 0) => {
      set.pointer().down(px(x, y, dx));
      set.pointer().up(px(x, y, dx));
    };
    return { ...set, click };
  }

  test('closes on its first point once three are placed, with the points as placed', () => {
    const { editor, click } = polygon();
    click(0, 0);
    click(50, 0);
    click(50, 40);
    click(0, 0, 4);
    expect(editor.project.regions).toHaveLength(1);
    expect(editor.project.regions[0].vertices).toEqual([
      { x: 0, y: 0 },
      { x: 50, y: 0 },
      { x: 50, y: 40 },
    ]);
  });

  test('with two points a click near the first adds a third, and Enter with two does nothing', () => {
    const { editor, click } = polygon();
    const tool = editor.toolManager.activeTool as PolygonTool;
    click(0, 0);
    click(50, 0);
    editor.toolManager.dispatchKeyDown('Enter');
    expect(editor.project.regions).toHaveLength(0);
    click(0, 0, 4);
    expect(tool.vertices).toHaveLength(3);
    editor.toolManager.dispatchKeyDown('Enter');
    expect(editor.project.regions).toHaveLength(1);
    expect(tool.vertices).toEqual([]);
  });

  test('switching tools discards a half-drawn polygon', () => {
    const { editor, click } = polygon();
    click(0, 0);
    click(50, 0);
    editor.toolManager.setTool('select');
    editor.toolManager.setTool('polygon');
    expect((editor.toolManager.activeTool as PolygonTool).vertices).toEqual([]);
  });
});

describe('rectangle tool', () => {
  function rectangle() {
    const set = setUp();
    set.editor.toolManager.setTool('rectangle');
    return set;
  }

  test('a drag makes the rectangle counter-clockwise from its lower-left corner and closes the input', () => {
    const { editor, pointer, typed } = rectangle();
    pointer().down(px(40, 30));
    pointer().move(px(0, 0));
    pointer().up(px(0, 0));
    expect(editor.project.regions[0].vertices).toEqual([
      { x: 0, y: 0 },
      { x: 40, y: 0 },
      { x: 40, y: 30 },
      { x: 0, y: 30 },
    ]);
    expect(typed.open).toBe(false);
  });

  test('a drag of 10 by 0.05 mm makes nothing and keeps the input open for typed sizes', () => {
    const { editor, pointer, typed } = rectangle();
    pointer().down(px(0, 0));
    pointer().up({ clientX: 400 + 40, clientY: 300 - 0.2 });
    expect(editor.project.regions).toHaveLength(0);
    expect(typed.open).toBe(true);
    typed.callbacks!.onChange(100, 50);
    expect((editor.toolManager.activeTool as RectangleTool).inputSize).toEqual({ w: 100, h: 50 });
    typed.callbacks!.onConfirm(100, 50);
    expect(editor.project.regions[0].vertices).toEqual([
      { x: 0, y: 0 },
      { x: 100, y: 0 },
      { x: 100, y: 50 },
      { x: 0, y: 50 },
    ]);
    expect(typed.open).toBe(false);
    expect(editor.undoRedo.undoStack).toHaveLength(1);
  });

  test('Escape in the input resets the tool; a later release creates nothing', () => {
    const { editor, pointer, typed } = rectangle();
    pointer().down(px(0, 0));
    typed.callbacks!.onCancel();
    pointer().up(px(40, 40));
    expect(editor.project.regions).toHaveLength(0);
    expect((editor.toolManager.activeTool as RectangleTool).startPos).toBeNull();
    expect(typed.open).toBe(false);
  });
});
