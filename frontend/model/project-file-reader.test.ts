import { beforeEach, describe, expect, test, vi } from 'vitest';
import type { Project } from './types';

// The reader moves the page-wide id counters: every test starts from a freshly loaded page.
type Model = typeof import('./index');
let model: Model;
beforeEach(async () => {
  vi.resetModules();
  model = await import('./index');
});

const read = (json: string): Project => model.readProjectFile(JSON.parse(json));

describe('shape errors', () => {
  const notAnObject = 'Invalid project file: expected a JSON object';
  const regions = 'Invalid project file: "regions" must be an array';
  const materials = 'Invalid project file: "materials" must be an array or object';
  const conditions = 'Invalid project file: "boundaryConditions" must be an array';
  test.each([
    ['null', notAnObject],
    ['[]', notAnObject],
    ['"project"', notAnObject],
    ['5', notAnObject],
    ['true', notAnObject],
    ['{"regions": null}', regions],
    ['{"regions": {}}', regions],
    ['{"regions": false}', regions],
    ['{"materials": 5}', materials],
    ['{"materials": null}', materials],
    ['{"materials": "pvc"}', materials],
    ['{"boundaryConditions": {}}', conditions],
    ['{"boundaryConditions": 0}', conditions],
    ['{"boundaryConditions": {}, "materials": 5, "regions": 5}', regions],
    ['{"boundaryConditions": {}, "materials": 5}', materials],
  ])('%s', (json, message) => {
    expect(() => read(json)).toThrow(new Error(message));
  });
});

describe('malformed entries the fill has to walk', () => {
  test.each([
    ['a region without polygon', '{"regions": [{"id": "r1"}]}'],
    ['a region that is no object', '{"regions": [7]}'],
    ['a polygon pair that is no list', '{"regions": [{"id": "r1", "polygon": [[0, 0], 5, [1, 1]]}]}'],
    ['a condition without edges', '{"boundaryConditions": [{"type": "adiabatic"}]}'],
    ['an edge that is no pair', '{"boundaryConditions": [{"edges": ["r1"]}]}'],
    ['layers that are a text', '{"layers": "layer-1"}'],
    ['a map-form material that is no object', '{"materials": {"pvc": 0.17}}'],
    ['psi components that are no list', '{"psiComponents": {"id": "psi-1"}}'],
    ['a sheet that is no object', '{"sheets": [null]}'],
  ])('%s fails', (_, json) => {
    expect(() => read(json)).toThrow(/^Invalid project file: /);
  });
});

test('an empty object reads as the default project and resets the counters', () => {
  model.resyncRegionIds([{ id: 'r40', name: '', materialId: '', vertices: [], layerId: '' }]);
  const project = read('{}');
  expect([model.newRegionId(), model.newBCId(), model.newLayerId(), model.newSheetId()]).toEqual(['r1', 'bc1', 'layer-5', 'sheet_2']);
  const fresh = model.createDefaultProject();
  expect({ ...project, sheets: [] }).toEqual({ ...fresh, sheets: [] });
  expect(project.sheets).toEqual([{ ...fresh.sheets[0], id: 'sheet_1' }]);
});

