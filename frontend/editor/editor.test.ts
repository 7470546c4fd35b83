import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadAutosave } from '../model/autosave';
import { createDefaultProject } from '../model/defaults';
import { loadProjectText } from '../model/file-access';
import { resyncRegionIds } from '../model/ids';
import { rect, region } from '../model/testing/fixtures';
import type { Project, Region, Results } from '../model/types';
import { fullStorage } from '../ui/testing/memory-storage';
import { Editor, type EditorOptions } from './editor';
import type { MeshView } from './editor-parts';
import { fakeCanvas } from './testing/fake-canvas';

const square = (id: string, x: number, y: number, size = 10): Region =>
  region(id, rect(x, y, size, size), { name: `Square ${id}`, materialId: 'concrete' });

function projectWith(...regions: Region[]): Project {
  resyncRegionIds(regions);
  return { ...createDefaultProject(), regions };
}

function makeEditor(project?: Project, options: EditorOptions = {}) {
  const autosave = vi.fn<(p: Project) => void>();
  const editor = new Editor(fakeCanvas().canvas, project, { window: null, requestFrame: () => {}, autosave, ...options });
  const changes = vi.fn();
  editor.onChange(changes);
  return { editor, autosave, changes };
}

const rename = (editor: Editor, index: number, name: string) =>
  editor.updateProject((draft) => {
    draft.regions[index].name = name;
  });

const fakeResults = (): Results => ({ u_factor: 1 }) as unknown as Results;

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('recorded updates', () => {
  it('records one entry and does not notify', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'Frame');
    expect(editor.project.regions[0].name).toBe('Frame');
    expect(editor.undoRedo.undoStack).toHaveLength(1);
    vi.advanceTimersByTime(5000);
    expect(changes).not.toHaveBeenCalled();
  });

  it('records and saves nothing for a recipe or a drag step that changes nothing', () => {
    const { editor, autosave } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'Square r1');
    editor.updateProject(() => {});
    editor.recordDragStep(() => {});
    editor.undoRedo.commitDrag();
    vi.advanceTimersByTime(5000);
    expect(editor.undoRedo.undoStack).toHaveLength(0);
    expect(autosave).not.toHaveBeenCalled();
  });

  it('keeps every snapshot frozen, the first one included', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    expect(() => {
      (editor.project.regions[0] as Region).name = 'x';
    }).toThrow();
    rename(editor, 0, 'Frame');
    expect(() => {
      (editor.project.regions[0].vertices[0] as { x: number }).x = 5;
    }).toThrow();
  });

  it('keeps 50 entries: the 51st drops the oldest, and undoing all 50 stops one short of the start', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    for (let i = 1; i <= 51; i++) rename(editor, 0, `name ${i}`);
    expect(editor.undoRedo.undoStack).toHaveLength(50);
    for (let i = 0; i < 60; i++) editor.undo();
    expect(editor.project.regions[0].name).toBe('name 1');
  });

  it('empties the redo stack on a new update after an undo', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'a');
    rename(editor, 0, 'b');
    editor.undo();
    rename(editor, 0, 'c');
    editor.redo();
    expect(editor.project.regions[0].name).toBe('c');
    expect(editor.undoRedo.redoStack).toHaveLength(0);
  });
});

