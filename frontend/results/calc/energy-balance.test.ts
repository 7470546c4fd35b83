import { describe, expect, it } from 'vitest';
import { computeBoundaryHeatFlow, energyBalanceCheck } from './energy-balance';
import { collectSolverModel } from '../solve/solver-model';
import { convective, fixed, slabProject, solve } from '../testing/solved-slab';

describe('energy balance of a solved slab', () => {
  // Slab resistance 0.05 m²K/W over 0.1 m of width.
  it.each([
    ['two film sides', convective(20, 8), convective(0, 25), 20 / (0.125 + 0.05 + 0.04)],
    ['two fixed sides', fixed(20), fixed(0), 20 / 0.05],
    ['a fixed interior side and a film outside', fixed(20), convective(0, 25), 20 / (0.05 + 0.04)],
    ['a film inside and a fixed exterior side', convective(20, 8), fixed(-5), 25 / (0.125 + 0.05)],
  ])('passes %s, each side carrying the 1-D flow', (_name, interior, exterior, q) => {
    const { model, results } = solve(slabProject(interior, exterior));
    const [inside, outside] = model.bcs;
    expect(computeBoundaryHeatFlow([inside], results, model)).toBeCloseTo(q * 0.1, 6);
    expect(computeBoundaryHeatFlow([outside], results, model)).toBeCloseTo(-q * 0.1, 6);
    const check = energyBalanceCheck(results, model);
    expect(check.status).toBe('pass');
    expect(check.detail).toBe(`|Q_int| = ${(q * 0.1).toFixed(3)} W/m, |Q_ext| = ${(q * 0.1).toFixed(3)} W/m (0.00% difference)`);
  });

  it('passes equal air temperatures as adiabatic', () => {
    const { model, results } = solve(slabProject(convective(20, 8), convective(20, 25)));
    expect(energyBalanceCheck(results, model)).toEqual({ status: 'pass', detail: 'No heat flow (adiabatic)' });
  });

  it('fails a film coefficient edited after the calculation', () => {
    const { results } = solve(slabProject(convective(20, 8), convective(0, 25)));
    const edited = collectSolverModel(slabProject(convective(20, 8), convective(0, 50)));
    const check = energyBalanceCheck(results, edited);
    expect(check.status).toBe('fail');
    expect(check.detail).toMatch(/^\d+\.\d% imbalance — \|Q_int\| = \d+\.\d{3}, \|Q_ext\| = \d+\.\d{3} W\/m \(must be < 1%\)$/);
  });

  it.each([
    ['no exterior edges', (bcs: ReturnType<typeof collectSolverModel>['bcs']) => [bcs[0], { ...bcs[1], edges: [] }]],
    ['no exterior tag', (bcs: ReturnType<typeof collectSolverModel>['bcs']) => [bcs[0], { ...bcs[1], tag: 'adiabatic' }]],
    ['no interior tag', (bcs: ReturnType<typeof collectSolverModel>['bcs']) => [{ ...bcs[0], tag: '' }, bcs[1]]],
  ])('does not apply with %s', (_name, change) => {
    const { model, results } = solve(slabProject(fixed(20), fixed(0)));
    expect(energyBalanceCheck(results, { ...model, bcs: change(model.bcs) })).toEqual({
      status: 'na',
      detail: 'Requires both interior and exterior BCs with edges',
    });
  });

  it('skips edges of regions that are gone and edge numbers the region lacks', () => {
    const { model, results } = solve(slabProject(fixed(20), fixed(0)));
    const stray = { ...model.bcs[0], edges: [{ regionId: 'gone', edgeIndex: 0 }, { regionId: 'slab', edgeIndex: 9 }] };
    expect(computeBoundaryHeatFlow([stray], results, model)).toBe(0);
  });
});
