// Seeded bad input for everything here that reads records from outside: stored
// results (as the file reader hands them over, nulls included), worker
// replies, typed text and drawn outlines. Every call must answer, with a value
// or its own error text, and never throw.

import { describe, expect, it } from 'vitest';
import { estimateText, parseMaxArea, parseMinAngle } from '../mesh/panel-scale';
import { createDefaultProject } from '../model/defaults';
import { seededRandom } from '../model/testing/seeded-random';
import type { BoundaryCondition, Results } from '../model/types';
import { comparisonRows } from './calc/baseline-comparison';
import { parseConvergenceTolerance, parseMaxIterations, runCalculation, startCalcRun } from './solve/calc-run';
import { runComplianceChecks } from './calc/compliance';
import { groupCardLines } from './solve/group-solve';
import { parseComponentNumber, parseGroupComponentNumber } from './calc/psi';
import { resultsToCsv } from './calc/results-csv';
import { calculationStatusText, formatResultsSummary, resultRows, summaryBlockTexts } from './calc/results-summary';
import { translateSolverError } from './solve/solver-errors';
import { FakeClient } from './testing/fake-client';
import { convective, fixed, slabProject, solve } from './testing/solved-slab';
import { withLayerThickness, withResistance, createUValueState } from './calc/u-value';

const random = seededRandom(20261215);
const pick = <T,>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
const oddNumber = () => pick([0, -0, 1e-300, -1e300, 0.72, 15, -50.0001, 100.5, Number.NaN, null, 3.5]);
const oddText = () =>
  pick(['', ' ', '0', '-1', '1e400', 'NaN', '0x10', '12abc', '4294967296', '٣', '\u0000', '1'.repeat(400), 'Infinity', '0.13', '12,5', '1,000', '12,5,5', '-2,5e3']);

const base = solve(slabProject(fixed(20), convective(0, 25)));

/** A solved result disturbed the ways a stored or stale result can be. */
function oddResults(): Results {
  const nodes = base.results.mesh.nodes;
  const triangles = base.results.mesh.triangles.map((t) =>
    random() < 0.1 ? { ...t, region_index: pick([0, 1, 7, 1e6]) } : t,
  );
  return {
    ...base.results,
    temperatures: base.results.temperatures.map((t) => (random() < 0.05 ? (null as unknown as number) : t)),
    heat_fluxes: random() < 0.3 ? [] : base.results.heat_fluxes,
    mesh: { nodes, triangles: random() < 0.2 ? [] : triangles },
    u_factor: oddNumber() as number,
    min_temp: oddNumber() as number,
    max_temp: oddNumber() as number,
    total_heat_flow: oddNumber() as number,
    frsi: oddNumber(),
    min_interior_surface_temp: oddNumber(),
    psi_value: oddNumber(),
  };
}

function oddConditions(): BoundaryCondition[] {
  return Array.from({ length: Math.floor(random() * 4) }, (_, i) => ({
    id: `bc${i}`, name: '', type: pick(['convective', 'fixed_temp', 'adiabatic', 'radiant']), emissivity: 0.9,
    temperature: oddNumber() as number, filmCoefficient: oddNumber() as number, tag: pick(['interior', 'exterior', '', 'adiabatic']),
    edges: Array.from({ length: Math.floor(random() * 3) }, () => ({ regionId: pick(['slab', 'elsewhere', 'gone']), edgeIndex: pick([0, 2, 3, 9, -1, 1.5]) })),
  }));
}

