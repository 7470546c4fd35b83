import { beforeAll, describe, expect, it } from 'vitest';
import { assembleSystem } from './assembly';
import { solveCholesky } from './cholesky';
import { boundaryHeatFlow } from './heat-flow';
import { computePostProcess, surfaceSides } from './postprocess';
import { graded, rectangle, tensorMesh, withNodeIndex } from './testing/grid-mesh';
import type { SolverBC } from './types';
import { loadBuiltModule } from './testing/built-module';

beforeAll(loadBuiltModule);

function bc(id: string, type: string, temperature: number, filmCoefficient: number, tag: string, edgeIndex: number[] = [0]): SolverBC {
  return { id, type, temperature, filmCoefficient, tag, edges: edgeIndex.map((e) => ({ regionId: 's', edgeIndex: e })) };
}

// A slab 1000 mm wide and 200 mm thick, k = 1: bottom edge 0, top edge 2.
const slab = rectangle('s', 'm', 0, 1000, 0, 200);
const materials = [{ id: 'm', conductivity: 1 }];
const slabMesh = () => tensorMesh(graded([0, 1000], 100), graded([0, 200], 25), [slab]);

function solveSlab(bcs: SolverBC[]) {
  const mesh = slabMesh();
  const system = assembleSystem([slab], bcs, materials, mesh);
  const temperatures = solveCholesky(system.cooMap, system.F, system.N);
  return { mesh, temperatures, result: computePostProcess([slab], bcs, materials, mesh, temperatures) };
}

describe('computePostProcess on a slab', () => {
  it('gives Q, U, the range and fRsi of a tagged convective slab', () => {
    const { result } = solveSlab([bc('in', 'convective', 20, 8, 'interior', [0]), bc('out', 'convective', 0, 25, 'exterior', [2])]);
    const U = 1 / (1 / 8 + 0.2 + 1 / 25);
    // Linear elements hold the linear profile exactly.
    expect(result.total_heat_flow).toBeCloseTo(20 * U, 9);
    expect(result.u_factor).toBeCloseTo(Math.abs(result.total_heat_flow) / 20, 12);
    const surface = 20 - (20 * U) / 8;
    expect(result.max_temp).toBeCloseTo(surface, 9);
    expect(result.min_temp).toBeCloseTo((20 * U) / 25, 9);
    expect(result.min_interior_surface_temp).toBeCloseTo(surface, 9);
    expect(result.frsi).toBeCloseTo(surface / 20, 9);
    expect(result.frsi_point?.y).toBe(0);
    for (const flux of result.heat_fluxes) {
      expect(flux.qx).toBeCloseTo(0, 9);
      expect(flux.qy).toBeCloseTo(20 * U, 9); // heat flows towards +y
    }
  });

  it('takes the heat of a fixed-temperature edge from the reactions at its nodes', () => {
    const bcs = [bc('in', 'fixed_temp', 20, 0, 'interior', [0]), bc('out', 'convective', 0, 25, 'exterior', [2])];
    const { mesh, temperatures, result } = solveSlab(bcs);
    const q = 20 / (0.2 + 1 / 25);
    expect(result.total_heat_flow).toBeCloseTo(q, 9);
    expect(result.u_factor).toBeCloseTo(q / 20, 9);
    const outflow = boundaryHeatFlow({ regions: [slab], bcs, materials, mesh, temperatures }, [bcs[1]]);
    expect(result.total_heat_flow + outflow.heatFlow).toBeCloseTo(0, 9);
  });

  it('keeps the range to nodes that some triangle uses', () => {
    const base = slabMesh();
    const mesh = withNodeIndex([...base.nodes, { x: 5000, y: 0 }], base.triangles);
    const bcs = [bc('in', 'convective', 20, 8, 'interior', [0]), bc('out', 'convective', 10, 25, 'exterior', [2])];
    const system = assembleSystem([slab], bcs, materials, mesh);
    const temperatures = solveCholesky(system.cooMap, system.F, system.N);
    expect(temperatures[mesh.nodes.length - 1]).toBe(0);
    const result = computePostProcess([slab], bcs, materials, mesh, temperatures);
    expect(result.min_temp).toBeGreaterThan(10);
    expect(result.temperatures).toHaveLength(mesh.nodes.length);
  });
});