// The older form of the shipped examples (materials as a map, conditions without ids, names and
// emissivity, no layers, partial mesh settings, grid without snap, no sheets, view settings or groups)
// mixed with entries of the current form.
const MIXED_FORMS = `{
  "version": "1.0",
  "units": "mm",
  "grid": { "size": 2, "visible": false, "snapTolerance": 1.0 },
  "regions": [
    { "id": "r1", "name": "Frame", "material": "pvc", "polygon": [[0, 0], [50, 0], [50, 10], [0, 10]] },
    { "id": "r2", "name": "Anchor", "material": "steel", "polygon": [[0, 10], [5, 10], [5, 20]], "layerId": "layer-3" },
    { "id": "r7", "name": "Mystery", "material": "unobtainium", "polygon": [[9, 9], [10, 9], [10, 10]] },
    { "id": "r3", "name": "Fill", "material": "steel", "polygon": [[20, 10], [25, 10], [25, 20]] }
  ],
  "materials": {
    "pvc": { "conductivity": 0.17, "emissivity": 0.9 },
    "foam-x": { "conductivity": 0.03, "emissivity": 0.8 }
  },
  "boundaryConditions": [
    { "edges": [["r1", 0]], "type": "convective", "h": 25.0, "temperature": 0, "tag": "exterior" },
    { "edges": [["r1", 2], ["r2", 1]], "type": "convective", "h": 7.69, "temperature": 20, "tag": "interior" },
    { "edges": [], "type": "adiabatic", "h": 0, "temperature": 0, "tag": "adiabatic" },
    { "id": "bc3", "name": "Held", "edges": [["r3", 0]], "type": "fixed_temp", "h": 0, "temperature": 5,
      "emissivity": 0.9, "tag": "" }
  ],
  "meshSettings": { "refinementLevel": 4 },
  "solverSettings": { "maxIterations": 4000, "convergenceTolerance": 1e-8 },
  "resultsDisplay": { "colorScale": "auto", "minTemp": 0, "maxTemp": 20, "isothermCount": 12,
    "showIsothermValues": false, "showMesh": false, "fluxArrowScale": "medium", "fluxArrowDensity": "high",
    "decimalPlaces": 3 },
  "psiComponents": [],
  "psiDimensionSystem": "internal",
  "sheets": []
}`;

describe('a file mixing the older and the current form', () => {
  test('yields every value', () => {
    const project = read(MIXED_FORMS);
    const defaults = model.createDefaultProject();
    expect(project).toEqual({
      version: '1.0',
      units: 'mm',
      grid: { size: 2, visible: false, snap: true, snapTolerance: 1 },
      meshSettings: { refinementLevel: 4, minAngle: 20, maxArea: 0 },
      solverSettings: { maxIterations: 4000, convergenceTolerance: 1e-8, solver: 'cholesky' },
      resultsDisplay: {
        colorScale: 'auto', minTemp: 0, maxTemp: 20, isothermCount: 12, showIsothermValues: false,
        showMesh: true, fluxArrowScale: 'medium', fluxArrowDensity: 'high', decimalPlaces: 3,
      },
      layers: model.createDefaultLayers(),
      activeLayerId: 'layer-1',
      regions: [
        { id: 'r1', name: 'Frame', materialId: 'pvc', layerId: 'layer-1',
          vertices: [{ x: 0, y: 0 }, { x: 50, y: 0 }, { x: 50, y: 10 }, { x: 0, y: 10 }] },
        { id: 'r2', name: 'Anchor', materialId: 'steel', layerId: 'layer-3',
          vertices: [{ x: 0, y: 10 }, { x: 5, y: 10 }, { x: 5, y: 20 }] },
        { id: 'r7', name: 'Mystery', materialId: 'unobtainium', layerId: 'layer-1',
          vertices: [{ x: 9, y: 9 }, { x: 10, y: 9 }, { x: 10, y: 10 }] },
        { id: 'r3', name: 'Fill', materialId: 'steel', layerId: 'layer-1',
          vertices: [{ x: 20, y: 10 }, { x: 25, y: 10 }, { x: 25, y: 20 }] },
      ],
      materials: [
        { id: 'pvc', name: 'PVC', conductivity: 0.17, emissivity: 0.9, category: 'solid', color: '#E8E8D0' },
        { id: 'foam-x', name: 'foam-x', conductivity: 0.03, emissivity: 0.8, category: 'solid', color: '#888888' },
        { id: 'steel', name: 'Steel', conductivity: 50, emissivity: 0.3, category: 'solid', color: '#4A6A8A' },
      ],
      boundaryConditions: [
        { id: 'bc1', name: 'exterior BC', type: 'convective', temperature: 0, filmCoefficient: 25, emissivity: 0,
          tag: 'exterior', edges: [{ regionId: 'r1', edgeIndex: 0 }] },
        { id: 'bc2', name: 'interior BC', type: 'convective', temperature: 20, filmCoefficient: 7.69, emissivity: 0,
          tag: 'interior', edges: [{ regionId: 'r1', edgeIndex: 2 }, { regionId: 'r2', edgeIndex: 1 }] },
        // Its position would give "bc3", which a later condition uses explicitly.
        { id: 'bc4', name: 'adiabatic BC', type: 'adiabatic', temperature: 0, filmCoefficient: 0, emissivity: 0,
          tag: 'adiabatic', edges: [] },
        { id: 'bc3', name: 'Held', type: 'fixed_temp', temperature: 5, filmCoefficient: 0, emissivity: 0.9,
          tag: '', edges: [{ regionId: 'r3', edgeIndex: 0 }] },
      ],
      psiComponents: [],
      psiDimensionSystem: 'internal',
      sheets: [{ id: 'sheet_1', name: 'Sheet 1', paperSize: 'A4', orientation: 'landscape', viewports: [], annotations: [], titleBlock: null }],
      groups: [],
      viewSettings: defaults.viewSettings,
    });
    expect(new Set(project.boundaryConditions.map((bc) => bc.id)).size).toBe(4);
  });

  test('moves the counters past the numbers it holds', () => {
    read(MIXED_FORMS);
    expect([model.newRegionId(), model.newBCId(), model.newLayerId(), model.newSheetId()]).toEqual(['r8', 'bc5', 'layer-5', 'sheet_2']);
  });
});

