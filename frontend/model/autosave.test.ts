import { afterEach, describe, expect, test, vi } from 'vitest';
import { fullStorage, memoryStorage, throwingStorage } from '../ui/testing/memory-storage';
import { AUTOSAVE_KEY, autosaveProject, clearAutosave, holdAutosave, loadAutosave, noteProjectReplaced } from './autosave';
import { createDefaultProject } from './defaults';
import { writeProjectFile } from './project-file-writer';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  holdAutosave(null);
  noteProjectReplaced();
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

  type Step = readonly ['save', string] | readonly ['replace'];
  const LIMIT = 20_000;
  /** A name that makes the project too large for the store. */
  const TOO_LARGE = 'x'.repeat(LIMIT);

  test.each<[string, Record<string, string>, readonly Step[], string | null]>([
    ['an earlier state of the open project stays', {}, [['save', 'First'], ['save', TOO_LARGE]], 'First'],
    ['an entry from before a replacement goes', {}, [['save', 'Former'], ['replace'], ['save', TOO_LARGE]], null],
    ['an earlier state written since the replacement stays', {}, [['save', 'Former'], ['replace'], ['save', 'Opened'], ['save', TOO_LARGE]], 'Opened'],
    ['an entry of an earlier session goes', { [AUTOSAVE_KEY]: JSON.stringify(writeProjectFile(project('Earlier session'))) }, [['save', TOO_LARGE]], null],
    ['a later fitting save writes again', {}, [['save', 'Former'], ['replace'], ['save', TOO_LARGE], ['save', 'Trimmed']], 'Trimmed'],
  ])('a write the store refuses: %s, silently', (_case, initial, steps, stored) => {
    vi.stubGlobal('localStorage', fullStorage(LIMIT, initial));
    const logged = vi.spyOn(console, 'error');
    const warned = vi.spyOn(console, 'warn');
    for (const step of steps) {
      if (step[0] === 'replace') noteProjectReplaced();
      else expect(() => autosaveProject(project(step[1]))).not.toThrow();
    }
    expect(loadAutosave()?.regions[0].name ?? null).toBe(stored);
    expect([...logged.mock.calls, ...warned.mock.calls]).toEqual([]);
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