describe('interior and exterior sides', () => {
  const untagged = (id: string, temperature: number, type = 'convective', edges = [0]) => bc(id, type, temperature, 5, '', edges);
  const cases: { name: string; bcs: SolverBC[]; interior: string[]; exterior: string[] }[] = [
    { name: 'tags decide', bcs: [bc('a', 'convective', 0, 5, 'exterior'), bc('b', 'convective', 20, 5, 'interior')], interior: ['b'], exterior: ['a'] },
    { name: 'two untagged: hottest inside', bcs: [untagged('cold', -10), untagged('warm', 20)], interior: ['warm'], exterior: ['cold'] },
    { name: 'three untagged: the middle is neither', bcs: [untagged('mid', 5), untagged('warm', 20), untagged('cold', -10)], interior: ['warm'], exterior: ['cold'] },
    { name: 'one untagged: neither side', bcs: [untagged('only', 20)], interior: [], exterior: [] },
    { name: 'untagged without edges or not convective are not candidates', bcs: [untagged('a', 30, 'convective', []), untagged('b', 40, 'fixed_temp'), untagged('c', 20), untagged('d', 0)], interior: ['c'], exterior: ['d'] },
    { name: 'a tagged side keeps its tag; the missing side falls back', bcs: [bc('in', 'convective', 15, 5, 'interior'), untagged('x', 30), untagged('y', -5)], interior: ['in'], exterior: ['y'] },
    { name: 'equal temperatures keep list order', bcs: [untagged('first', 10), untagged('second', 10)], interior: ['first'], exterior: ['second'] },
    { name: 'a tagged adiabatic condition is no side', bcs: [bc('wall', 'adiabatic', 40, 8, 'interior'), bc('in', 'fixed_temp', 20, 0, 'interior'), bc('out', 'convective', 0, 5, 'exterior')], interior: ['in'], exterior: ['out'] },
  ];
  it.each(cases)('$name', ({ bcs, interior, exterior }) => {
    const sides = surfaceSides(bcs);
    expect(sides.interior.map((b) => b.id)).toEqual(interior);
    expect(sides.exterior.map((b) => b.id)).toEqual(exterior);
  });
});

describe('fall-backs of U and fRsi', () => {
  // A prescribed linear field, so the figures follow from the formulas alone.
  const mesh = slabMesh();
  const temperatures = mesh.nodes.map((n) => 10 + n.y / 100);
  const run = (bcs: SolverBC[]) => computePostProcess([slab], bcs, materials, mesh, temperatures);
  const filmFlow = (Tc: number, h: number) => h * (Tc - 10) * 1; // along y = 0, T = 10

  const cases: { name: string; bcs: SolverBC[]; deltaT: number; film: [number, number] | null; frsi: boolean }[] = [
    { name: 'a single untagged convective condition', bcs: [bc('a', 'convective', 20, 8, '')], deltaT: 1, film: null, frsi: false },
    { name: 'equal sides: ΔT = 1 and no fRsi', bcs: [bc('i', 'convective', 20, 8, 'interior'), bc('e', 'convective', 20, 8, 'exterior', [2])], deltaT: 1, film: [20, 8], frsi: false },
    { name: '0.01 apart: ΔT stays 0.01, no fRsi', bcs: [bc('i', 'convective', 0.01, 8, 'interior'), bc('e', 'convective', 0, 8, 'exterior', [2])], deltaT: 0.01, film: [0.01, 8], frsi: false },
    { name: 'interior side without exterior: ΔT = 1', bcs: [bc('i', 'convective', 20, 8, 'interior')], deltaT: 1, film: [20, 8], frsi: false },
  ];
  it.each(cases)('$name', ({ bcs, deltaT, film, frsi }) => {
    const result = run(bcs);
    const Q = film ? filmFlow(...film) : 0;
    expect(result.total_heat_flow).toBeCloseTo(Q, 9);
    expect(result.u_factor).toBeCloseTo(Math.abs(Q) / deltaT, 9);
    expect(result.frsi !== null).toBe(frsi);
    expect(result.frsi_point !== null).toBe(frsi);
    expect(result.min_interior_surface_temp !== null).toBe(frsi);
  });

  it('takes fRsi at the first coldest node: earlier condition, earlier edge, nearer its first vertex', () => {
    const symmetric = mesh.nodes.map((n) => 10 + Math.abs(n.y - 100) / 100); // 11 °C on top and bottom
    const bcs = [
      bc('top', 'convective', 20, 8, 'interior', [2]), // edge 2 runs from (1000, 200) to (0, 200)
      bc('bottom', 'convective', 20, 8, 'interior', [0]),
      bc('out', 'convective', 0, 8, 'exterior', [1]),
    ];
    const result = computePostProcess([slab], bcs, materials, mesh, symmetric);
    expect(result.frsi_point).toEqual({ x: 1000, y: 200 });
    expect(result.min_interior_surface_temp).toBe(11);
    expect(result.frsi).toBeCloseTo(0.55, 12);
  });

  it('reports zero flux for a triangle that names one node twice', () => {
    const degenerate = { nodes: mesh.nodes, triangles: [...mesh.triangles, { n0: 0, n1: 0, n2: 1, region_index: 0 }] };
    const result = computePostProcess([slab], [], materials, degenerate, temperatures);
    expect(result.heat_fluxes[result.heat_fluxes.length - 1]).toEqual({ qx: 0, qy: 0 });
    expect(result.heat_fluxes[0].qy).toBeCloseTo(-10, 9); // −k · 0.01 K/mm = −10 W/m²
  });

  it('uses conductivity 1 for a material that the list lacks', () => {
    const result = computePostProcess([{ ...slab, materialId: 'missing' }], [], materials, mesh, temperatures);
    expect(result.heat_fluxes[0].qy).toBeCloseTo(-10, 9);
  });
});