describe('fill rules', () => {
  test('layers from the file: missing material is concrete, missing active layer is the first', () => {
    const project = read('{"layers": [{"id": "layer-7", "name": "A", "color": "#111111"}, {"id": "layer-2", "name": "B", "visible": true, "calcActive": true, "color": "#222222", "materialId": "glass"}], "regions": [{"id": "r1", "polygon": []}]}');
    expect(project.layers).toEqual([
      { id: 'layer-7', name: 'A', visible: false, calcActive: false, color: '#111111', materialId: 'concrete' },
      { id: 'layer-2', name: 'B', visible: true, calcActive: true, color: '#222222', materialId: 'glass' },
    ]);
    expect(project.activeLayerId).toBe('layer-7');
    expect(project.regions[0].layerId).toBe('layer-7');
    expect(model.newLayerId()).toBe('layer-8');
  });

  test('an empty layer list gives the default layers whatever the active layer says', () => {
    const project = read('{"layers": [], "activeLayerId": "layer-9"}');
    expect(project.layers).toEqual(model.createDefaultLayers());
    expect(project.activeLayerId).toBe('layer-1');
  });

  test.each([
    ['colorScale', '{"resultsDisplay": {"colorScale": "rainbow"}}', (p: Project) => p.resultsDisplay.colorScale, 'auto'],
    ['colorScale manual', '{"resultsDisplay": {"colorScale": "manual"}}', (p: Project) => p.resultsDisplay.colorScale, 'manual'],
    ['fluxArrowScale', '{"resultsDisplay": {"fluxArrowScale": "huge"}}', (p: Project) => p.resultsDisplay.fluxArrowScale, 'medium'],
    ['fluxArrowDensity', '{"resultsDisplay": {"fluxArrowDensity": "low"}}', (p: Project) => p.resultsDisplay.fluxArrowDensity, 'low'],
    ['showMesh is not read', '{"resultsDisplay": {"showMesh": false}}', (p: Project) => p.resultsDisplay.showMesh, true],
    ['psiDimensionSystem', '{"psiDimensionSystem": "diagonal"}', (p: Project) => p.psiDimensionSystem, 'internal'],
    ['psiDimensionSystem overall', '{"psiDimensionSystem": "overall"}', (p: Project) => p.psiDimensionSystem, 'overall'],
    ['solver is not read', '{"solverSettings": {"solver": "cg"}}', (p: Project) => p.solverSettings.solver, 'cholesky'],
    ['version 0 is not set', '{"version": 0}', (p: Project) => p.version, '1.0'],
    ['empty units', '{"units": ""}', (p: Project) => p.units, 'mm'],
    ['grid null member', '{"grid": {"size": null}}', (p: Project) => p.grid.size, null],
    ['grid false', '{"grid": false}', (p: Project) => p.grid.size, 5],
  ])('%s', (_, json, pick, expected) => {
    expect(pick(read(json))).toBe(expected);
  });

  // Values that drive loops or number formatting are taken only within the ranges the panels allow.
  test.each([
    ['meshSettings', 'minAngle', 34, 34],
    ['meshSettings', 'minAngle', 0, 0],
    ['meshSettings', 'minAngle', 35, 20],
    ['meshSettings', 'minAngle', -1, 20],
    ['meshSettings', 'minAngle', null, 20],
    ['meshSettings', 'minAngle', '30', 20],
    ['meshSettings', 'maxArea', 7.5, 7.5],
    ['meshSettings', 'maxArea', -1, 0],
    ['meshSettings', 'maxArea', 1e400, 0],
    ['solverSettings', 'maxIterations', 100, 100],
    ['solverSettings', 'maxIterations', 1, 1],
    ['solverSettings', 'maxIterations', 0, 5000],
    ['solverSettings', 'maxIterations', 2.5, 5000],
    ['solverSettings', 'maxIterations', 1e300, 5000],
    ['resultsDisplay', 'isothermCount', 0, 0],
    ['resultsDisplay', 'isothermCount', 50, 50],
    ['resultsDisplay', 'isothermCount', 51, 10],
    ['resultsDisplay', 'isothermCount', 1e9, 10],
    ['resultsDisplay', 'isothermCount', 3.5, 10],
    ['resultsDisplay', 'decimalPlaces', 1, 1],
    ['resultsDisplay', 'decimalPlaces', 4, 4],
    ['resultsDisplay', 'decimalPlaces', 0, 2],
    ['resultsDisplay', 'decimalPlaces', 101, 2],
    ['resultsDisplay', 'decimalPlaces', null, 2],
    // A setting of another type falls back as well: no setting is taken from a text.
    ['grid', 'size', '2', 5],
    ['grid', 'snapTolerance', true, 1],
    ['solverSettings', 'convergenceTolerance', '1e-6', 1e-10],
    ['resultsDisplay', 'minTemp', '-5', 0],
    ['resultsDisplay', 'maxTemp', [30], 100],
    ['resultsDisplay', 'maxTemp', null, null],
  ] as const)('%s.%s = %s reads as %s', (group, key, value, expected) => {
    const project = read(`{"${group}": {"${key}": ${JSON.stringify(value) ?? 'null'}}}`);
    expect((project[group] as unknown as Record<string, unknown>)[key]).toBe(expected);
  });

  test('a region using a library material the file lacks gets it appended once; unknown ids stay unresolved', () => {
    const project = read('{"regions": [{"id": "r1", "material": "copper", "polygon": []}, {"id": "r2", "material": "copper", "polygon": []}, {"id": "r3", "material": "nothing", "polygon": []}], "materials": []}');
    expect(project.materials.map((m) => m.id)).toEqual(['copper']);
    expect(project.materials[0]).toEqual(model.materialLibrary.find((m) => m.id === 'copper'));
    expect(project.regions[2].materialId).toBe('nothing');
  });

  test('list-form materials are copied; a library id there is not completed again', () => {
    const steel = { id: 'steel', name: 'My steel', conductivity: 45, emissivity: 0.3, category: 'metal', color: '#000000' };
    const project = model.readProjectFile({ materials: [steel], regions: [{ id: 'r1', material: 'steel', polygon: [] }] });
    expect(project.materials).toEqual([steel]);
  });

  test('groups, view settings and sheets', () => {
    const project = model.readProjectFile({
      groups: [
        { id: 'grp-1', name: 'wall', regionIds: ['r1'], bcIds: ['bc1'], origin: { x: 1, y: 2 }, sourceFile: 'wall.vandra.json', extra: 1 },
        { id: 'grp-2', name: 'sill', regionIds: [], bcIds: [], sourceFile: 'sill.thmx',
          psiComponents: [{ id: 'psi-1', name: 'Component 1', uValue: 0.3, length: 1000, note: 'x' }] },
      ],
      viewSettings: { results: { grid: false, custom: true }, mesh: 'yes', unknownTab: { grid: false } },
      sheets: [
        { id: 'sheet_1', name: 'A', paperSize: 'A3', orientation: 'portrait', viewports: [], annotations: [{ id: 'ann_4', type: 'text', x: 1, y: 2, data: {} }], titleBlock: null, extra: true },
        { id: 'sheet_2', name: 'B' },
      ],
    });
    expect(project.groups).toEqual([
      { id: 'grp-1', name: 'wall', regionIds: ['r1'], bcIds: ['bc1'], origin: { x: 1, y: 2 }, sourceFile: 'wall.vandra.json' },
      { id: 'grp-2', name: 'sill', regionIds: [], bcIds: [], origin: { x: 0, y: 0 }, sourceFile: 'sill.thmx',
        psiComponents: [{ id: 'psi-1', name: 'Component 1', uValue: 0.3, length: 1000 }] },
    ]);
    const defaults = model.createDefaultViewSettings();
    expect(project.viewSettings).toEqual({ ...defaults, results: { ...defaults.results, grid: false, custom: true } });
    expect(project.sheets[0]).toMatchObject({ extra: true, paperSize: 'A3' });
    // A sheet without lists is completed so that the project can be saved again.
    expect(project.sheets[1]).toEqual({ id: 'sheet_2', name: 'B', viewports: [], annotations: [], titleBlock: null });
    expect(() => model.writeProjectFile(project)).not.toThrow();
    expect([model.newSheetId(), model.newAnnotationId(), model.newViewportId()]).toEqual(['sheet_3', 'ann_5', 'vp_1']);
  });
});