describe('seeded bad input', () => {
  it('every result text and check answers for odd stored results and conditions', () => {
    for (let round = 0; round < 300; round++) {
      const results = oddResults();
      const bcs = oddConditions();
      const project = { boundaryConditions: bcs, resultsDisplay: { ...createDefaultProject().resultsDisplay, decimalPlaces: pick([1, 2, 3, 4]) } };
      const model = { ...base.model, bcs: [...base.model.bcs, ...bcs] };
      expect(resultRows(results, project).every((row) => typeof row.text === 'string')).toBe(true);
      expect(typeof formatResultsSummary(results, project)).toBe('string');
      expect(typeof calculationStatusText(results, 2)).toBe('string');
      expect(Object.keys(summaryBlockTexts(results, 3))).toHaveLength(4);
      expect(typeof resultsToCsv(results)).toBe('string');
      expect(comparisonRows(results, oddResults(), 2).length).toBeLessThanOrEqual(6);
      expect(groupCardLines(results, 2).length).toBeGreaterThan(0);
      const report = runComplianceChecks(results, model);
      expect(report.checks).toHaveLength(6);
      // A figure that is not there never passes the check made on it.
      if (!Number.isFinite(results.min_temp) || !Number.isFinite(results.max_temp)) expect(report.checks[5].status).toBe('na');
      if (!Number.isFinite(results.frsi)) expect(report.checks[4].status).toBe('na');
    }
  });

  it('every typed text is taken or refused, never stored as a non-number', () => {
    const state = createUValueState([{ id: 'm', name: 'M', conductivity: 1, emissivity: 0.9, category: 'solid', color: '#000' }]);
    for (let round = 0; round < 500; round++) {
      const text = oddText();
      for (const value of [parseMaxIterations(text), parseConvergenceTolerance(text), parseComponentNumber(text)]) {
        expect(value === null || Number.isFinite(value)).toBe(true);
      }
      for (const value of [parseGroupComponentNumber(text), parseMinAngle(text), parseMaxArea(text)]) {
        expect(Number.isNaN(value)).toBe(false);
      }
      expect(Number.isFinite(withResistance(state, 'rsi', text).rsi)).toBe(true);
      expect(Number.isFinite(withLayerThickness(state, 0, text).layers[0].thickness)).toBe(true);
      expect(typeof translateSolverError(pick([text, undefined as unknown as string, 42 as unknown as string]), pick(['unknown', undefined, text]))).toBe('string');
    }
  });

  it('estimates any drawn outline', () => {
    for (let round = 0; round < 300; round++) {
      const regions = Array.from({ length: Math.floor(random() * 4) }, () => ({
        vertices: Array.from({ length: Math.floor(random() * 6) }, () => ({ x: (random() - 0.5) * 1e6, y: pick([0, random() * 10, -1e-9]) })),
      }));
      expect(estimateText(regions, pick([0.5, 5, 50, 0]))).toMatch(/^(~\d+|—)$/);
    }
  });

  it('every run ends with results or a status for odd worker replies', async () => {
    const replies = [
      () => ({ type: 'error', message: pick([oddText(), undefined]), errorType: pick(['unknown', 'MeshError', 42]) }),
      () => ({ type: 'assembled', values: pick([[1], undefined, 'x']), colIdx: [0], rowPtr: [0, 1], F: [1], N: pick([1, -1, Number.NaN]) }),
      () => ({ type: 'solve-result', ...oddResults() }),
    ];
    for (let round = 0; round < 200; round++) {
      const project = slabProject(convective(20, 8), convective(0, 25));
      const run = startCalcRun({ ...project, solverSettings: { ...project.solverSettings, solver: pick(['cholesky', 'cg', 'cg-webgpu'] as const) } });
      const fake = new FakeClient((request) => {
        const reply = pick(replies)();
        // A post-processing or fall-back solve gets a final reply of its own kind or an error.
        return [request.type === 'mesh-and-assemble' || reply.type !== 'assembled' ? reply : replies[0]()] as never;
      });
      const gpu = { native: random() < 0.5, solve: async () => (random() < 0.5 ? new Float64Array([1]) : Promise.reject(pick(['lost', new Error('gone')]))) };
      const warn = console.warn;
      console.warn = () => {};
      try {
        const outcome = await runCalculation(run, { client: fake, status: () => {} }, gpu);
        expect(outcome.ok ? typeof outcome.results : typeof outcome.status).toBe(outcome.ok ? 'object' : 'string');
      } finally {
        console.warn = warn;
      }
    }
  });
});
