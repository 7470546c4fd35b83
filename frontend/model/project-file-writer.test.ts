import { describe, expect, test } from 'vitest';
import { createDefaultProject } from './defaults';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { readProjectFile } from './project-file-reader';
import { readGroupResults, readResults } from './results-file';
import type { GroupResults, Project, Results } from './types';

/** A project that uses every field, including the run-time ones the file does not keep. */
function fullProject(): Project {
  const base = createDefaultProject();
  const square = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }];
  return {
    ...base,
    version: '1.0',
    units: 'mm',
    grid: { size: 2.5, visible: false, snap: false, snapTolerance: 0.5 },
    meshSettings: { refinementLevel: 5, minAngle: 25, maxArea: 4, minEdgeLength: 0.5, maxEdgeLength: 3 },
    solverSettings: { maxIterations: 800, convergenceTolerance: 1e-10, solver: 'cg-webgpu' },
    resultsDisplay: { ...base.resultsDisplay, colorScale: 'manual', minTemp: -5, showMesh: false, decimalPlaces: 3 },
    layers: [{ id: 'layer-1', name: 'Frame – Ø', visible: true, calcActive: false, color: '#101010', materialId: 'steel' }],
    activeLayerId: 'layer-1',
    regions: [
      { id: 'r3', name: 'Merged "A"', materialId: 'custom-1', vertices: square, layerId: 'layer-1', isMerged: true,
        children: [{ id: 'r1', name: 'A', materialId: 'steel', vertices: square, layerId: 'layer-1' }] },
    ],
    materials: [{ id: 'custom-1', name: 'Foam', conductivity: 0.031, emissivity: 0.9, category: 'insulation', color: '#ABCDEF' }],
    boundaryConditions: [
      { id: 'bc1', name: 'Inside', type: 'convective', temperature: 20, filmCoefficient: 7.69, emissivity: 0.9,
        tag: 'interior', color: '#FF00FF', edges: [{ regionId: 'r3', edgeIndex: 2 }] },
    ],
    psiComponents: [{ id: 'psi-1', name: 'Component 1', uValue: 0.3, length: 1000 }],
    psiDimensionSystem: 'overall',
    sheets: [{
      id: 'sheet_4', name: 'Report', paperSize: 'A3', orientation: 'portrait',
      viewports: [{ id: 'vp_2', x: 10, y: 10, width: 100, height: 80, modelCenter: { x: 5, y: 5 }, modelScale: 0.1,
        showGeometry: true, showMaterialFills: true, showMesh: false, showTemperatureMap: true, showIsotherms: true,
        showFlux: false, showBCs: true, showBorder: true }],
      annotations: [{ id: 'ann_1', type: 'text', x: 5, y: 6, data: { text: 'Note', fontSize: 12, bold: false, color: '#000000' } }],
      titleBlock: { company: '', project: '1.0', author: '', date: '2026-12-15', scale: '1:1', drawingNumber: '' },
    }],
    groups: [
      { id: 'grp-1', name: 'sill', regionIds: ['r3'], bcIds: ['bc1'], origin: { x: 0, y: 0 }, sourceFile: 'sill.vandra.json' },
      { id: 'grp-2', name: 'head', regionIds: [], bcIds: [], origin: { x: 1, y: 2 }, sourceFile: 'head.thmx',
        psiComponents: [{ id: 'psi-2', name: 'Head', uValue: 1.2, length: 500 }] },
    ],
  };
}

function results(scale: number): Results {
  return {
    temperatures: [0, 10 * scale, 20],
    heat_fluxes: [{ qx: 1.5, qy: -2 * scale }],
    u_factor: 1.23456 * scale,
    min_temp: 0,
    max_temp: 20,
    total_heat_flow: 12.5,
    mesh: { nodes: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 0, y: 10 }], triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }] },
    frsi: 0.75,
    frsi_point: { x: 0, y: 10 },
    min_interior_surface_temp: 15,
    psi_value: null,
  };
}