// Every number of the model the reader takes from a file, with `$` for its value. A number of
// another type would be carried into the editor, the mesh and the calculation (a pasted copy of a
// region at x "0" lands at "020"), so the file is refused with the field named; a numeric text is
// no exception. Null, the saved form of a number that was not finite, reads as before.
describe('a number of another type refuses the file, naming the field', () => {
  const fields = [
    ['a vertex x', '{"regions": [{"id": "r1", "polygon": [[0, 0], [$, 0], [0, 10]]}]}', 'region 1 polygon: entry 2 x'],
    ['a vertex y', '{"regions": [{"id": "r1", "polygon": []}, {"id": "r2", "polygon": [[0, $]]}]}', 'region 2 polygon: entry 1 y'],
    ['a conductivity', '{"materials": [{"id": "foam", "conductivity": $, "emissivity": 0.9}]}', '"materials" entry 1 conductivity'],
    ['an emissivity', '{"materials": [{"id": "foam", "conductivity": 0.03, "emissivity": $}]}', '"materials" entry 1 emissivity'],
    ['an older-form conductivity', '{"materials": {"pvc": {"conductivity": $, "emissivity": 0.9}}}', 'material "pvc" conductivity'],
    ['an older-form emissivity', '{"materials": {"pvc": {"conductivity": 0.17, "emissivity": $}}}', 'material "pvc" emissivity'],
    ['a temperature', '{"boundaryConditions": [{"edges": [], "temperature": $, "h": 8}]}', '"boundaryConditions" entry 1 temperature'],
    ['a film coefficient', '{"boundaryConditions": [{"edges": []}, {"edges": [], "temperature": 0, "h": $}]}', '"boundaryConditions" entry 2 h'],
    ['a condition emissivity', '{"boundaryConditions": [{"edges": [], "emissivity": $}]}', '"boundaryConditions" entry 1 emissivity'],
    ['an edge index', '{"boundaryConditions": [{"edges": [["r1", 0], ["r1", $]]}]}', 'boundary condition 1 edges: entry 2 edge index'],
    ['a ψ U-value', '{"psiComponents": [{"id": "psi-1", "uValue": $, "length": 1000}]}', '"psiComponents" entry 1 uValue'],
    ['a ψ length', '{"psiComponents": [{"id": "psi-1", "uValue": 0.3, "length": $}]}', '"psiComponents" entry 1 length'],
    ['a group ψ length', '{"groups": [{"id": "grp-1", "regionIds": [], "bcIds": [], "psiComponents": [{"uValue": 0.3, "length": $}]}]}',
      'group 1 psiComponents entry 1 length'],
    ['a group origin x', '{"groups": [{"id": "grp-1", "regionIds": [], "bcIds": [], "origin": {"x": $, "y": 0}}]}', 'group 1 origin x'],
    ['a group origin y', '{"groups": [{"id": "grp-1", "regionIds": [], "bcIds": [], "origin": {"x": 0, "y": $}}]}', 'group 1 origin y'],
  ] as const;
  const withValue = (json: string, value: unknown) => read(json.replace('$', JSON.stringify(value)));

  describe.each(fields)('%s', (_, json, what) => {
    test.each([
      ['12.5', 'the text "12.5"'],
      ['abc', 'the text "abc"'],
      ['NaN', 'the text "NaN"'],
      ['a text far too long to be quoted in the message', 'the text "a text far too long to be quoted…"'],
      [true, 'true'],
      [[1], 'a list'],
      [{ value: 1 }, 'an object'],
    ])('%j', (value, found) => {
      expect(() => withValue(json, value)).toThrow(new Error(`Invalid project file: ${what} must be a number, not ${found}`));
    });

    test('a number and null read', () => {
      expect(JSON.stringify(withValue(json, 12.5))).toContain('12.5');
      expect(() => withValue(json, null)).not.toThrow();
    });
  });
});