describe('notification and autosave', () => {
  it('saves once, 500 ms after the last of a burst of notifications and edits, the project of that moment', () => {
    const { editor, autosave, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    editor.notifyChange();
    vi.advanceTimersByTime(300);
    editor.notifyChange();
    vi.advanceTimersByTime(300);
    rename(editor, 0, 'late');
    vi.advanceTimersByTime(499);
    expect(autosave).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(autosave).toHaveBeenCalledTimes(1);
    expect(autosave.mock.calls[0][0].regions[0].name).toBe('late');
    expect(changes).toHaveBeenCalledTimes(2);
  });

  // Most recorded changes notify nobody (a boundary condition, a setting, a sheet, a colour
  // picked by dragging); a crash must not lose them all the same.
  it.each([
    ['recorded updates', (editor: Editor, name: string) => rename(editor, 0, name)],
    [
      'drag steps committed on release',
      (editor: Editor, name: string) => {
        editor.recordDragStep((draft) => {
          draft.regions[0].name = name;
        });
        editor.undoRedo.commitDrag();
      },
    ],
  ])('%s that notify nobody still save once, 500 ms after the last of a burst', (_name, change) => {
    const { editor, autosave, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    change(editor, 'first');
    vi.advanceTimersByTime(300);
    change(editor, 'second');
    vi.advanceTimersByTime(300);
    change(editor, 'last');
    vi.advanceTimersByTime(499);
    expect(autosave).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(autosave).toHaveBeenCalledTimes(1);
    expect(autosave.mock.calls[0][0].regions[0].name).toBe('last');
    vi.advanceTimersByTime(5000);
    expect(autosave).toHaveBeenCalledTimes(1);
    expect(changes).not.toHaveBeenCalled();
  });

  it('writes the real autosave entry as compact JSON without results', () => {
    const store = new Map<string, string>();
    vi.stubGlobal('localStorage', { setItem: (k: string, v: string) => store.set(k, v) });
    try {
      const editor = new Editor(fakeCanvas().canvas, projectWith(square('r1', 0, 0)), { window: null, requestFrame: () => {} });
      editor.results = fakeResults();
      vi.advanceTimersByTime(500);
      const text = store.get('vandrel_autosave')!;
      const file = JSON.parse(text);
      expect(text).toBe(JSON.stringify(file));
      expect(file.regions[0].id).toBe('r1');
      expect(file).not.toHaveProperty('results');
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('ignores storage that refuses the write', () => {
    vi.stubGlobal('localStorage', {
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    });
    try {
      const editor = new Editor(fakeCanvas().canvas, undefined, { window: null, requestFrame: () => {} });
      editor.notifyChange();
      expect(() => vi.advanceTimersByTime(500)).not.toThrow();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('a replacement too large for the store leaves no entry of the project it replaced', () => {
    vi.stubGlobal('localStorage', fullStorage(20_000));
    try {
      const editor = new Editor(fakeCanvas().canvas, projectWith(square('r1', 0, 0)), { window: null, requestFrame: () => {} });
      editor.notifyChange();
      vi.advanceTimersByTime(500);
      expect(loadAutosave()?.regions.map((r) => r.id)).toEqual(['r1']);
      const large = projectWith(...Array.from({ length: 200 }, (_, k) => square(`r${k + 1}`, 20 * k, 0)));
      editor.replaceProject(large);
      vi.advanceTimersByTime(500);
      expect(loadAutosave()).toBeNull();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('notifies on results and baseline changes; a baseline needs results and is a copy', () => {
    const { editor, changes } = makeEditor();
    editor.setBaseline();
    expect(changes).not.toHaveBeenCalled();
    const results = fakeResults();
    editor.results = results;
    editor.setBaseline();
    expect(editor.baselineResults).toEqual(results);
    expect(editor.baselineResults).not.toBe(results);
    editor.clearBaseline();
    expect(editor.baselineResults).toBeNull();
    expect(changes).toHaveBeenCalledTimes(3);
  });
});

describe('undo and redo', () => {
  it('walks the snapshot line, clears the selection, notifies and keeps results', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    const results = fakeResults();
    editor.results = results;
    rename(editor, 0, 'Frame');
    editor.selectRegion('r1');
    changes.mockClear();
    editor.undo();
    expect(editor.project.regions[0].name).toBe('Square r1');
    expect(editor.getSelectedRegions()).toEqual([]);
    expect(changes).toHaveBeenCalledTimes(1);
    editor.redo();
    expect(editor.project.regions[0].name).toBe('Frame');
    expect(editor.results).toBe(results);
  });

  it('does nothing with empty stacks', () => {
    const { editor, changes } = makeEditor();
    const before = editor.project;
    editor.undo();
    editor.redo();
    expect(editor.project).toBe(before);
    expect(changes).not.toHaveBeenCalled();
  });

  it.each(['undo', 'redo'] as const)('leaves both stacks as they were when %s cannot apply its patches', (action) => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    const broken = [{ op: 'replace' as const, path: ['regions', 7, 'name'], value: 'x' }];
    const stack = action === 'undo' ? editor.undoRedo.undoStack : editor.undoRedo.redoStack;
    stack.push({ patches: broken, inversePatches: broken });
    const before = editor.project;
    expect(() => editor[action]()).toThrow();
    expect(editor.project).toBe(before);
    expect(stack).toHaveLength(1);
    expect(editor.undoRedo.undoStack.length + editor.undoRedo.redoStack.length).toBe(1);
  });
});

describe('drags in the history', () => {
  const moveBy = (editor: Editor, dx: number) =>
    editor.recordDragStep((draft) => {
      for (const v of draft.regions[0].vertices) v.x += dx;
    });
  const leftEdge = (editor: Editor) => editor.project.regions[0].vertices[0].x;

  it('records a 20-step drag as one entry on commit, notifying once; one undo brings it back', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    for (let i = 0; i < 20; i++) moveBy(editor, 1);
    expect(leftEdge(editor)).toBe(20);
    expect(editor.undoRedo.undoStack).toHaveLength(0);
    expect(changes).not.toHaveBeenCalled();
    editor.commitMove();
    expect(editor.undoRedo.undoStack).toHaveLength(1);
    expect(changes).toHaveBeenCalledTimes(1);
    editor.undo();
    expect(leftEdge(editor)).toBe(0);
    editor.redo();
    expect(leftEdge(editor)).toBe(20);
  });

  it('commits a pending drag before another update, so undo walks back in order', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0), square('r2', 50, 0)));
    moveBy(editor, 5);
    moveBy(editor, 5);
    // An edit arrives before the release (a drag released outside the canvas never sees its release).
    editor.updateProject((draft) => {
      draft.regions.splice(0, 1);
    });
    editor.commitMove();
    expect(editor.undoRedo.undoStack).toHaveLength(2);
    editor.undo();
    expect(editor.project.regions.map((r) => r.id)).toEqual(['r1', 'r2']);
    expect(leftEdge(editor)).toBe(10);
    editor.undo();
    expect(leftEdge(editor)).toBe(0);
  });

  it('commits a pending drag before an undo, which then undoes the drag', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'Frame');
    moveBy(editor, 3);
    editor.undo();
    expect(leftEdge(editor)).toBe(0);
    expect(editor.project.regions[0].name).toBe('Frame');
    editor.commitMove();
    editor.undo();
    expect(editor.project.regions[0].name).toBe('Square r1');
  });

  it('commits a pending drag before a redo, which then has nothing left to redo', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'Frame');
    editor.undo();
    moveBy(editor, 3);
    editor.redo();
    expect(editor.project.regions[0].name).toBe('Square r1');
    expect(leftEdge(editor)).toBe(3);
    expect(editor.undoRedo.undoStack).toHaveLength(1);
  });

  it('records nothing for a drag whose steps changed nothing, and commit without a drag does nothing', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    editor.commitMove();
    expect(changes).not.toHaveBeenCalled();
    moveBy(editor, 0);
    editor.commitMove();
    expect(editor.undoRedo.undoStack).toHaveLength(0);
  });
});

