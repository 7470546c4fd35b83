import { produce } from 'immer';
import { describe, expect, test } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import type { Project, Results } from '../model/types';
import { squareResults } from '../results/testing/fixtures';
import {
  colorSpan,
  dimensionLabel,
  materialLegendRows,
  parseHexColor,
  pdfFileName,
  sheetIsothermLevels,
  tableRows,
  temperatureLegendLabels,
} from './sheet-content';
import { defaultTitleBlock, moveSheet, newNamedSheet, parseCustomScale, parseFontSize, presetFor } from './sheet-edits';

describe('panel entries', () => {
  test.each<[number, string | null]>([
    [0.02, '1:50'],
    [1, '1:1'],
    [10, '10:1'],
    [0.02 + 5e-10, '1:50'],
    [0.025, null],
  ])('a scale of %s shows as %s', (scale, label) => {
    expect(presetFor(scale)).toBe(label);
  });

  test.each<[string, number | null]>([
    ['0.25', 0.25],
    ['', null],
    ['  ', null],
    ['abc', null],
    ['0', null],
    ['-1', null],
    ['Infinity', null],
  ])('custom scale "%s" reads %s (null keeps the previous scale)', (text, value) => {
    expect(parseCustomScale(text)).toBe(value);
  });

  test.each<[string, number]>([
    ['14', 14],
    ['14.7', 14],
    ['0', 12],
    ['', 12],
    ['big', 12],
    ['200', 200],
    ['3', 3],
  ])('font size "%s" is stored as %s', (text, size) => {
    expect(parseFontSize(text)).toBe(size);
  });

  test('a new title block carries the project version, today in UTC and scale 1:1', () => {
    // 23:30 on New Year's Eve in UTC−2 is already the first of January in UTC.
    const block = defaultTitleBlock('1.0', new Date('2026-12-31T23:30:00-02:00'));
    expect(block).toEqual({ company: '', project: '1.0', author: '', date: '2027-01-01', scale: '1:1', drawingNumber: '' });
  });
});

describe('sheet list', () => {
  const names = (p: Project) => p.sheets.map((s) => s.name);
  const three = (): Project => {
    const p = createDefaultProject();
    p.sheets = [1, 2, 3].map((k) => ({ ...newNamedSheet(k - 1) }));
    return p;
  };

  test.each<[number, number, string[]]>([
    [0, 2, ['Sheet 2', 'Sheet 3', 'Sheet 1']],
    [2, 0, ['Sheet 3', 'Sheet 1', 'Sheet 2']],
    [1, 1, ['Sheet 1', 'Sheet 2', 'Sheet 3']],
    [0, 5, ['Sheet 1', 'Sheet 2', 'Sheet 3']],
  ])('dropping sheet %s onto row %s', (from, to, order) => {
    expect(names(produce(three(), (d) => moveSheet(d, from, to)))).toEqual(order);
  });

  test('a sheet added after a deletion is numbered after the count, so a name can repeat', () => {
    const p = three();
    p.sheets.splice(0, 1);
    expect(newNamedSheet(p.sheets.length).name).toBe('Sheet 3');
    expect(newNamedSheet(0)).toMatchObject({ paperSize: 'A4', orientation: 'landscape', viewports: [], annotations: [], titleBlock: null });
  });
});