describe('values the writer could not give back', () => {
  const deep = (depth: number, leaf: string) => '['.repeat(depth) + leaf + ']'.repeat(depth);

  test('a condition without a name is named by its tag only when the tag is a text', () => {
    const names = read(`{"boundaryConditions": [
      {"edges": [], "tag": {"toString": 1}}, {"edges": [], "tag": ${deep(30, '"interior"')}},
      {"edges": []}, {"edges": [], "tag": "exterior"}]}`).boundaryConditions.map((bc) => bc.name);
    expect(names).toEqual(['BC', 'BC', 'BC', 'exterior BC']);
    expect(() => read(`{"boundaryConditions": [{"edges": [], "tag": ${deep(3000, '"interior"')}}]}`)).toThrow(/^Invalid project file: /);
  });

  test('values nested past 64 levels are refused', () => {
    expect(() => read(`{"version": ${deep(4103, '1')}}`)).toThrow(
      new Error('Invalid project file: values are nested deeper than 64 levels'),
    );
    expect(() => read(`{"sheets": [{"id": "sheet_1", "extra": ${deep(70, '1')}}]}`)).toThrow(/^Invalid project file: /);
    expect(read(`{"sheets": [{"id": "sheet_1", "extra": ${deep(50, '1')}}]}`).sheets[0]).toHaveProperty('extra');
    // The solutions are not the project reader's: a deep results value does not refuse the project.
    expect(read(`{"results": ${deep(500, '1')}}`).version).toBe('1.0');
  });

  test('fallback ids skip the ids in use, also for many conditions', () => {
    const count = 20000;
    const conditions = [
      ...Array.from({ length: count }, () => ({ edges: [] })),
      ...Array.from({ length: count }, (_, i) => ({ id: `bc${i + 1}`, edges: [] })),
    ];
    const ids = model.readProjectFile({ boundaryConditions: conditions }).boundaryConditions.map((bc) => bc.id);
    expect(ids.slice(0, 3)).toEqual([`bc${count + 1}`, `bc${count + 2}`, `bc${count + 3}`]);
    expect(ids[count - 1]).toBe(`bc${2 * count}`);
    expect(new Set(ids).size).toBe(2 * count);
    expect(read('{"boundaryConditions": [{"edges": []}, {"id": "bc2", "edges": []}, {"edges": []}, {"edges": []}]}')
      .boundaryConditions.map((bc) => bc.id)).toEqual(['bc1', 'bc2', 'bc3', 'bc4']);
  });

  // 1e400 parses as Infinity, which the writer saves as null: it reads as missing at once.
  test.each([
    ['a version', '{"version": 1e400}', (p: Project) => p.version, '1.0'],
    ['a condition id', '{"boundaryConditions": [{"id": 1e400, "edges": []}]}', (p: Project) => p.boundaryConditions[0].id, 'bc1'],
    ['a layer switch', '{"layers": [{"id": "layer-1", "visible": -1e400}]}', (p: Project) => p.layers[0].visible, false],
    ['a grid size', '{"grid": {"size": 1e400}}', (p: Project) => p.grid.size, null],
    ['a vertex', '{"regions": [{"id": "r1", "polygon": [[1e400, 0]]}]}', (p: Project) => p.regions[0].vertices[0].x, null],
  ])('an infinite %s', (_, json, pick, expected) => {
    expect(pick(read(json))).toBe(expected);
  });

  test.each([
    [4, 4],
    [1, 1],
    [0, 3],
    [6, 3],
    [2.5, 3],
    ['3', 3],
    ['constructor', 3],
    ['__proto__', 3],
  ])('refinementLevel %s reads as %s', (level, expected) => {
    expect(read(`{"meshSettings": {"refinementLevel": ${JSON.stringify(level)}}}`).meshSettings.refinementLevel).toBe(expected);
  });
});