describe('whole-project replacement', () => {
  it('runs in order: project, preview, group results, overlaps, then results with the notification, then the selection', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    editor.previewMesh = {} as Editor['previewMesh'];
    editor.groupResults['grp-1'] = fakeResults();
    editor.selectRegion('r1');
    const results = fakeResults();
    const seen: string[] = [];
    editor.onChange(() =>
      seen.push(`change:${editor.project.regions.length}:${editor.previewMesh}:${editor.overlaps.length}:${editor.selection.getSelectedRegionIds().size}`),
    );
    editor.onSelectionChange(() => seen.push(`selection:${editor.selection.getSelectedRegionIds().size}`));
    const next = projectWith(square('a', 0, 0), square('b', 5, 5));
    editor.replaceProject(next, { results, groupResults: { 'grp-2': results } });
    expect(seen).toEqual(['change:2:null:1:1', 'selection:0']);
    expect(editor.results).toBe(results);
    expect(Object.keys(editor.groupResults)).toEqual(['grp-2']);
    expect(Object.isFrozen(editor.project.regions[0].vertices[0])).toBe(true);
  });

  it('empties both stacks, so undo after it changes nothing', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'a');
    rename(editor, 0, 'b');
    editor.undo();
    const next = projectWith(square('x', 0, 0));
    editor.replaceProject(next);
    editor.undo();
    editor.redo();
    expect(editor.project.regions[0].name).toBe('Square x');
    expect(editor.results).toBeNull();
    expect(Object.keys(editor.groupResults)).toEqual([]);
  });

  it('drops a pending drag, so its release records nothing', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    editor.recordDragStep((draft) => {
      draft.regions[0].vertices[0].x = 99;
    });
    editor.replaceProject(projectWith(square('x', 0, 0)));
    editor.commitMove();
    expect(editor.undoRedo.undoStack).toHaveLength(0);
    editor.undo();
    expect(editor.project.regions[0].vertices[0].x).toBe(0);
  });

  it('a replacement that fails changes nothing: project, history, results, preview and selection stay', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'edited');
    const results = fakeResults();
    editor.results = results;
    editor.groupResults['grp-1'] = results;
    editor.previewMesh = {} as Editor['previewMesh'];
    editor.selectRegion('r1');
    const before = editor.project;
    changes.mockClear();
    // Outlines for which the clipping library cannot close a ring: the overlap check throws.
    const points = (pairs: number[][]) => pairs.map(([x, y]) => ({ x, y }));
    const unclosable = projectWith(
      region('a', points([[1e-300, 1e-9], [1e308, 1e308], [1e308, 5.000000000001], [1e15, 1], [1e15, 0]])),
      region('b', points([[1, 0], [1000000000000002, 1e-300], [5, 1], [-1e308, 1e-9]])),
    );
    expect(() => editor.replaceProject(unclosable)).toThrow(/Unable to complete output ring/);
    expect(editor.project).toBe(before);
    expect(editor.results).toBe(results);
    expect(Object.keys(editor.groupResults)).toEqual(['grp-1']);
    expect(editor.previewMesh).not.toBeNull();
    expect([...editor.selection.getSelectedRegionIds()]).toEqual(['r1']);
    expect(editor.replacementCount).toBe(0);
    expect(changes).not.toHaveBeenCalled();
    editor.undo();
    expect(editor.project.regions[0].name).toBe('Square r1');
  });

  it('a file with a coordinate that is not a number replaces the project whole, with no overlap of that region', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0)));
    rename(editor, 0, 'edited');
    editor.results = fakeResults();
    // 1e400 is too large for a double and reads as null; r1 overlaps r2 by its other vertices.
    const loaded = loadProjectText(
      '{"regions":[{"id":"r1","material":"concrete","polygon":[[0,0],[1e400,0],[100,100],[0,100]]},' +
        '{"id":"r2","material":"concrete","polygon":[[50,0],[200,0],[200,100],[50,100]]}]}',
    );
    editor.replaceProject(loaded.project, loaded);
    expect(editor.project.regions.map((r) => r.vertices[1].x)).toEqual([null, 200]);
    expect(editor.results).toBeNull();
    expect(editor.overlaps).toEqual([]);
    expect(editor.undoRedo.undoStack).toHaveLength(0);
  });

  it('keeps the baseline for comparison', () => {
    const { editor } = makeEditor();
    editor.results = fakeResults();
    editor.setBaseline();
    editor.replaceProject(createDefaultProject());
    expect(editor.baselineResults).not.toBeNull();
  });
});

