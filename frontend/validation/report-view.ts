// The cells and marks of the validation report as texts and class names, so
// the dialog only lays them out.

import type { SolverLabel, ValidationCaseResult, ValidationReport } from './run';

export interface ReportCell {
  className: string;
  text: string;
}

/** "⚡" for the GPU, "🔢" for the CPU solvers. */
export function solverMark(label: SolverLabel | string): string {
  return label === 'WebGPU' ? '⚡ WebGPU' : `🔢 ${label}`;
}

/** The nine cells of one case row, left to right. */
export function reportRowCells(result: ValidationCaseResult, locale?: string): ReportCell[] {
  const grouped = new Intl.NumberFormat(locale);
  return [
    { className: 'validation-cell-case', text: result.caseName },
    { className: 'text-right validation-cell-value', text: `${result.computed.toFixed(3)} ${result.unit}` },
    { className: 'text-right validation-cell-ref', text: `${result.reference.toFixed(3)} ${result.unit}` },
    {
      className: `text-right validation-cell-deviation ${result.pass ? 'validation-pass' : 'validation-fail'}`,
      text: `${result.deviation >= 0 ? '+' : ''}${result.deviation.toFixed(2)}%`,
    },
    { className: 'text-right validation-cell-solver', text: solverMark(result.solverUsed) },
    { className: 'text-right validation-cell-mono', text: grouped.format(result.meshNodeCount) },
    { className: 'text-right validation-cell-mono', text: grouped.format(result.meshElementCount) },
    { className: 'text-right validation-cell-mono', text: `${result.solveTimeMs.toFixed(1)} ms` },
    { className: 'text-center', text: result.pass ? '✅' : '❌' },
  ];
}

/** Class of the status line and the key of its text. */
export function reportStatus(report: Pick<ValidationReport, 'allPass'>): { className: string; key: string } {
  return report.allPass
    ? { className: 'validation-status validation-status--pass', key: 'validation.pass' }
    : { className: 'validation-status validation-status--fail', key: 'validation.fail' };
}

/** The footer's solver mark: its class and text. */
export function footerSolverMark(report: Pick<ValidationReport, 'solver'>): ReportCell {
  return report.solver === 'WebGPU'
    ? { className: 'validation-solver-webgpu', text: `⚡ ${report.solver}` }
    : { className: 'validation-solver-cholesky', text: `🔢 ${report.solver}` };
}

/** The failure line of a run: the translated lead, ": " and the message. */
export function runFailedText(lead: string, failure: unknown): string {
  return `${lead}: ${failure instanceof Error ? failure.message : String(failure)}`;
}