describe('writeProjectFile', () => {
  test('text is the two-space JSON of the keys in file order', () => {
    const project = fullProject();
    const groupResults: GroupResults = { 'grp-2': results(2) };
    const expected = {
      version: '1.0',
      units: 'mm',
      grid: { size: 2.5, visible: false, snap: false, snapTolerance: 0.5 },
      layers: [{ id: 'layer-1', name: 'Frame – Ø', visible: true, calcActive: false, color: '#101010', materialId: 'steel' }],
      activeLayerId: 'layer-1',
      regions: [{ id: 'r3', name: 'Merged "A"', material: 'custom-1', polygon: [[0, 0], [10, 0], [10, 10], [0, 10]], layerId: 'layer-1' }],
      materials: [{ id: 'custom-1', name: 'Foam', conductivity: 0.031, emissivity: 0.9, category: 'insulation', color: '#ABCDEF' }],
      boundaryConditions: [{ id: 'bc1', name: 'Inside', edges: [['r3', 2]], type: 'convective', h: 7.69, temperature: 20, emissivity: 0.9, tag: 'interior' }],
      meshSettings: { refinementLevel: 5, minAngle: 25, maxArea: 4 },
      solverSettings: { maxIterations: 800, convergenceTolerance: 1e-10 },
      resultsDisplay: {
        colorScale: 'manual', minTemp: -5, maxTemp: 100, isothermCount: 10, showIsothermValues: false, showMesh: false,
        fluxArrowScale: 'medium', fluxArrowDensity: 'medium', decimalPlaces: 3,
      },
      psiComponents: [{ id: 'psi-1', name: 'Component 1', uValue: 0.3, length: 1000 }],
      psiDimensionSystem: 'overall',
      sheets: [{
        id: 'sheet_4', name: 'Report', paperSize: 'A3', orientation: 'portrait', viewports: project.sheets[0].viewports,
        annotations: [{ id: 'ann_1', type: 'text', x: 5, y: 6, data: { text: 'Note', fontSize: 12, bold: false, color: '#000000' } }],
        titleBlock: { company: '', project: '1.0', author: '', date: '2026-12-15', scale: '1:1', drawingNumber: '' },
      }],
      viewSettings: project.viewSettings,
      groups: [
        { id: 'grp-1', name: 'sill', regionIds: ['r3'], bcIds: ['bc1'], origin: { x: 0, y: 0 }, sourceFile: 'sill.vandra.json' },
        { id: 'grp-2', name: 'head', regionIds: [], bcIds: [], origin: { x: 1, y: 2 }, sourceFile: 'head.thmx',
          psiComponents: [{ id: 'psi-2', name: 'Head', uValue: 1.2, length: 500 }] },
      ],
      results: {
        temperatures: [0, 10, 20], heat_fluxes: [[1.5, -2]], u_factor: 1.23456, min_temp: 0, max_temp: 20,
        total_heat_flow: 12.5, frsi: 0.75, frsi_point: { x: 0, y: 10 }, min_interior_surface_temp: 15, psi_value: null,
        mesh: { nodes: [[0, 0], [10, 0], [0, 10]], triangles: [[0, 1, 2, 0]] },
      },
      groupResults: {
        'grp-2': {
          temperatures: [0, 20, 20], heat_fluxes: [[1.5, -4]], u_factor: 2.46912, min_temp: 0, max_temp: 20,
          total_heat_flow: 12.5, frsi: 0.75, frsi_point: { x: 0, y: 10 }, min_interior_surface_temp: 15, psi_value: null,
          mesh: { nodes: [[0, 0], [10, 0], [0, 10]], triangles: [[0, 1, 2, 0]] },
        },
      },
    };
    const text = formatProjectFile(writeProjectFile(project, results(1), groupResults));
    expect(text).toBe(JSON.stringify(expected, null, 2));
    expect(text).toContain('"convergenceTolerance": 1e-10');
    expect(text).toContain('"viewports": [\n');
    expect(text).toContain('"regionIds": []');
    expect(text.endsWith('}')).toBe(true);
  });

  test.each<{ name: string; results: Results | null | undefined; groups: GroupResults | undefined; keys: string[] }>([
    { name: 'no results', results: undefined, groups: undefined, keys: [] },
    { name: 'an empty group map', results: null, groups: {}, keys: [] },
    { name: 'results only', results: results(1), groups: {}, keys: ['results'] },
    { name: 'group results only', results: undefined, groups: { g: results(1) }, keys: ['groupResults'] },
  ])('solution keys with $name', ({ results: r, groups, keys }) => {
    const file = writeProjectFile(createDefaultProject(), r, groups);
    expect(Object.keys(file).slice(16)).toEqual(keys);
  });

  test('a non-finite number is written as null', () => {
    const r = { ...results(1), u_factor: Number.NaN, frsi: Number.POSITIVE_INFINITY };
    const text = formatProjectFile(writeProjectFile(createDefaultProject(), r));
    expect(text).toContain('"u_factor": null');
    expect(text).toContain('"frsi": null');
  });
});

describe('write then read', () => {
  test('every field comes back except what the file does not keep', () => {
    const project = fullProject();
    const groupResults: GroupResults = { 'grp-1': results(1), 'grp-2': results(3) };
    const parsed: unknown = JSON.parse(formatProjectFile(writeProjectFile(project, results(1), groupResults)));

    const { minEdgeLength: _min, maxEdgeLength: _max, ...meshSettings } = project.meshSettings;
    const { children: _children, isMerged: _merged, ...region } = project.regions[0];
    const { color: _color, ...condition } = project.boundaryConditions[0];
    expect(readProjectFile(parsed)).toEqual({
      ...project,
      meshSettings,
      solverSettings: { ...project.solverSettings, solver: 'cholesky' },
      resultsDisplay: { ...project.resultsDisplay, showMesh: true },
      regions: [region],
      boundaryConditions: [condition],
    });
    expect(readResults(parsed)).toEqual(results(1));
    expect({ ...readGroupResults(parsed) }).toEqual(groupResults);
  });

  test('empty sheet and layer lists come back as the defaults; missing tabs get default switches', () => {
    const project = { ...createDefaultProject(), sheets: [], layers: [] };
    const file = writeProjectFile(project) as unknown as Record<string, Record<string, unknown>>;
    delete file.viewSettings.sheets;
    const back = readProjectFile(JSON.parse(JSON.stringify(file)));
    expect(back.sheets).toHaveLength(1);
    expect(back.layers.map((l) => l.id)).toEqual(['layer-1', 'layer-2', 'layer-3', 'layer-4']);
    expect(back.viewSettings).toEqual(createDefaultProject().viewSettings);
  });

  test('a non-finite result value comes back as null', () => {
    const parsed = JSON.parse(formatProjectFile(writeProjectFile(createDefaultProject(), { ...results(1), u_factor: Number.NaN })));
    expect(readResults(parsed)?.u_factor).toBeNull();
  });

  test('a non-finite temperature or flux component comes back as null and keeps the solution', () => {
    const r = { ...results(1), temperatures: [0, Number.NaN, 20], heat_fluxes: [{ qx: Number.POSITIVE_INFINITY, qy: -2 }] };
    const back = readResults(JSON.parse(formatProjectFile(writeProjectFile(createDefaultProject(), r))));
    expect(back?.temperatures).toEqual([0, null, 20]);
    expect(back?.heat_fluxes).toEqual([{ qx: null, qy: -2 }]);
  });
});