describe('clipboard', () => {
  const corner = (editor: Editor, i: number) => editor.project.regions[i].vertices[0];

  it('pastes twice at +20 and +40 mm as copies under new ids, not selected', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0), square('r2', 100, 0)));
    editor.selectRegion('r2');
    editor.addToSelection('r1');
    editor.copySelection();
    editor.pasteClipboard();
    editor.pasteClipboard();
    const names = editor.project.regions.map((r) => r.name);
    expect(names).toEqual(['Square r1', 'Square r2', 'Square r1 (copy)', 'Square r2 (copy)', 'Square r1 (copy)', 'Square r2 (copy)']);
    expect([corner(editor, 2), corner(editor, 4)]).toEqual([
      { x: 20, y: 20 },
      { x: 40, y: 40 },
    ]);
    expect(new Set(editor.project.regions.map((r) => r.id)).size).toBe(6);
    expect(editor.getSelectedRegions().map((r) => r.id)).toEqual(['r1', 'r2']);
    expect(editor.undoRedo.undoStack).toHaveLength(2);
    expect(changes).toHaveBeenCalledTimes(2);
  });

  it('copies without merge history, and an empty copy keeps the clipboard', () => {
    const merged: Region = { ...square('r1', 0, 0), isMerged: true, children: [square('r8', 0, 0), square('r9', 5, 0)] };
    const { editor } = makeEditor(projectWith(merged));
    editor.selectRegion('r1');
    editor.copySelection();
    editor.selectRegion(null);
    editor.copySelection();
    editor.pasteClipboard();
    const pasted = editor.project.regions[1];
    expect(pasted.name).toBe('Square r1 (copy)');
    expect(pasted).not.toHaveProperty('children');
    expect(pasted).not.toHaveProperty('isMerged');
  });

  it('does nothing before anything was copied', () => {
    const { editor, changes } = makeEditor(projectWith(square('r1', 0, 0)));
    editor.pasteClipboard();
    expect(editor.project.regions).toHaveLength(1);
    expect(changes).not.toHaveBeenCalled();
  });
});

