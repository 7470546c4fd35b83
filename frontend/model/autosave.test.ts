import { afterEach, describe, expect, test, vi } from 'vitest';
import { memoryStorage, throwingStorage } from '../shell/testing/memory-storage';
import { AUTOSAVE_KEY, autosaveProject, clearAutosave, holdAutosave, loadAutosave } from './autosave';
import { createDefaultProject } from './defaults';
import { writeProjectFile } from './project-file-writer';

afterEach(() => {
  vi.unstubAllGlobals();
  holdAutosave(null);
});

function project(name = 'Brick') {
  const p = createDefaultProject();
  p.regions.push({
    id: 'r7',
    name,
    materialId: 'solid-brick',
    layerId: p.layers[0].id,
    vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }],
  });
  return p;
}

describe('autosave entry', () => {
  test('holds the project file as compact JSON without results, and reads back', () => {
    const store = memoryStorage();
    vi.stubGlobal('localStorage', store);
    const saved = project();
    autosaveProject(saved);
    const text = store.getItem(AUTOSAVE_KEY)!;
    expect(text).toBe(JSON.stringify(writeProjectFile(saved)));
    expect(text).not.toMatch(/\s"|\n/);
    expect(JSON.parse(text)).not.toHaveProperty('results');
    expect(loadAutosave()?.regions.map((r) => r.name)).toEqual(['Brick']);
    clearAutosave();
    expect(store.getItem(AUTOSAVE_KEY)).toBeNull();
    expect(loadAutosave()).toBeNull();
  });

  test.each([
    ['text that is not JSON', '{"version":'],
    ['a JSON list', '[1,2]'],
    ['a JSON number', '7'],
    ['null', 'null'],
    ['an object of the wrong shape', '{"regions":"many"}'],
  ])('%s counts as no entry', (_case, stored) => {
    vi.stubGlobal('localStorage', memoryStorage({ [AUTOSAVE_KEY]: stored }));
    expect(loadAutosave()).toBeNull();
  });

  test('a store that throws, or none at all, is ignored without a message', () => {
    for (const store of [throwingStorage(), undefined]) {
      vi.stubGlobal('localStorage', store);
      expect(() => autosaveProject(project())).not.toThrow();
      expect(loadAutosave()).toBeNull();
      expect(() => clearAutosave()).not.toThrow();
    }
  });

  test('a full store keeps the previous entry', () => {
    const store = memoryStorage();
    vi.stubGlobal('localStorage', store);
    autosaveProject(project('First'));
    store.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
    autosaveProject(project('Second'));
    expect(loadAutosave()?.regions[0].name).toBe('First');
  });

  test('a hold keeps the stored entry only for the projects it names', () => {
    vi.stubGlobal('localStorage', memoryStorage());
    autosaveProject(project('Offered'));
    const current = project('Current');
    holdAutosave((p) => p === current);
    autosaveProject(current);
    expect(loadAutosave()?.regions[0].name).toBe('Offered');
    autosaveProject(project('Edited'));
    expect(loadAutosave()?.regions[0].name).toBe('Edited');
  });
});
