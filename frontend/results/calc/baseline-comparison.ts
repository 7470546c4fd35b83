// The comparison of a result with the baseline the user set.

import type { Results } from '../../model/types';
import { isFigure } from './format';

export type Trend = 'better' | 'worse' | 'same';

export interface ComparisonRow {
  label: string;
  baseline: string;
  current: string;
  /** With a leading "+" above 0. */
  delta: string;
  trend: Trend;
}

type Metric = 'u_factor' | 'min_temp' | 'max_temp' | 'total_heat_flow' | 'frsi' | 'psi_value';

const METRICS: readonly { label: string; field: Metric; higherIsBetter: boolean }[] = [
  { label: 'U-factor', field: 'u_factor', higherIsBetter: false },
  { label: 'Min Temp', field: 'min_temp', higherIsBetter: true },
  { label: 'Max Temp', field: 'max_temp', higherIsBetter: true },
  { label: 'Heat Flow', field: 'total_heat_flow', higherIsBetter: false },
  { label: 'fRsi', field: 'frsi', higherIsBetter: true },
  { label: 'ψ-value', field: 'psi_value', higherIsBetter: false },
];

/** Rows for the metrics both results have. */
export function comparisonRows(current: Results, baseline: Results, decimals: number): ComparisonRow[] {
  const rows: ComparisonRow[] = [];
  for (const { label, field, higherIsBetter } of METRICS) {
    const now = current[field];
    const before = baseline[field];
    if (!isFigure(now) || !isFigure(before)) continue;
    const delta = now - before;
    const trend: Trend = delta === 0 ? 'same' : delta > 0 === higherIsBetter ? 'better' : 'worse';
    rows.push({
      label,
      baseline: before.toFixed(decimals),
      current: now.toFixed(decimals),
      delta: `${delta > 0 ? '+' : ''}${delta.toFixed(decimals)}`,
      trend,
    });
  }
  return rows;
}