describe('selection', () => {
  it('answers null for a removed first selection even when later ones remain', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0), square('r2', 20, 0)));
    editor.selectRegion('r1');
    editor.addToSelection('r2');
    editor.updateProject((draft) => {
      draft.regions.splice(0, 1);
    });
    expect(editor.getSelectedRegion()).toBeNull();
    expect(editor.getSelectedRegions().map((r) => r.id)).toEqual(['r2']);
  });

  it('toggles and reports every change', () => {
    const { editor } = makeEditor(projectWith(square('r1', 0, 0), square('r2', 20, 0)));
    const calls = vi.fn();
    editor.onSelectionChange(calls);
    editor.toggleSelection('r2');
    editor.toggleSelection('r1');
    editor.toggleSelection('r2');
    expect(editor.getSelectedRegion()?.id).toBe('r1');
    expect(calls).toHaveBeenCalledTimes(3);
  });
});

describe('the GPU view', () => {
  function deferredView() {
    let finish!: () => void;
    let fail!: (e: Error) => void;
    const resize = vi.fn();
    const view: MeshView = {
      initialized: false,
      init: () =>
        new Promise<void>((resolve, reject) => {
          finish = resolve;
          fail = reject;
        }),
      resize,
      renderResults: () => {},
      renderMeshPreview: () => {},
      clear: () => {},
    };
    return { view, resize, finish: () => finish(), fail: (e: Error) => fail(e) };
  }

  it('applies a resize made while it started once it is ready', async () => {
    const { view, resize, finish } = deferredView();
    const surface = fakeCanvas(800, 600);
    const editor = new Editor(surface.canvas, undefined, { window: null, requestFrame: () => {}, meshView: view });
    surface.setParentSize(1024, 700);
    editor.resize();
    finish();
    await vi.runAllTimersAsync();
    expect(resize.mock.calls.at(-1)).toEqual([1024, 700]);
  });

  it('warns and goes on when it fails to start', async () => {
    const { view, fail } = deferredView();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    try {
      new Editor(fakeCanvas().canvas, undefined, { window: null, requestFrame: () => {}, meshView: view });
      const error = new Error('no WebGL');
      fail(error);
      await vi.runAllTimersAsync();
      expect(warn).toHaveBeenCalledWith('PixiJS init failed, falling back to Canvas2D:', error);
    } finally {
      warn.mockRestore();
    }
  });
});
