import { describe, expect, test } from 'vitest';
import { createDefaultProject, createDefaultViewSettings, getSheetPaperSize, TAB_IDS } from './defaults';
import type { TabId, TabViewSettings } from './types';

describe('createDefaultProject', () => {
  test('two projects draw different sheet ids and share no nested record', () => {
    const a = createDefaultProject();
    const b = createDefaultProject();
    expect(a.sheets.map((s) => s.id)).toEqual(['sheet_1']);
    expect(b.sheets.map((s) => s.id)).toEqual(['sheet_2']);
    for (const key of ['grid', 'meshSettings', 'solverSettings', 'resultsDisplay', 'layers', 'viewSettings'] as const) {
      expect(a[key]).toEqual(b[key]);
      expect(a[key]).not.toBe(b[key]);
    }
    expect(a.layers[0]).not.toBe(b.layers[0]);
    expect(a.viewSettings.results).not.toBe(b.viewSettings.results);
  });

  test('holds the documented defaults in field order', () => {
    const p = createDefaultProject();
    expect(Object.keys(p)).toEqual([
      'version', 'units', 'grid', 'meshSettings', 'solverSettings', 'resultsDisplay', 'layers', 'activeLayerId',
      'regions', 'materials', 'boundaryConditions', 'psiComponents', 'psiDimensionSystem', 'sheets', 'groups',
      'viewSettings',
    ]);
    expect(p).toMatchObject({
      version: '1.0',
      units: 'mm',
      grid: { size: 5, visible: true, snap: true, snapTolerance: 1 },
      meshSettings: { refinementLevel: 3, minAngle: 20, maxArea: 0 },
      solverSettings: { maxIterations: 5000, convergenceTolerance: 1e-10, solver: 'cholesky' },
      resultsDisplay: {
        colorScale: 'auto', minTemp: 0, maxTemp: 100, isothermCount: 10, showIsothermValues: false,
        showMesh: true, fluxArrowScale: 'medium', fluxArrowDensity: 'medium', decimalPlaces: 2,
      },
      activeLayerId: 'layer-1',
      psiDimensionSystem: 'internal',
    });
    expect(p.layers.map((l) => [l.id, l.name, l.visible, l.calcActive, l.color, l.materialId])).toEqual([
      ['layer-1', 'Wood', true, true, '#8B6914', 'wood'],
      ['layer-2', 'Glass', true, true, '#88CCEE', 'glass'],
      ['layer-3', 'Insulation', true, true, '#FFD700', 'insulation'],
      ['layer-4', 'Air', true, true, '#D0E8FF', 'air'],
    ]);
    expect(p.regions).toEqual([]);
    expect(p.materials).toEqual([]);
    expect(p.boundaryConditions).toEqual([]);
    expect(p.psiComponents).toEqual([]);
    expect(p.groups).toEqual([]);
    expect(p.sheets[0]).toMatchObject({ name: 'Sheet 1', paperSize: 'A4', orientation: 'landscape', viewports: [], annotations: [], titleBlock: null });
  });
});

describe('default view settings', () => {
  // Tabs in which each switch is on; every other tab has it off.
  const onIn: Record<keyof TabViewSettings, TabId[] | 'all'> = {
    grid: 'all',
    axes: 'all',
    regionFills: ['geometry', 'materials', 'boundary', 'mesh', 'calculate'],
    regionOutlines: 'all',
    regionLabels: [],
    bcEdges: ['boundary', 'calculate', 'results'],
    bcLabels: ['boundary'],
    materialLegend: ['materials'],
    meshWireframe: ['mesh', 'calculate'],
    temperatureMap: ['results'],
    isotherms: ['results'],
    heatFluxArrows: [],
    frsiPoint: ['results'],
  };
  const settings = createDefaultViewSettings();
  test.each(Object.entries(onIn))('%s', (name, tabs) => {
    for (const tab of TAB_IDS) {
      expect(settings[tab][name as keyof TabViewSettings], tab).toBe(tabs === 'all' || tabs.includes(tab));
    }
  });
  test('thirteen switches in their order for each of the seven tabs', () => {
    expect(Object.keys(settings)).toEqual([...TAB_IDS]);
    for (const tab of TAB_IDS) expect(Object.keys(settings[tab])).toEqual(Object.keys(onIn));
  });
});

test.each([
  { paperSize: 'A3', orientation: 'portrait', size: [297, 420] },
  { paperSize: 'A2', orientation: 'landscape', size: [594, 420] },
  { paperSize: 'Letter', orientation: 'landscape', size: [297, 210] },
  { paperSize: 'Letter', orientation: 'portrait', size: [210, 297] },
  { paperSize: 'constructor', orientation: 'landscape', size: [297, 210] },
])('getSheetPaperSize $paperSize $orientation', ({ paperSize, orientation, size }) => {
  const { width, height } = getSheetPaperSize({ paperSize, orientation });
  expect([width, height]).toEqual(size);
});