describe('what annotations say', () => {
  const project = (): Project => {
    const p = createDefaultProject();
    p.materials = [
      { id: 'm1', name: 'Unused', conductivity: 1, emissivity: 0.9, category: 'solid', color: '#111111' },
      { id: 'm2', name: 'Brick', conductivity: 0.77, emissivity: 0.9, category: 'solid', color: '#aa5500' },
    ];
    p.regions = [{ id: 'r', name: 'r', materialId: 'm2', layerId: p.layers[0].id, vertices: [] }];
    p.resultsDisplay.decimalPlaces = 2;
    return p;
  };
  const results: Results = { ...squareResults([0, 10, 20, 10]), u_factor: 0.456, total_heat_flow: 3.21, frsi: 0.8123, psi_value: 0.0512 };

  test('results rows with their units, fRsi with 3 decimals and Ψ only when present', () => {
    expect(tableRows('results', project(), results)).toEqual([
      ['Property', 'Value'],
      ['U-factor', '0.46 W/(m²·K)'],
      ['Min. temp.', '0.00 °C'],
      ['Max. temp.', '20.00 °C'],
      ['Heat flow', '3.21 W/m'],
      ['fRsi', '0.812'],
      ['Ψ', '0.05 W/(m·K)'],
    ]);
    expect(tableRows('results', project(), { ...results, frsi: null, psi_value: null })).toHaveLength(5);
    expect(tableRows('results', project(), null)).toEqual([]);
  });

  const own = (id: string, name: string, conductivity: number) => ({ id, name, conductivity, emissivity: 0.9, category: 'solid' as const, color: '#123456' });
  test.each<[string, Project['materials'], string[], [string, string][]]>([
    ['only materials some region uses, in the project order', [own('m1', 'Unused', 1), own('m2', 'Brick', 0.77)], ['m2'], [['Brick', '0.770']]],
    // Mineral wool comes before concrete in no list: the library holds concrete first.
    ['library materials after the own ones, in library order', [own('m2', 'Brick', 0.77)], ['mineral-wool', 'm2', 'concrete'], [['Brick', '0.770'], ['Concrete', '1.800'], ['Mineral Wool', '0.035']]],
    ['an own record with a library id replaces the library entry', [own('concrete', 'Site Concrete', 2.1)], ['concrete'], [['Site Concrete', '2.100']]],
    // The solver's conductivity table keeps the later of two records with one id.
    ['of two own records with one id, the later one, in the first one’s place', [own('m', 'First', 1), own('n', 'Other', 2), own('m', 'Second', 3)], ['m', 'n'], [['Second', '3.000'], ['Other', '2.000']]],
    ['a region of an unknown material adds no row', [], ['no-such-material'], []],
  ])('materials rows: %s', (_, materials, used, rows) => {
    const p = project();
    p.materials = materials;
    p.regions = used.map((materialId, i) => ({ id: `r${i}`, name: '', materialId, layerId: p.layers[0].id, vertices: [] }));
    expect(tableRows('materials', p, null)).toEqual([['Material', 'λ W/(m·K)'], ...rows]);
    expect(materialLegendRows(p).map((r) => r.name)).toEqual(rows.map((r) => r[0]));
  });

  test('a manual scale labels the legend from t0 to t0 + range, not from the results', () => {
    const manual = { colorScale: 'manual' as const, minTemp: -5, maxTemp: 15 };
    expect(colorSpan(manual, results)).toEqual({ t0: -5, range: 20 });
    expect(temperatureLegendLabels(colorSpan(manual, results), 1)).toEqual(['15.0°C', '10.0°C', '5.0°C', '0.0°C', '-5.0°C']);
    const auto = { ...manual, colorScale: 'auto' as const };
    expect(temperatureLegendLabels(colorSpan(auto, results), 0)).toEqual(['20°C', '15°C', '10°C', '5°C', '0°C']);
  });

  test.each<[number, number, number, number[]]>([
    [0, 20, 10, [2, 4, 6, 8, 10, 12, 14, 16, 18]],
    [0, 20, 1, []],
    [5, 5, 10, []],
    [0, 1e-7, 4, []],
  ])('isotherms from %s to %s with count %s', (min, max, n, levels) => {
    const got = sheetIsothermLevels(min, max, n);
    expect(got).toHaveLength(levels.length);
    got.forEach((l, i) => expect(l).toBeCloseTo(levels[i], 12));
  });

  test.each<[string, [number, number, number]]>([
    ['#0f0', [0, 255, 0]],
    ['#1A2b3C', [26, 43, 60]],
    ['#zz8000', [0, 128, 0]],
    ['red', [0, 0, 0]],
    ['#12345', [0, 0, 0]],
  ])('colour %s reads %j', (text, rgb) => {
    expect(parseHexColor(text)).toEqual(rgb);
  });

  test('measured labels, a label carried from a file, and file names', () => {
    expect(dimensionLabel(10, 10, 40, 50)).toBe('50.0 mm');
    expect(dimensionLabel(10, 10, 40, 50, 'see detail')).toBe('see detail');
    expect(pdfFileName('Wall  detail A')).toBe('vandrel_Wall_detail_A.pdf');
    expect(pdfFileName('Sheet 1')).toBe('vandrel_Sheet_1.pdf');
    expect(pdfFileName('Ściana\t/ 2')).toBe('vandrel_Ściana_/_2.pdf');
  });
});
