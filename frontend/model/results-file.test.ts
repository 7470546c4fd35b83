import { describe, expect, test } from 'vitest';
import { createDefaultProject } from './defaults';
import { readProjectFile } from './project-file-reader';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { readGroupResults, readResults } from './results-file';

/** A stored solution on a two-triangle mesh of four nodes. */
const stored = () => ({
  temperatures: [20, 15, 5, 0],
  heat_fluxes: [[1, 2], [3, 4]],
  u_factor: 1.1,
  min_temp: 0,
  max_temp: 20,
  total_heat_flow: 22,
  frsi: null,
  frsi_point: null,
  min_interior_surface_temp: null,
  psi_value: 0.05,
  mesh: { nodes: [[0, 0], [1, 0], [1, 1], [0, 1]], triangles: [[0, 1, 2, 0], [0, 2, 3, 1]] },
});

type Stored = ReturnType<typeof stored>;
const changed = (change: (r: Stored) => void): unknown => {
  const r = stored();
  change(r);
  return r;
};

describe('readResults', () => {
  test('builds records from the stored arrays', () => {
    expect(readResults({ results: stored() })).toEqual({
      temperatures: [20, 15, 5, 0],
      heat_fluxes: [{ qx: 1, qy: 2 }, { qx: 3, qy: 4 }],
      u_factor: 1.1,
      min_temp: 0,
      max_temp: 20,
      total_heat_flow: 22,
      mesh: {
        nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }],
        triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }, { n0: 0, n1: 2, n2: 3, region_index: 1 }],
      },
      frsi: null,
      frsi_point: null,
      min_interior_surface_temp: null,
      psi_value: 0.05,
    });
  });

  test('missing optional values read as null, a frsi point as a record', () => {
    const r = readResults({ results: changed((s) => {
      delete (s as Partial<Stored>).frsi;
      delete (s as Partial<Stored>).psi_value;
      (s as Record<string, unknown>).frsi_point = { x: 1, y: 1 };
    }) });
    expect(r).toMatchObject({ frsi: null, psi_value: null, frsi_point: { x: 1, y: 1 } });
  });

  // None of these may throw; each is answered with no results.
  test.each([
    ['no value', undefined],
    ['a list', [stored()]],
    ['no results', {}],
    ['results null', { results: null }],
    ['results a number', { results: 5 }],
    ['temperatures not a list', { results: changed((s) => { (s as Record<string, unknown>).temperatures = {}; }) }],
    ['heat_fluxes missing', { results: changed((s) => { delete (s as Partial<Stored>).heat_fluxes; }) }],
    ['mesh without triangles', { results: changed((s) => { delete (s.mesh as Partial<Stored['mesh']>).triangles; }) }],
    ['mesh a list', { results: changed((s) => { (s as Record<string, unknown>).mesh = []; }) }],
    ['a node that is no pair', { results: changed((s) => { (s.mesh.nodes as unknown[])[2] = null; }) }],
    ['a node with a text coordinate', { results: changed((s) => { (s.mesh.nodes as unknown[])[2] = ['1', 1]; }) }],
    ['a triangle that is no list', { results: changed((s) => { (s.mesh.triangles as unknown[])[1] = 'x'; }) }],
    ['a triangle index past the nodes', { results: changed((s) => { s.mesh.triangles[1][2] = 4; }) }],
    ['a negative triangle index', { results: changed((s) => { s.mesh.triangles[0][0] = -1; }) }],
    ['a fractional triangle index', { results: changed((s) => { s.mesh.triangles[0][1] = 0.5; }) }],
    ['a missing region index', { results: changed((s) => { (s.mesh.triangles[0] as number[]).length = 3; }) }],
    ['fewer temperatures than nodes', { results: changed((s) => { s.temperatures.pop(); }) }],
    ['more temperatures than nodes', { results: changed((s) => { s.temperatures.push(1); }) }],
    ['a temperature that is a text', { results: changed((s) => { (s.temperatures as unknown[])[0] = 'hot'; }) }],
    ['fewer fluxes than triangles', { results: changed((s) => { s.heat_fluxes.pop(); }) }],
    ['a flux that is no pair', { results: changed((s) => { (s.heat_fluxes as unknown[])[0] = { qx: 1, qy: 2 }; }) }],
    // Saved as null, it could not be read back: the first read already drops it.
    ['an infinite node coordinate', { results: changed((s) => { s.mesh.nodes[1][0] = Infinity; }) }],
  ])('%s', (_, file) => {
    expect(readResults(file)).toBeNull();
  });

  test('other infinite numbers read as null, as they would after a save', () => {
    const file = { results: changed((s) => {
      s.temperatures[1] = -Infinity;
      s.heat_fluxes[0][1] = Infinity;
      s.u_factor = Infinity;
      (s as Record<string, unknown>).frsi_point = { x: Infinity, y: 0 };
    }) };
    const r = readResults(file)!;
    expect(r).toMatchObject({ temperatures: [20, null, 5, 0], u_factor: null, frsi_point: null });
    expect(r.heat_fluxes[0]).toEqual({ qx: 1, qy: null });
    const text = formatProjectFile(writeProjectFile(createDefaultProject(), r));
    expect(readResults(JSON.parse(text))).toEqual(r);
  });

  test('a dropped result does not stop the project from opening', () => {
    const file = { regions: [], results: changed((s) => { delete (s.mesh as Partial<Stored['mesh']>).triangles; }) };
    expect(readResults(file)).toBeNull();
    expect(readProjectFile(file).regions).toEqual([]);
  });
});

describe('readGroupResults', () => {
  test('keeps the entries that pass, in key order, skipping the rest', () => {
    const map = readGroupResults({ groupResults: { 'grp-2': stored(), bad: { temperatures: [] }, 'grp-1': stored() } });
    expect(Object.keys(map ?? {})).toEqual(['grp-2', 'grp-1']);
    expect(map?.['grp-1']?.heat_fluxes[1]).toEqual({ qx: 3, qy: 4 });
  });

  test.each([
    ['no group results', {}],
    ['group results a list', { groupResults: [stored()] }],
    ['group results null', { groupResults: null }],
    ['only bad entries', { groupResults: { a: null, b: 7, c: { results: stored() } } }],
    ['not an object at all', 'text'],
  ])('%s gives none', (_, file) => {
    expect(readGroupResults(file)).toBeNull();
  });

  test('keys cannot reach an object prototype', () => {
    const text = `{"groupResults": {"__proto__": ${JSON.stringify(stored())}, "constructor": ${JSON.stringify(stored())}}}`;
    const map = readGroupResults(JSON.parse(text));
    expect(map).not.toBeNull();
    expect(Object.getPrototypeOf(map)).toBeNull();
    expect(Object.keys(map!)).toEqual(['__proto__', 'constructor']);
    expect(map!['__proto__'].u_factor).toBe(1.1);
    expect(({} as Record<string, unknown>).u_factor).toBeUndefined();
    // A group id without a stored result finds nothing, also one named like an Object member.
    expect(readGroupResults({ groupResults: { g: stored() } })!['toString']).toBeUndefined();
  });

  test('a group id named like a prototype key survives writing and reading again', () => {
    const map = readGroupResults(JSON.parse(`{"groupResults": {"__proto__": ${JSON.stringify(stored())}}}`));
    const text = formatProjectFile(writeProjectFile(createDefaultProject(), null, map));
    expect(Object.keys(readGroupResults(JSON.parse(text)) ?? {})).toEqual(['__proto__']);
  });
});
