import { describe, expect, it } from 'vitest';
import { createDefaultProject } from '../../model/defaults';
import type { BoundaryCondition, Results } from '../../model/types';
import { comparisonRows } from './baseline-comparison';
import { RESULTS_CSV_FILE, resultsToCsv } from './results-csv';
import { calculationStatusText, formatResultsSummary, resultRows, summaryBlockTexts } from './results-summary';

const film = (tag: string, h: number): BoundaryCondition => ({
  id: tag, name: tag, type: 'convective', temperature: 0, filmCoefficient: h, emissivity: 0.9, tag, edges: [],
});

const results: Results = {
  temperatures: [20, 10.5, 0],
  heat_fluxes: [{ qx: 3, qy: -4 }],
  u_factor: 1.23456,
  min_temp: -1.5,
  max_temp: 19.25,
  total_heat_flow: 24.6912,
  mesh: { nodes: [{ x: 0, y: 0 }, { x: 0.1, y: 1e-7 }, { x: 1e21, y: -2.5 }], triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }] },
  frsi: 0.72,
  frsi_point: { x: 0, y: 0 },
  min_interior_surface_temp: 14.4,
  psi_value: 0.0512,
};

const project = (bcs: BoundaryCondition[], decimalPlaces = 2) => ({
  boundaryConditions: bcs,
  resultsDisplay: { ...createDefaultProject().resultsDisplay, decimalPlaces },
});

describe('result rows', () => {
  it('shows every figure with the chosen decimals, fRsi with three and a pass mark at 0.72', () => {
    expect(resultRows(results, project([film('interior', 8), film('exterior', 25)]))).toEqual([
      { key: 'results.ufactor', text: '1.23 W/m²K' },
      { key: 'results.rvalue', text: `${(1 / 1.23456 - 0.125 - 0.04).toFixed(2)} m²K/W` },
      { key: 'results.rsi', text: '0.13 m²K/W' },
      { key: 'results.rse', text: '0.04 m²K/W' },
      { key: 'results.minTemp', text: '-1.50 °C' },
      { key: 'results.maxTemp', text: '19.25 °C' },
      { key: 'results.heatFlow', text: '24.69 W/m' },
      { key: 'results.frsi', text: '0.720 ✅', color: '--green' },
      { key: 'results.minIntSurfTemp', text: '14.40 °C' },
      { key: 'results.psi', text: '0.05 W/mK' },
      { key: 'results.nodes', text: '3' },
      { key: 'results.elements', text: '1' },
    ]);
  });

  it.each([
    ['U = 0', { u_factor: 0 }, [film('interior', 8), film('exterior', 25)]],
    ['no exterior condition', {}, [film('interior', 8)]],
  ])('gives R-value "N/A" and no film rows with %s', (_name, change, bcs) => {
    const rows = resultRows({ ...results, ...change }, project(bcs));
    expect(rows.filter((r) => r.key.startsWith('results.r'))).toEqual([{ key: 'results.rvalue', text: 'N/A' }]);
  });

  it('takes Rsi = 0 for a film coefficient of 0', () => {
    const rows = resultRows({ ...results, u_factor: 2 }, project([film('interior', 0), film('exterior', 25)], 3));
    expect(rows.slice(1, 4).map((r) => r.text)).toEqual(['0.460 m²K/W', '0.000 m²K/W', '0.040 m²K/W']);
  });

  it('marks fRsi below 0.72 red and leaves absent values out or "N/A"', () => {
    const low = resultRows({ ...results, frsi: 0.7199 }, project([]));
    expect(low.find((r) => r.key === 'results.frsi')).toEqual({ key: 'results.frsi', text: '0.720 ❌ (mould risk!)', color: '--red' });
    const bare = resultRows({ ...results, frsi: null, psi_value: null, min_interior_surface_temp: null }, project([]));
    expect(bare.find((r) => r.key === 'results.frsi')?.text).toBe('N/A');
    expect(bare.map((r) => r.key)).not.toContain('results.psi');
    expect(bare.map((r) => r.key)).not.toContain('results.minIntSurfTemp');
  });
});

it('shows figures a stored result lost (saved as null) as "N/A" instead of failing', () => {
  const stored = { ...results, u_factor: null, min_temp: null, total_heat_flow: null } as unknown as Results;
  const rows = resultRows(stored, project([film('interior', 8), film('exterior', 25)]));
  expect(rows.slice(0, 3)).toEqual([
    { key: 'results.ufactor', text: 'N/A W/m²K' },
    { key: 'results.rvalue', text: 'N/A' },
    { key: 'results.minTemp', text: 'N/A °C' },
  ]);
  expect(calculationStatusText(stored, 2)).toBe('✓ U = N/A W/m²K  |  T: N/A°C → 19.25°C  |  Q = N/A W/m');
  expect(formatResultsSummary(stored, project([])).split('\n')[0]).toBe('U-factor\tN/A W/m²K');
});

