// What sheet annotations say, shared by the screen and the PDF: table rows, legend rows and
// labels, the colour-scale span, isotherm levels, parsed colours, measured labels, file names.

import { listAvailableMaterials } from '../model/materials';
import type { Material, Project, Results, ResultsDisplay } from '../model/types';
import { fixed, isFigure } from '../results/calc/format';

export type TableRow = [string, string];

/**
 * Every material a region uses, as the calculation sees them: the project's own in their order,
 * then library entries in library order. Of two records with one id the later one is kept, as
 * the solver's conductivity table keeps it, so the λ shown is the λ calculated with.
 */
function usedMaterials(project: Pick<Project, 'materials' | 'regions'>): Material[] {
  const used = new Set(project.regions.map((r) => r.materialId));
  const records = new Map<string, Material>();
  for (const m of listAvailableMaterials(project)) if (used.has(m.id)) records.set(m.id, m);
  return [...records.values()];
}

/** Header row first; empty when there is nothing to show (a results table without results). */
export function tableRows(tableType: string, project: Project, results: Results | null): TableRow[] {
  if (tableType === 'materials') {
    const rows = usedMaterials(project).map((m): TableRow => [m.name, fixed(m.conductivity, 3)]);
    return [['Material', 'λ W/(m·K)'], ...rows];
  }
  if (!results) return [];
  const d = project.resultsDisplay.decimalPlaces;
  const rows: TableRow[] = [
    ['Property', 'Value'],
    ['U-factor', `${fixed(results.u_factor, d)} W/(m²·K)`],
    ['Min. temp.', `${fixed(results.min_temp, d)} °C`],
    ['Max. temp.', `${fixed(results.max_temp, d)} °C`],
    ['Heat flow', `${fixed(results.total_heat_flow, d)} W/m`],
  ];
  if (isFigure(results.frsi)) rows.push(['fRsi', fixed(results.frsi, 3)]);
  if (isFigure(results.psi_value)) rows.push(['Ψ', `${fixed(results.psi_value, d)} W/(m·K)`]);
  return rows;
}

export interface LegendRow {
  name: string;
  color: string;
}

export function materialLegendRows(project: Pick<Project, 'materials' | 'regions'>): LegendRow[] {
  return usedMaterials(project).map((m) => ({ name: m.name, color: m.color }));
}

export interface ColorSpan {
  t0: number;
  range: number;
}

/** The temperatures the colour scale spans: the manual bounds when set, else the results' own. */
export function colorSpan(display: Pick<ResultsDisplay, 'colorScale' | 'minTemp' | 'maxTemp'>, results: Pick<Results, 'min_temp' | 'max_temp'>): ColorSpan {
  const manual = display.colorScale === 'manual';
  const t0 = manual ? display.minTemp : results.min_temp;
  const top = manual ? display.maxTemp : results.max_temp;
  return { t0, range: top - t0 };
}

/**
 * Five labels from the top of the bar down. They follow the span the map is coloured with, so a
 * manual scale is labelled with its own bounds rather than the results' extremes.
 */
export function temperatureLegendLabels(span: ColorSpan, decimals: number): string[] {
  return [0, 1, 2, 3, 4].map((i) => `${fixed(span.t0 + span.range - (i / 4) * span.range, decimals)}°C`);
}

/** N − 1 levels at k/N of the results' span, none at either end; none for a flat field. */
export function sheetIsothermLevels(min: number, max: number, count: number): number[] {
  if (!(max - min >= 1e-6)) return [];
  const levels: number[] = [];
  for (let k = 1; k < count; k++) levels.push(min + (k / count) * (max - min));
  return levels;
}

/** "#rrggbb" or "#rgb" as bytes; a pair that does not read as hex gives 0, any other text black. */
export function parseHexColor(text: string): [number, number, number] {
  let hex = typeof text === 'string' && text.startsWith('#') ? text.slice(1) : '';
  if (hex.length === 3) hex = [...hex].map((c) => c + c).join('');
  if (hex.length !== 6) return [0, 0, 0];
  return [0, 2, 4].map((i) => {
    const pair = hex.slice(i, i + 2);
    return /^[0-9a-fA-F]{2}$/.test(pair) ? parseInt(pair, 16) : 0;
  }) as [number, number, number];
}

export function dimensionLabel(x: number, y: number, x2: number, y2: number, text?: unknown): string {
  if (typeof text === 'string') return text;
  return `${Math.hypot(x2 - x, y2 - y).toFixed(1)} mm`;
}

export function pdfFileName(sheetName: string): string {
  return `vandrel_${sheetName.replace(/\s+/g, '_')}.pdf`;
}

export const ALL_SHEETS_PDF = 'vandrel_all_sheets.pdf';
