import { describe, expect, it, vi } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import { rect, region } from '../model/testing/fixtures';
import type { Project, Region } from '../model/types';
import { Editor } from './editor';
import type { KeyPress } from './key-commands';
import { fakeCanvas } from './testing/fake-canvas';
import type { Tool } from './tool-manager';

const square = (id: string, x: number): Region => region(id, rect(x, 0));

function recordingTool(name: string, calls: string[]): Tool {
  return {
    name,
    onMouseDown: (c, b) => calls.push(`${name}.down:${b}:${c.snappedPos?.x},${c.snappedPos?.y}`),
    onMouseMove: () => calls.push(`${name}.move`),
    onMouseUp: (_c, b) => calls.push(`${name}.up:${b}`),
    onKeyDown: (key) => calls.push(`${name}.key:${key}`),
    render: () => {},
    reset: () => calls.push(`${name}.reset`),
  };
}

function setUp(project: Project = { ...createDefaultProject(), regions: [square('r1', 0), square('r2', 50)] }) {
  const calls: string[] = [];
  const keys = new EventTarget();
  const editor = new Editor(fakeCanvas(800, 600, { left: 100, top: 50 }).canvas, project, {
    window: keys,
    requestFrame: () => {},
    autosave: () => {},
    createTools: () => [recordingTool('select', calls), recordingTool('polygon', calls)],
  });
  return { editor, calls, keys };
}

const key = (k: string, extra: Partial<KeyPress> = {}): KeyPress => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  target: null,
  preventDefault: () => {},
  ...extra,
});

const mouse = (button: number, clientX: number, clientY: number) => ({ button, clientX, clientY, shiftKey: false });

describe('keys through the editor', () => {
  it('deletes the first selected region on Delete and Backspace before the tool sees the key', () => {
    const { editor, calls } = setUp();
    editor.selectRegion('r2');
    editor.addToSelection('r1');
    editor.handleKeyDown(key('Delete'));
    expect(editor.project.regions.map((r) => r.id)).toEqual(['r1']);
    editor.handleKeyDown(key('Backspace'));
    expect(editor.project.regions).toEqual([]);
    editor.handleKeyDown(key('Backspace'));
    expect(calls).toEqual([]);
  });

  it('hands Tab to the tool with the browser action suppressed', () => {
    const { editor, calls } = setUp();
    const preventDefault = vi.fn();
    editor.handleKeyDown(key('Tab', { preventDefault }));
    expect(preventDefault).toHaveBeenCalled();
    expect(calls).toEqual(['select.key:Tab']);
  });

  it('switches tools by letter and back to select by Escape, resetting the tool left', () => {
    const { editor, calls } = setUp();
    editor.handleKeyDown(key('p'));
    editor.handleKeyDown(key('Escape'));
    editor.handleKeyDown(key('Escape'));
    expect(calls).toEqual(['select.reset', 'polygon.reset']);
    expect(editor.toolManager.active).toBe('select');
  });

  it('toggles the dimensions and asks for help', () => {
    const { editor } = setUp();
    const help = vi.fn();
    editor.onHelpRequest(help);
    editor.handleKeyDown(key('d'));
    expect(editor.showDimensions).toBe(true);
    editor.handleKeyDown(key('?'));
    editor.handleKeyDown(key('?'));
    expect(help).toHaveBeenCalledTimes(2);
  });

  it('listens on the window it was given', () => {
    const { editor, keys } = setUp();
    editor.selectRegion('r1');
    editor.copySelection();
    keys.dispatchEvent(Object.assign(new Event('keydown'), { key: 'v', ctrlKey: true, metaKey: false, shiftKey: false }));
    expect(editor.project.regions.map((r) => r.name)).toEqual(['r1', 'r2', 'r1 (copy)']);
  });

  it('pans with Space held and a left press; releasing Space on any tab ends that', () => {
    const { editor, calls } = setUp();
    editor.handleKeyDown(key(' '));
    editor.activeTab = 'results';
    editor.handleKeyUp(key(' '));
    editor.activeTab = 'geometry';
    editor.handleMouseDown(mouse(0, 500, 350));
    expect(calls).toEqual(['select.down:0:0,0']);
    editor.handleMouseUp(mouse(0, 500, 350));
    editor.handleKeyDown(key(' '));
    editor.handleMouseDown(mouse(0, 500, 350));
    editor.handleMouseMove(mouse(0, 520, 350));
    expect(editor.viewport.offsetX).toBe(-20);
    expect(calls).toEqual(['select.down:0:0,0', 'select.up:0']);
  });

  it('forgets a held Space when the window loses the focus', () => {
    const { editor, calls, keys } = setUp();
    editor.handleKeyDown(key(' '));
    keys.dispatchEvent(new Event('blur'));
    editor.handleMouseDown(mouse(0, 500, 350));
    expect(calls).toEqual(['select.down:0:0,0']);
  });

  it('pans with the middle button on a tab without shortcuts', () => {
    const { editor } = setUp();
    editor.activeTab = 'materials';
    editor.handleMouseDown(mouse(1, 500, 350));
    editor.handleMouseMove(mouse(1, 500, 380));
    expect(editor.viewport.offsetY).toBe(30);
  });
});

describe('tool contexts', () => {
  it('measures from the canvas corner and snaps by the project grid', () => {
    const { editor, calls } = setUp();
    const moves = vi.fn();
    editor.onMouseMove(moves);
    // Canvas centre (400, 300) is world (0, 0); 3 px right and 2 px up is (3, 2).
    editor.handleMouseMove(mouse(0, 503, 348));
    expect(editor.mouseWorldPos).toEqual({ x: 3, y: 2 });
    expect(editor.mouseScreenPos).toEqual({ x: 403, y: 298 });
    expect(editor.currentSnap).toEqual({ point: { x: 0, y: 0 }, type: 'vertex' });
    expect(moves).toHaveBeenCalledWith({ x: 3, y: 2 });
    editor.updateProject((draft) => {
      draft.regions = [];
      draft.grid.size = 4;
    });
    editor.handleMouseDown(mouse(0, 503, 348));
    expect(calls.at(-1)).toBe('select.down:0:4,4');
    editor.updateProject((draft) => {
      draft.grid.snap = false;
    });
    editor.handleMouseDown(mouse(0, 503, 348));
    expect(calls.at(-1)).toBe('select.down:0:undefined,undefined');
    expect(editor.currentSnap).toBeNull();
  });

  it('measures the perpendicular from the tool\'s last vertex', () => {
    const tall: Region = {
      ...square('r1', 0),
      vertices: [
        { x: 10, y: -50 },
        { x: 60, y: -50 },
        { x: 60, y: 50 },
        { x: 10, y: 50 },
      ],
    };
    const { editor } = setUp({ ...createDefaultProject(), regions: [tall] });
    const tool = editor.toolManager.tools.get('select')!;
    tool.getLastVertex = () => ({ x: 0, y: 25 });
    const context = editor.getToolContext(mouse(0, 100 + 400 + 10, 50 + 300 - 26));
    expect(editor.currentSnap?.type).toBe('perpendicular');
    expect(context.snappedPos).toEqual({ x: 10, y: 25 });
  });
});
