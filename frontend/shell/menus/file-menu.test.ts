import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { EditorApi } from '../../editor/editor-api';
import { AUTOSAVE_KEY, autosaveProject } from '../../model/autosave';
import { opsEditor } from '../../editor/ops/testing/ops-editor';
import { createDefaultProject } from '../../model/defaults';
import { showingExportFailure } from '../../model/export-file';
import { installBrowserFiles } from '../../model/file-access';
import { formatProjectFile, writeProjectFile } from '../../model/project-file-writer';
import { overlapPairsText, setStatus } from '../../ui/status';
import { memoryStorage } from '../../ui/testing/memory-storage';
import { loadExample } from './examples';
import { newProject, openProjectFile, saveProjectFile } from './file-menu';
import type { MenuContext } from './registry';

function context(): MenuContext & { statusEl: { textContent: string; style: { color: string } } } {
  const editor = { project: createDefaultProject(), results: null, groupResults: {} } as unknown as EditorApi;
  const statusEl = { textContent: 'Regions: 0', style: { color: '' } };
  return { editor, statusEl: statusEl as unknown as HTMLElement & typeof statusEl, switchTab: () => {}, sheetEditor: null };
}

beforeEach(() => {
  vi.stubGlobal('localStorage', memoryStorage());
  autosaveProject(createDefaultProject());
});
afterEach(() => vi.unstubAllGlobals());

describe('Save', () => {
  test('a written file clears the autosave', async () => {
    installBrowserFiles({ pickFile: vi.fn(), download: vi.fn() });
    await saveProjectFile(context());
    expect(localStorage.getItem(AUTOSAVE_KEY)).toBeNull();
  });

  test('a cancelled desktop dialog keeps the autosave and says nothing', async () => {
    vi.stubGlobal('__VANDREL_HOST__', { invoke: async () => null });
    const ctx = context();
    await saveProjectFile(ctx);
    expect(localStorage.getItem(AUTOSAVE_KEY)).not.toBeNull();
    expect(ctx.statusEl.textContent).toBe('Regions: 0');
  });

  test('a refused write shows "⚠ " and the error, logs it, and keeps the autosave', async () => {
    vi.stubGlobal('__VANDREL_HOST__', {
      invoke: async (command: string) => {
        if (command === 'plugin:dialog|save') return '/etc/model.vandra.json';
        throw new Error('forbidden path: /etc/model.vandra.json');
      },
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const ctx = context();
    await saveProjectFile(ctx);
    expect(ctx.statusEl.textContent).toBe('⚠ forbidden path: /etc/model.vandra.json');
    expect(ctx.statusEl.style.color).toBe('');
    expect(logged).toHaveBeenCalledWith('Save failed:', expect.any(Error));
    expect(localStorage.getItem(AUTOSAVE_KEY)).not.toBeNull();
  });

  const NO_ROOM = 'failed to write file at path: /full/model.vandra.json with error: No space left on device (os error 28)';
  /** The desktop host: Save As answers the given paths in turn, and a write to /full fails as a full disk does. */
  const hostSavingTo = (...paths: (string | null)[]) => vi.stubGlobal('__VANDREL_HOST__', {
    invoke: async (command: string, _args: unknown, options?: { headers?: { path?: string } }) => {
      if (command === 'plugin:dialog|save') return paths.shift() ?? null;
      if (decodeURIComponent(options?.headers?.path ?? '').startsWith('/full/')) throw new Error(NO_ROOM);
      return null;
    },
  });

  const failed = `⚠ ${NO_ROOM}`;
  const save = (ctx: MenuContext) => saveProjectFile(ctx);
  const exportFailing = (ctx: MenuContext) => showingExportFailure(() => Promise.reject(new Error(NO_ROOM)), ctx.statusEl);
  const overlapWarning = (ctx: MenuContext) => setStatus(ctx.statusEl, overlapPairsText(2), 'overlap');
  test.each([
    ['a failed Save', save, ['/full/model.vandra.json', '/home/u/model.vandra.json'], failed, ''],
    ['a failed export', exportFailing, ['/home/u/model.vandra.json'], failed, ''],
    ['a failed Save, then a cancelled one', save, ['/full/model.vandra.json', null], failed, failed],
    ['an overlap warning', overlapWarning, ['/home/u/model.vandra.json'], overlapPairsText(2), overlapPairsText(2)],
  ])('after %s, the next Save leaves the status line as it should', async (_, before, paths, shown, after) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    hostSavingTo(...paths);
    const ctx = context();
    await before(ctx);
    expect(ctx.statusEl.textContent).toBe(shown);
    await saveProjectFile(ctx);
    expect(ctx.statusEl.textContent).toBe(after);
  });
});

describe('the view after a replacement', () => {
  /** One region far from the origin: 5000…5200 × −300…−250 mm. */
  const farFile = (): string => {
    const project = createDefaultProject();
    project.regions = [{
      id: 'r1', name: 'Far', materialId: 'concrete', layerId: 'layer-1',
      vertices: [{ x: 5000, y: -300 }, { x: 5200, y: -300 }, { x: 5200, y: -250 }, { x: 5000, y: -250 }],
    }];
    return formatProjectFile(writeProjectFile(project));
  };

  function zoomedEditor() {
    const { editor } = opsEditor(createDefaultProject());
    editor.viewport.zoom = 3;
    editor.viewport.offsetX = 7;
    editor.viewport.offsetY = 8;
    const statusEl = { textContent: '', style: { color: '' } } as unknown as HTMLElement;
    return { editor, context: { editor, statusEl, switchTab: () => {}, sheetEditor: null } as MenuContext };
  }

  const view = (editor: { viewport: { zoom: number; offsetX: number; offsetY: number } }) => {
    const { zoom, offsetX, offsetY } = editor.viewport;
    return { zoom, offsetX, offsetY };
  };

  test.each([
    ['Open', (context: MenuContext) => {
      installBrowserFiles({ pickFile: async () => ({ file: 'far.vandra.json', text: farFile() }), download: vi.fn() });
      return openProjectFile(context);
    }],
    ['an example', (context: MenuContext) => {
      vi.stubGlobal('fetch', async () => new Response(farFile()));
      const entry = { dataset: { file: 'examples/far.vandra.json', format: 'vandra' }, textContent: '1. Far' } as unknown as HTMLElement;
      return loadExample(context, entry);
    }],
  ])('%s fits the view to the new regions: 200 mm across the 800 px canvas, less the margin', async (_name, run) => {
    const { editor, context } = zoomedEditor();
    await run(context);
    expect(editor.project.regions.map((r) => r.name)).toEqual(['Far']);
    expect(view(editor)).toMatchObject({ offsetX: 5100, offsetY: -275 });
    expect(editor.viewport.zoom).toBeGreaterThan(3);
    expect(editor.viewport.zoom).toBeLessThan(4);
  });

  test('New keeps the view', async () => {
    const { editor, context } = zoomedEditor();
    await newProject(context);
    expect(view(editor)).toEqual({ zoom: 3, offsetX: 7, offsetY: 8 });
  });
});
