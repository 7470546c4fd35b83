// The figures of a result as the Results panel, the status line, the Results
// Summary block and the clipboard show them, with `decimalPlaces` decimals.

import type { Project, Results } from '../../model/types';
import { fixed, isFigure } from './format';
import { taggedSides } from './tagged-sides';

const FRSI_LIMIT = 0.72;

export interface Resistances {
  /** m²K/W */
  r: number;
  rsi: number;
  rse: number;
}

/** R = 1/U − Rsi − Rse from the first interior and exterior films; none without U or either side. */
export function resultResistances(u: number, bcs: Project['boundaryConditions']): Resistances | null {
  const { interior, exterior } = taggedSides(bcs);
  if (!(u > 0) || interior.length === 0 || exterior.length === 0) return null;
  const film = (h: number) => (h > 0 ? 1 / h : 0);
  const rsi = film(interior[0].filmCoefficient);
  const rse = film(exterior[0].filmCoefficient);
  return { r: 1 / u - rsi - rse, rsi, rse };
}

export interface SummaryRow {
  /** Translation key of the label. */
  key: string;
  text: string;
  /** Theme colour variable for a coloured value. */
  color?: '--green' | '--red';
}

/** The read-only rows of the Results panel, in order. */
export function resultRows(results: Results, project: Pick<Project, 'boundaryConditions' | 'resultsDisplay'>): SummaryRow[] {
  const d = project.resultsDisplay.decimalPlaces;
  const rows: SummaryRow[] = [{ key: 'results.ufactor', text: `${fixed(results.u_factor, d)} W/m²K` }];
  const resistances = resultResistances(results.u_factor, project.boundaryConditions);
  if (resistances) {
    rows.push(
      { key: 'results.rvalue', text: `${fixed(resistances.r, d)} m²K/W` },
      { key: 'results.rsi', text: `${fixed(resistances.rsi, d)} m²K/W` },
      { key: 'results.rse', text: `${fixed(resistances.rse, d)} m²K/W` },
    );
  } else {
    rows.push({ key: 'results.rvalue', text: 'N/A' });
  }
  rows.push(
    { key: 'results.minTemp', text: `${fixed(results.min_temp, d)} °C` },
    { key: 'results.maxTemp', text: `${fixed(results.max_temp, d)} °C` },
    { key: 'results.heatFlow', text: `${fixed(results.total_heat_flow, d)} W/m` },
  );
  if (isFigure(results.frsi)) {
    const safe = results.frsi >= FRSI_LIMIT;
    rows.push({
      key: 'results.frsi',
      text: safe ? `${results.frsi.toFixed(3)} ✅` : `${results.frsi.toFixed(3)} ❌ (mould risk!)`,
      color: safe ? '--green' : '--red',
    });
  } else {
    rows.push({ key: 'results.frsi', text: 'N/A' });
  }
  if (isFigure(results.min_interior_surface_temp)) {
    rows.push({ key: 'results.minIntSurfTemp', text: `${fixed(results.min_interior_surface_temp, d)} °C` });
  }
  if (isFigure(results.psi_value)) rows.push({ key: 'results.psi', text: `${fixed(results.psi_value, d)} W/mK` });
  rows.push(
    { key: 'results.nodes', text: String(results.mesh.nodes.length) },
    { key: 'results.elements', text: String(results.mesh.triangles.length) },
  );
  return rows;
}

/** Tab-separated lines for the clipboard. */
export function formatResultsSummary(results: Results, project: Pick<Project, 'boundaryConditions' | 'resultsDisplay'>): string {
  const d = project.resultsDisplay.decimalPlaces;
  const lines: [string, string][] = [['U-factor', `${fixed(results.u_factor, d)} W/m²K`]];
  const resistances = resultResistances(results.u_factor, project.boundaryConditions);
  if (resistances) lines.push(['R-value', `${fixed(resistances.r, d)} m²K/W`]);
  lines.push(
    ['Min Temp', `${fixed(results.min_temp, d)} °C`],
    ['Max Temp', `${fixed(results.max_temp, d)} °C`],
    ['Heat Flow', `${fixed(results.total_heat_flow, d)} W/m`],
  );
  if (isFigure(results.frsi)) lines.push(['fRsi', results.frsi.toFixed(3)]);
  if (isFigure(results.psi_value)) lines.push(['ψ-value', `${fixed(results.psi_value, d)} W/mK`]);
  lines.push(['Nodes', String(results.mesh.nodes.length)], ['Elements', String(results.mesh.triangles.length)]);
  return lines.map(([name, value]) => `${name}\t${value}`).join('\n');
}

/** The status line after a calculation. */
export function calculationStatusText(results: Results, decimals: number): string {
  const f = (v: number) => fixed(v, decimals);
  return `✓ U = ${f(results.u_factor)} W/m²K  |  T: ${f(results.min_temp)}°C → ${f(results.max_temp)}°C  |  Q = ${f(results.total_heat_flow)} W/m`;
}

/** Texts of the Results Summary block by element id. */
export function summaryBlockTexts(results: Results, decimals: number): Record<string, string> {
  return {
    'val-u-factor': `${fixed(results.u_factor, decimals)} W/m²K`,
    'val-min-temp': `${fixed(results.min_temp, decimals)} °C`,
    'val-max-temp': `${fixed(results.max_temp, decimals)} °C`,
    'val-heat-flow': `${fixed(results.total_heat_flow, decimals)} W/m`,
  };
}
