import { describe, expect, it } from 'vitest';
import type { Results } from '../../model/types';
import { complianceIcon, complianceVerdict, runComplianceChecks, triangleMinAngle } from './compliance';
import { convective, fixed, slabProject, solve } from '../testing/solved-slab';

// λ = 0.05: fRsi ≈ 0.89.
const solved = solve(slabProject(convective(20, 8), convective(0, 25), 0.05));
const check = (results: Results, id: string, model = solved.model) =>
  runComplianceChecks(results, model).checks.find((c) => c.id === id)!;

/** `good` equilateral triangles and `sharp` ones with a 5.7° corner. */
function meshOf(good: number, sharp: number): Results['mesh'] {
  const nodes = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 5, y: 8.66 }, { x: 5, y: 0.5 }];
  const triangles = [
    ...Array.from({ length: good }, () => ({ n0: 0, n1: 1, n2: 2, region_index: 0 })),
    ...Array.from({ length: sharp }, () => ({ n0: 0, n1: 1, n2: 3, region_index: 0 })),
  ];
  return { nodes, triangles };
}

describe('compliance checks', () => {
  it('lists the six checks in order and passes a sound slab', () => {
    const report = runComplianceChecks(solved.results, solved.model);
    expect(report.checks.map((c) => [c.id, c.label, c.status])).toEqual([
      ['boundary-conditions', 'Boundary Conditions', 'pass'],
      ['energy-balance', 'Energy Balance', 'pass'],
      ['mesh-quality', 'Mesh Quality', 'pass'],
      ['solver-convergence', 'Solver Convergence', 'pass'],
      ['frsi-threshold', 'fRsi ≥ 0.72', 'pass'],
      ['temperature-range', 'Temperature Range', 'pass'],
    ]);
    expect(report.checks[0].detail).toBe('1 interior, 1 exterior BC(s) with edges assigned');
    expect(report.overallPass).toBe(true);
    expect(complianceVerdict(report)).toEqual({ icon: '✅', key: 'results.compliance.pass' });
  });

  it('passes two fixed-temperature sides on their reactions', () => {
    const { model, results } = solve(slabProject(fixed(20), fixed(0)));
    const report = runComplianceChecks(results, model);
    expect(report.checks[1]).toMatchObject({ status: 'pass', detail: expect.stringContaining('|Q_int| = 40.000 W/m') });
    // No film on the interior side: fRsi = 1.
    expect(report.checks[4].detail).toBe('fRsi = 1.000 — no mould risk (EN ISO 13788)');
  });

  it.each([
    ['no interior condition', [{ tag: 'exterior' }, { tag: 'exterior' }], 'No interior boundary condition with assigned edges'],
    ['interior without edges', [{ tag: 'interior', edges: [] }, { tag: 'exterior' }], 'No interior boundary condition with assigned edges'],
    ['exterior without edges', [{ tag: 'interior' }, { tag: 'exterior', edges: [] }], 'No exterior boundary condition with assigned edges'],
  ])('fails the conditions with %s', (_name, changes, detail) => {
    const model = { ...solved.model, bcs: solved.model.bcs.map((bc, i) => ({ ...bc, ...changes[i] })) };
    expect(check(solved.results, 'boundary-conditions', model)).toMatchObject({ status: 'fail', detail });
    expect(complianceVerdict(runComplianceChecks(solved.results, model)).key).toBe('results.compliance.fail');
  });

  it('counts conditions with or without edges once both sides have an edge', () => {
    const extra = { ...solved.model.bcs[0], id: 'spare', edges: [] };
    const model = { ...solved.model, bcs: [...solved.model.bcs, extra] };
    expect(check(solved.results, 'boundary-conditions', model).detail).toBe('2 interior, 1 exterior BC(s) with edges assigned');
  });

  it.each([
    [0, 0, 'pass', 'All 0 elements have min angle ≥ 15°'],
    [10, 0, 'pass', 'All 10 elements have min angle ≥ 15°'],
    [100, 1, 'pass', '1/101 elements (0.99%) with min angle < 15° (< 1% threshold)'],
    [99, 1, 'warning', '1/100 elements (1.0%) with min angle < 15°'],
    [0, 3, 'warning', '3/3 elements (100.0%) with min angle < 15°'],
  ])('mesh quality with %i good and %i sharp triangles', (good, sharp, status, detail) => {
    const results = { ...solved.results, mesh: meshOf(good, sharp) };
    expect(check(results, 'mesh-quality')).toMatchObject({ status, detail });
  });

  it.each([
    [0.72, 'pass', 'fRsi = 0.720 — no mould risk (EN ISO 13788)'],
    [0.7199, 'fail', 'fRsi = 0.720 — mould risk (EN ISO 13788)'],
    [null, 'na', 'fRsi not available (requires interior/exterior BCs)'],
  ])('fRsi %s', (frsi, status, detail) => {
    expect(check({ ...solved.results, frsi }, 'frsi-threshold')).toMatchObject({ status, detail });
  });

  it.each([
    [-50, 100, 'pass', '-50.0°C to 100.0°C (within reasonable range)'],
    [-50.04, 20, 'warning', 'Physically unreasonable: min -50.0°C < -50°C'],
    [-60, 120.25, 'warning', 'Physically unreasonable: min -60.0°C < -50°C, max 120.3°C > 100°C'],
    [null, 20, 'na', 'Temperature range not available'],
  ])('temperature range %s..%s', (min, max, status, detail) => {
    expect(check({ ...solved.results, min_temp: min as number, max_temp: max }, 'temperature-range')).toMatchObject({ status, detail });
  });

  it('asks for review when only warnings stand, and passes "na" checks', () => {
    const warned = runComplianceChecks({ ...solved.results, max_temp: 200 }, solved.model);
    expect(warned.overallPass).toBe(false);
    expect(complianceVerdict(warned)).toEqual({ icon: '⚠️', key: 'results.compliance.review' });
    expect(runComplianceChecks({ ...solved.results, frsi: null }, solved.model).overallPass).toBe(true);
    expect(warned.checks.map(complianceIcon)).toEqual(['✅', '✅', '✅', '✅', '✅', '⚠️']);
    expect(complianceIcon({ status: 'na' })).toBe('ℹ️');
  });
});

describe('triangleMinAngle', () => {
  const nodes = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }, { x: 1e-13, y: 0 }, { x: 2, y: 0 }];
  it.each([
    [[0, 1, 2], 45],
    [[0, 0, 1], 0],
    [[0, 3, 2], 0],
    [[0, 1, 4], 0],
  ])('%j → %s°', ([a, b, c], degrees) => {
    expect(triangleMinAngle(nodes, a, b, c)).toBeCloseTo(degrees, 9);
  });
});
