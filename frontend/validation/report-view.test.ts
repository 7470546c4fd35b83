import { describe, expect, it } from 'vitest';
import { footerSolverMark, reportRowCells, reportStatus, runFailedText } from './report-view';
import type { ValidationCaseResult } from './run';

const case1: ValidationCaseResult = {
  caseId: 'case1-l2d', caseName: 'Case A.1: L2D (analytical 1D solution)', computed: 0.69, reference: 16 / 23, tolerance: 0.0035,
  pass: false, deviation: -0.8125, unit: 'W/(m·K)', temperaturePoints: [], solverUsed: 'Cholesky',
  meshNodeCount: 12345, meshElementCount: 2345678, solveTimeMs: 12.345,
};
const case2: ValidationCaseResult = {
  ...case1, caseId: 'case2-temps', caseName: 'Case A.2: Reference temperatures (9 points)', computed: 9, reference: 9,
  pass: true, deviation: 0, unit: '°C (points passing)', solverUsed: 'WebGPU',
};

describe('validation report cells', () => {
  it('writes a failing A.1 row with a negative deviation and grouped counts', () => {
    expect(reportRowCells(case1, 'en-US').map((c) => c.text)).toEqual([
      'Case A.1: L2D (analytical 1D solution)', '0.690 W/(m·K)', '0.696 W/(m·K)', '-0.81%', '🔢 Cholesky', '12,345', '2,345,678', '12.3 ms', '❌',
    ]);
    expect(reportRowCells(case1)[3].className).toBe('text-right validation-cell-deviation validation-fail');
  });

  it('writes a passing A.2 row with counts of points and a plus sign at 0', () => {
    const cells = reportRowCells(case2, 'en-US');
    expect(cells.slice(1, 5).map((c) => c.text)).toEqual(['9.000 °C (points passing)', '9.000 °C (points passing)', '+0.00%', '⚡ WebGPU']);
    expect(cells[3].className).toContain('validation-pass');
    expect(cells[8]).toEqual({ className: 'text-center', text: '✅' });
  });

  it('marks the status, the footer solver and a failed run', () => {
    expect(reportStatus({ allPass: true })).toEqual({ className: 'validation-status validation-status--pass', key: 'validation.pass' });
    expect(reportStatus({ allPass: false }).key).toBe('validation.fail');
    expect(footerSolverMark({ solver: 'CG' })).toEqual({ className: 'validation-solver-cholesky', text: '🔢 CG' });
    expect(footerSolverMark({ solver: 'WebGPU' })).toEqual({ className: 'validation-solver-webgpu', text: '⚡ WebGPU' });
    expect(runFailedText('Validation failed', new Error('WebGPU not supported'))).toBe('Validation failed: WebGPU not supported');
    expect(runFailedText('Validation failed', 'lost')).toBe('Validation failed: lost');
  });
});
