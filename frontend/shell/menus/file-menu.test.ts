import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { EditorApi } from '../../editor/editor-api';
import { AUTOSAVE_KEY, autosaveProject } from '../../model/autosave';
import { createDefaultProject } from '../../model/defaults';
import { installBrowserFiles } from '../../model/file-access';
import { memoryStorage } from '../testing/memory-storage';
import { saveProjectFile } from './file-menu';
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
});