describe('sheet elements the sheet views cannot use', () => {
  const viewport = { id: 'vp_1', x: 10, y: 20, width: 100, height: 80, modelCenter: { x: 0, y: 0 }, modelScale: 0.5, showBorder: true };
  const text = { id: 'ann_1', type: 'text', x: 1, y: 2, data: { text: 'Detail', fontSize: 10, bold: false, color: '#000000' } };
  const sheetWith = (viewports: unknown[], annotations: unknown[], titleBlock: unknown = null) =>
    model.readProjectFile({ sheets: [{ id: 'sheet_1', name: 'S', viewports, annotations, titleBlock }] }).sheets[0];

  test.each([
    ['a string x', { x: '10' }],
    ['NaN y', { y: NaN }],
    ['an infinite width', { width: Infinity }],
    ['scale 0', { modelScale: 0 }],
    ['a negative height', { height: -5 }],
    ['no model centre', { modelCenter: null }],
    ['a centre with a text coordinate', { modelCenter: { x: 'a', y: 0 } }],
  ])('a viewport with %s is dropped', (_, change) => {
    expect(sheetWith([viewport, { ...viewport, id: 'vp_2', ...change }], []).viewports).toEqual([viewport]);
  });

  test.each([
    ['a string x', { x: 'x' }],
    ['NaN y', { y: NaN }],
    ['font size 0', { data: { ...text.data, fontSize: 0 } }],
    ['an infinite end point', { type: 'arrow', data: { x2: Infinity, y2: 0, label: '' } }],
  ])('an annotation with %s is dropped', (_, change) => {
    expect(sheetWith([], [text, { ...text, id: 'ann_2', ...change }]).annotations).toEqual([text]);
  });

  test('texts that are not texts become empty', () => {
    const sheet = sheetWith(
      [],
      [{ ...text, data: { ...text.data, text: 42 } }, { id: 'ann_3', type: 'arrow', x: 0, y: 0, data: { x2: 1, y2: 1, label: ['a'] } }],
      { company: 7, project: 'P', author: null, date: '2026-12-15', scale: {}, drawingNumber: 'D-1' },
    );
    expect(sheet.annotations.map((a) => a.data)).toEqual([{ ...text.data, text: '' }, { x2: 1, y2: 1, label: '' }]);
    expect(sheet.titleBlock).toEqual({ company: '', project: 'P', author: '', date: '2026-12-15', scale: '', drawingNumber: 'D-1' });
  });
});