describe('heat balance of a 100 mm square', () => {
  // k = 1, edges 0 (bottom), 1 (right), 2 (top), 3 (left).
  const square = rectangle('s', 'm', 0, 100, 0, 100);
  const mesh = tensorMesh(graded([0, 100], 10), graded([0, 100], 10), [square]);
  const solve = (bcs: SolverBC[]) => {
    const system = assembleSystem([square], bcs, materials, mesh);
    const temperatures = solveCholesky(system.cooMap, system.F, system.N);
    const input = { regions: [square], bcs, materials, mesh, temperatures };
    return { temperatures, input, result: computePostProcess([square], bcs, materials, mesh, temperatures) };
  };
  const balanced = (inflow: number, outflow: number) => {
    expect(Math.abs(inflow)).toBeGreaterThan(1);
    expect(Math.abs(inflow + outflow)).toBeLessThan(1e-9 * Math.abs(inflow));
  };

  it('an adiabatic edge with a film coefficient, tagged interior, carries no heat', () => {
    const films = [bc('in', 'convective', 20, 8, 'interior', [3]), bc('out', 'convective', 0, 25, 'exterior', [1])];
    const plain = solve([...films, bc('wall', 'adiabatic', 20, 8, 'interior', [0, 2])]);
    const without = solve(films);
    expect(Array.from(plain.temperatures)).toEqual(Array.from(without.temperatures));
    expect(plain.result.total_heat_flow).toBeCloseTo(without.result.total_heat_flow, 12);
    expect(plain.result.u_factor).toBeCloseTo(without.result.u_factor, 12);
    const sides = surfaceSides(plain.input.bcs);
    balanced(boundaryHeatFlow(plain.input, sides.interior).heatFlow, boundaryHeatFlow(plain.input, sides.exterior).heatFlow);
    expect(boundaryHeatFlow(plain.input, [plain.input.bcs[2]]).heatFlow).toBe(0);
  });

  it('a corner node of two fixed edges counts once, toward the condition that holds it', () => {
    // The corner (100, 0) lies on both edges; the exterior condition, later in the list, holds it at 0 °C.
    const bcs = [bc('in', 'fixed_temp', 20, 0, 'interior', [0]), bc('out', 'fixed_temp', 0, 0, 'exterior', [1])];
    const { input, result, temperatures } = solve(bcs);
    expect(temperatures[mesh.getNodeIndex(100, 0)]).toBe(0);
    balanced(result.total_heat_flow, boundaryHeatFlow(input, [bcs[1]]).heatFlow);
  });
});