describe('status and clipboard texts', () => {
  it('writes the status line and the summary block with the chosen decimals', () => {
    expect(calculationStatusText(results, 2)).toBe('✓ U = 1.23 W/m²K  |  T: -1.50°C → 19.25°C  |  Q = 24.69 W/m');
    expect(summaryBlockTexts(results, 1)).toEqual({
      'val-u-factor': '1.2 W/m²K', 'val-min-temp': '-1.5 °C', 'val-max-temp': '19.3 °C', 'val-heat-flow': '24.7 W/m',
    });
  });

  it('copies tab-separated lines, R-value only with both films', () => {
    expect(formatResultsSummary(results, project([film('interior', 8), film('exterior', 25)], 4))).toBe(
      [
        'U-factor\t1.2346 W/m²K', `R-value\t${(1 / 1.23456 - 0.165).toFixed(4)} m²K/W`, 'Min Temp\t-1.5000 °C', 'Max Temp\t19.2500 °C',
        'Heat Flow\t24.6912 W/m', 'fRsi\t0.720', 'ψ-value\t0.0512 W/mK', 'Nodes\t3', 'Elements\t1',
      ].join('\n'),
    );
    const bare = formatResultsSummary({ ...results, frsi: null, psi_value: null }, project([], 1));
    expect(bare.split('\n').map((l) => l.split('\t')[0])).toEqual(['U-factor', 'Min Temp', 'Max Temp', 'Heat Flow', 'Nodes', 'Elements']);
  });
});

describe('baseline comparison', () => {
  it('gives Δ = 0, uncoloured, for a result against itself', () => {
    const rows = comparisonRows(results, results, 3);
    expect(rows.map((r) => r.label)).toEqual(['U-factor', 'Min Temp', 'Max Temp', 'Heat Flow', 'fRsi', 'ψ-value']);
    expect(rows.every((r) => r.delta === '0.000' && r.trend === 'same')).toBe(true);
  });

  it('judges each change by its metric and leaves out metrics either side lacks', () => {
    const better = { ...results, u_factor: 1.0, min_temp: 0, frsi: null };
    const rows = comparisonRows(better, results, 2);
    expect(rows.find((r) => r.label === 'U-factor')).toEqual({ label: 'U-factor', baseline: '1.23', current: '1.00', delta: '-0.23', trend: 'better' });
    expect(rows.find((r) => r.label === 'Min Temp')).toMatchObject({ delta: '+1.50', trend: 'better' });
    expect(rows.map((r) => r.label)).not.toContain('fRsi');
    expect(comparisonRows(results, better, 2).find((r) => r.label === 'U-factor')?.trend).toBe('worse');
  });
});

describe('CSV export', () => {
  it('writes 7 lines for 3 nodes and 1 triangle, numbers in their shortest form', () => {
    expect(RESULTS_CSV_FILE).toBe('vandrel-results.csv');
    expect(resultsToCsv(results)).toBe(
      [
        'node_index,x_mm,y_mm,temperature_C',
        '0,0,0,20',
        '1,0.1,1e-7,10.5',
        '2,1e+21,-2.5,0',
        '',
        'element_index,n0,n1,n2,qx_W_m2,qy_W_m2,q_magnitude_W_m2',
        '0,0,1,2,3,-4,5',
      ].join('\n'),
    );
  });

  it('leaves the temperature empty where a node is in no triangle or has none, and every other line as it was', () => {
    // Node 1 sits in a notch no triangle fills; node 4's temperature a file left out (null).
    const notched = {
      ...results,
      temperatures: [20, 0, 10.5, 0, null as unknown as number],
      mesh: {
        nodes: [{ x: 0, y: 0 }, { x: 16, y: -150 }, { x: 0.1, y: 1e-7 }, { x: 1e21, y: -2.5 }, { x: 3, y: 3 }],
        triangles: [{ n0: 0, n1: 2, n2: 3, region_index: 0 }, { n0: 0, n1: 3, n2: 4, region_index: 0 }],
      },
      heat_fluxes: [{ qx: 3, qy: -4 }, { qx: 0, qy: 1 }],
    };
    expect(resultsToCsv(notched).split('\n')).toEqual([
      'node_index,x_mm,y_mm,temperature_C',
      '0,0,0,20',
      '1,16,-150,',
      '2,0.1,1e-7,10.5',
      '3,1e+21,-2.5,0',
      '4,3,3,',
      '',
      'element_index,n0,n1,n2,qx_W_m2,qy_W_m2,q_magnitude_W_m2',
      '0,0,2,3,3,-4,5',
      '1,0,3,4,0,1,1',
    ]);
  });

  it('gives a triangle without a flux entry zeros', () => {
    const csv = resultsToCsv({ ...results, heat_fluxes: [] });
    expect(csv.split('\n').at(-1)).toBe('0,0,1,2,0,0,0');
  });
});
