import { beforeAll, describe, expect, it } from 'vitest';
import { loadedMesherModule } from '../mesh/loader';
import { seededIntegers, seededRandom } from '../model/testing/seeded-random';
import { assembleSystem, toCsr } from './assembly';
import { formatResidual, solveCG } from './cg';
import { factorCholesky, solveCholesky, upperTriples } from './cholesky';
import { ConvergenceError } from './errors';
import { factorLdl, prepareLdl, type UpperTriple } from './ldl';
import { loadBuiltModule } from './testing/built-module';
import { rectangle, tensorMesh } from './testing/grid-mesh';
import type { CooMap } from './types';

beforeAll(loadBuiltModule);

/** Bytes of the module's memory, which grows and never shrinks. */
const moduleMemory = () => (loadedMesherModule() as unknown as { HEAP8: Int8Array }).HEAP8.length;

function cooFrom(entries: [number, number, number][]): CooMap {
  const map: CooMap = new Map();
  for (const [r, c, v] of entries) {
    if (!map.has(r)) map.set(r, new Map());
    map.get(r)!.set(c, v);
  }
  return map;
}

type Solver = (coo: CooMap, F: Float64Array, N: number) => Float64Array;
const solvers: [string, Solver][] = [
  ['direct', (coo, F, N) => solveCholesky(coo, F, N)],
  ['CG', (coo, F, N) => {
    const { values, colIdx, rowPtr } = toCsr(coo, N);
    return solveCG(values, colIdx, rowPtr, F, N, 0, 0, () => {});
  }],
];

/** 1-D chain with a spring to ground at each end: SPD, banded. */
function chain(n: number): CooMap {
  const entries: [number, number, number][] = [];
  for (let i = 0; i < n; i++) {
    entries.push([i, i, 4]);
    if (i > 0) entries.push([i, i - 1, -1]);
    if (i + 1 < n) entries.push([i, i + 1, -1]);
  }
  return cooFrom(entries);
}

describe.each(solvers)('%s solver', (_, solve) => {
  const cases: { name: string; coo: CooMap; F: number[]; expected: number[] }[] = [
    { name: '2·I', coo: cooFrom([[0, 0, 2], [1, 1, 2]]), F: [2, 4], expected: [1, 2] },
    {
      name: 'a node with an empty row',
      coo: cooFrom([[0, 0, 2], [0, 1, -1], [1, 0, -1], [1, 1, 2], [1, 2, -1], [2, 1, -1], [2, 2, 2]]),
      F: [1, 0, 1, 0],
      expected: [1, 1, 1, 0],
    },
    { name: 'a zero right-hand side', coo: chain(5), F: [0, 0, 0, 0, 0], expected: [0, 0, 0, 0, 0] },
  ];
  it.each(cases)('$name', ({ coo, F, expected }) => {
    const x = solve(coo, Float64Array.from(F), F.length);
    expected.forEach((value, i) => expect(x[i]).toBeCloseTo(value, 12));
  });
});

describe('solveCholesky', () => {
  // A 30 × 30 conduction grid with its nodes shuffled, as an unlucky numbering would leave them.
  function shuffledGrid() {
    const region = rectangle('g', 'm', 0, 290, 0, 290);
    const coords = Array.from({ length: 30 }, (_, i) => i * 10);
    const grid = tensorMesh(coords, coords, [region]);
    const N = grid.nodes.length;
    const perm = Array.from({ length: N }, (_, i) => i);
    const random = seededIntegers(7);
    for (let i = N - 1; i > 0; i--) {
      const j = random(i + 1);
      [perm[i], perm[j]] = [perm[j], perm[i]];
    }
    const nodes = grid.nodes.map((_, i) => grid.nodes[perm.indexOf(i)]);
    const triangles = grid.triangles.map((t) => ({ ...t, n0: perm[t.n0], n1: perm[t.n1], n2: perm[t.n2] }));
    const mesh = { nodes, triangles, getNodeIndex: (x: number, y: number) => perm[grid.getNodeIndex(x, y)] };
    const bcs = [
      { id: 'hot', type: 'convective', temperature: 20, filmCoefficient: 8, tag: 'interior', edges: [{ regionId: 'g', edgeIndex: 0 }] },
      { id: 'cold', type: 'fixed_temp', temperature: -5, filmCoefficient: 0, tag: 'exterior', edges: [{ regionId: 'g', edgeIndex: 2 }] },
    ];
    return assembleSystem([region], bcs, [{ id: 'm', conductivity: 0.7 }], mesh);
  }

  it('orders to well below the fill of the natural numbering, with the same solution under any order', () => {
    const system = shuffledGrid();
    const triples = upperTriples(system.cooMap);
    const natural = factorLdl(triples, system.N);
    const ordered = factorCholesky(system.cooMap, system.N);
    expect(ordered.fill).toBeLessThan(natural.fill / 3);
    const a = natural.solve(system.F);
    const b = ordered.solve(system.F);
    const solveReversed = prepareLdl(triples, system.N, Array.from({ length: system.N }, (_, k) => system.N - 1 - k));
    const reversed = solveReversed(system.F);
    solveReversed.release();
    for (let i = 0; i < system.N; i++) {
      expect(b[i]).toBeCloseTo(a[i], 9);
      expect(reversed[i]).toBeCloseTo(a[i], 9);
    }
    const cg = solveCG(system.csr.values, system.csr.colIdx, system.csr.rowPtr, system.F, system.N, 0, 1e-12, () => {});
    for (let i = 0; i < system.N; i++) expect(cg[i]).toBeCloseTo(b[i], 8);
    natural.release();
    ordered.release();
  });

  it('answers each right-hand side of one factorisation', () => {
    const factor = factorLdl(upperTriples(chain(3)), 3);
    const first = factor.solve([3, 2, 3]);
    const second = factor.solve([4, -2, 4]);
    [1, 1, 1].forEach((v, i) => expect(first[i]).toBeCloseTo(v, 12));
    [1, 0, 1].forEach((v, i) => expect(second[i]).toBeCloseTo(v, 12));
    factor.release();
    expect(() => factor.solve([3, 2, 3])).toThrow('Direct solver: this factorisation has been released');
  });

  it('solves a one-node system and refuses an empty one', () => {
    expect(Array.from(solveCholesky(cooFrom([[0, 0, 4]]), [2], 1))).toEqual([0.5]);
    expect(() => solveCholesky(new Map(), [], 0)).toThrow('Direct solver: the system size must be a whole number from 1, got 0');
    expect(() => solveCholesky(new Map(), [0, 0], 2)).toThrow('Direct solver: the system has no matrix entries');
  });

  it('refuses each kind of bad system with its own message', () => {
    const pair = (a: number, b: number) => cooFrom([[0, 0, 2], [0, 1, a], [1, 0, b], [1, 1, 2]]);
    const cases: [string, () => unknown, string][] = [
      ['not square', () => solveCholesky(cooFrom([[0, 0, 1], [0, 2, 1], [2, 0, 1]]), [1, 1], 2), 'entry 1 at (0, 2) lies outside the 2 × 2 matrix'],
      ['not symmetric', () => solveCholesky(pair(-1, -1.5), [1, 1], 2), 'the matrix is not symmetric: (0, 1) holds -1 but (1, 0) holds -1.5'],
      ['not a number', () => solveCholesky(pair(NaN, NaN), [1, 1], 2), 'entry 1 at (0, 1) is not finite (nan)'],
      ['infinite', () => solveCholesky(pair(-Infinity, -Infinity), [1, 1], 2), 'entry 1 at (0, 1) is not finite (-inf)'],
      ['short right-hand side', () => solveCholesky(pair(-1, -1), [1], 2), 'the right-hand side has 1 values for 2 unknowns'],
      ['right-hand side not finite', () => solveCholesky(pair(-1, -1), [1, NaN], 2), 'right-hand side value 1 is not finite (nan)'],
      ['lower triple', () => prepareLdl([[1, 0, 1]], 2), 'entry 0 at (1, 0) lies below the diagonal; give the upper triangle only'],
      ['order no permutation', () => prepareLdl([[0, 0, 1], [1, 1, 1]], 2, [1, 1]), 'the order must list each of the 2 nodes exactly once'],
      [
        'repeated entries summing past the largest double',
        () => prepareLdl([[0, 0, 1], [0, 1, 1e308], [0, 1, 1e308], [1, 1, 1]], 2)([1, 1]),
        'the entries at (0, 1) sum to a value that is not finite (inf)',
      ],
      ...[1e-300, 0].map((corner): [string, () => unknown, string] => [
        `a multiplier that overflows under a corner of ${corner}`,
        () => prepareLdl([[0, 0, corner], [0, 1, 1e300], [1, 1, 1]], 2)([1, 1]),
        "the pivot of node 1 is not finite (-inf); the system's values are too far apart in size",
      ]),
      [
        'a solution that overflows',
        () => solveCholesky(cooFrom([[0, 0, 1e-10]]), [1e308], 1),
        "the solution at node 0 is not finite (inf); the system's values are too far apart in size",
      ],
    ];
    for (const [name, run, message] of cases) expect(run, name).toThrow(`Direct solver: ${message}`);
  });

  it('answers every seeded bad system with a finite solution or its own error, and stays usable', () => {
    const random = seededRandom(22);
    const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
    const specials = [NaN, Infinity, -1, 0.5, 1e300, -0, 2 ** 32, undefined as unknown as number];
    const scales = [1e-300, 1e-30, 1e-22, 1e250, 1e300];
    const good = chain(6);
    const reference = Array.from(solveCholesky(good, [1, 2, 3, 3, 2, 1], 6));
    let refused = 0;
    for (let trial = 0; trial < 300; trial++) {
      const n = 2 + Math.floor(random() * 6);
      const entries: [number, number, number][] = [];
      for (const [r, row] of chain(n)) for (const [c, v] of row) entries.push([r, c, v]);
      const at = Math.floor(random() * entries.length);
      const damage = Math.floor(random() * 9);
      let size = n;
      let rhs: number[] = Array.from({ length: n }, () => random());
      const unscaled = damage === 5 ? Array.from(solveCholesky(cooFrom(entries), rhs, n)) : null;
      let repeated: UpperTriple | null = null;
      if (damage === 0) entries[at][pick([0, 1])] = pick(specials);
      if (damage === 1) entries[at][2] = pick(specials);
      if (damage === 2) size = pick(specials);
      if (damage === 3) rhs = rhs.slice(0, Math.floor(random() * n));
      if (damage === 4) rhs[Math.floor(random() * n)] = pick(specials);
      if (damage === 5) {
        const scale = pick(scales);
        entries.forEach((entry) => (entry[2] *= scale));
        rhs = rhs.map((value) => value * scale);
      }
      if (damage === 6) {
        const node = entries[at][0];
        entries.find(([r, c]) => r === node && c === node)![2] = pick([1e-300, 0]);
        rhs.fill(1e308);
      }
      if (damage === 7) repeated = [Math.min(entries[at][0], entries[at][1]), Math.max(entries[at][0], entries[at][1]), 1e308];
      let x: Float64Array | null = null;
      let failure: unknown = null;
      try {
        x = repeated ? solvePrepared([...upperTriples(cooFrom(entries)), repeated, repeated], rhs, size) : solveCholesky(cooFrom(entries), rhs, size);
      } catch (error) {
        failure = error;
      }
      if (x) {
        expect(x).toBeInstanceOf(Float64Array);
        expect(x.every(Number.isFinite), `trial ${trial} answered ${x.join(', ')}`).toBe(true);
        expect(damage, `trial ${trial} answered`).not.toBe(7);
        unscaled?.forEach((value, i) => expect(Math.abs(x[i] - value), `trial ${trial}`).toBeLessThan(1e-9 * Math.abs(value)));
      } else {
        expect(failure).toBeInstanceOf(Error);
        const { message } = failure as Error;
        expect(message, `trial ${trial}`).toMatch(/^Direct solver: /);
        expect(damage, `trial ${trial} refused: ${message}`).not.toBe(5);
        refused++;
      }
      expect(Array.from(solveCholesky(good, [1, 2, 3, 3, 2, 1], 6))).toEqual(reference);
    }
    expect(refused).toBeGreaterThan(150);
  });

  it.each([1e-30, 1e-22, 1e-18, 1e100, 1e250])('solves the conduction system scaled by %s as it does unscaled', (scale) => {
    const system = shuffledGrid();
    const expected = solveCholesky(system.cooMap, system.F, system.N);
    const scaled: CooMap = new Map([...system.cooMap].map(([r, row]) => [r, new Map([...row].map(([c, v]) => [c, v * scale]))]));
    const x = solveCholesky(scaled, system.F.map((f) => f * scale), system.N);
    let worst = 0;
    let largest = 0;
    expected.forEach((value, i) => {
      worst = Math.max(worst, Math.abs(x[i] - value));
      largest = Math.max(largest, Math.abs(value));
    });
    expect(worst).toBeLessThan(1e-9 * largest);
  });

  it('frees what each factorisation holds: 20 solves of 100 000 nodes leave the module memory as the first left it', () => {
    const side = 317;
    const grid = gridLaplacian(side);
    const F = new Float64Array(side * side).fill(1);
    const first = solveCholesky(grid, F, side * side);
    const after = moduleMemory();
    for (let call = 1; call < 20; call++) expect(solveCholesky(grid, F, side * side)[0]).toBe(first[0]);
    expect(moduleMemory()).toBe(after);
  }, 120_000);

  it('frees a prepared solve on release: 2 000 of 3 000 nodes, with no pause for the collector, leave the module memory flat', () => {
    const N = 3000;
    const triples = upperTriples(chain(N));
    const F = new Float64Array(N).fill(2);
    const first = solvePrepared(triples, F, N)[0];
    const after = moduleMemory();
    let same = 0;
    for (let call = 1; call < 2000; call++) if (solvePrepared(triples, F, N)[0] === first) same++;
    expect(same).toBe(1999);
    expect(moduleMemory()).toBe(after);
    const released = prepareLdl(triples, N);
    released.release();
    expect(() => released(F)).toThrow('Direct solver: this factorisation has been released');
  });
});

/** One solve with a prepared factor, released after it. */
function solvePrepared(triples: readonly UpperTriple[], F: ArrayLike<number>, N: number): Float64Array {
  const solve = prepareLdl(triples, N);
  try {
    return solve(F);
  } finally {
    solve.release();
  }
}

/** The 5-point Laplacian of a side × side grid plus a small shift, both halves. */
function gridLaplacian(side: number): CooMap {
  const entries: [number, number, number][] = [];
  for (let y = 0; y < side; y++) {
    for (let x = 0; x < side; x++) {
      const i = y * side + x;
      entries.push([i, i, 4.01]);
      for (const j of [x > 0 ? i - 1 : -1, x + 1 < side ? i + 1 : -1, y > 0 ? i - side : -1, y + 1 < side ? i + side : -1]) {
        if (j >= 0) entries.push([i, j, -1]);
      }
    }
  }
  return cooFrom(entries);
}

describe('solveCG', () => {
  const csr = (coo: CooMap, n: number) => toCsr(coo, n);

  it('converges on 2·I in its first iteration and reports that once', () => {
    const { values, colIdx, rowPtr } = csr(cooFrom([[0, 0, 2], [1, 1, 2]]), 2);
    const reports: number[][] = [];
    const x = solveCG(values, colIdx, rowPtr, [2, 4], 2, 0, 0, (...args) => reports.push(args));
    expect(Array.from(x)).toEqual([1, 2]);
    expect(reports).toEqual([[1, 1004, 0]]);
  });

  it('tests the absolute tolerance only after an update', () => {
    const { values, colIdx, rowPtr } = csr(cooFrom([[0, 0, 2], [1, 1, 2]]), 2);
    const reports: number[] = [];
    solveCG(values, colIdx, rowPtr, [1e-11, 0], 2, 0, 1e-10, (i) => reports.push(i));
    expect(reports).toEqual([1]);
  });

  it('reports after iterations 1, 51, 101, … and at convergence', () => {
    const n = 400;
    const { values, colIdx, rowPtr } = csr(chainLaplacian(n), n);
    const b = Float64Array.from({ length: n }, (_, i) => Math.sin(i));
    const reports: number[] = [];
    solveCG(values, colIdx, rowPtr, b, n, 0, 1e-9, (i) => reports.push(i));
    const last = reports[reports.length - 1];
    const periodic = reports.slice(0, -1);
    expect(periodic).toEqual(periodic.map((_, k) => 1 + 50 * k));
    expect(last).toBeGreaterThan(periodic[periodic.length - 1]);
    expect(periodic.length).toBeGreaterThan(2);
  });

  it('fails after 2n + 1000 iterations when the limit is 0', () => {
    const n = 100;
    // Eigenvalues spread over eight decades: rounding holds CG far from the tolerance.
    const diagonal: [number, number, number][] = Array.from({ length: n }, (_, i) => [i, i, 1e-8 ** (i / (n - 1))]);
    const { values, colIdx, rowPtr } = csr(cooFrom(diagonal), n);
    let failure: unknown;
    try {
      solveCG(values, colIdx, rowPtr, new Float64Array(n).fill(1), n, 0, 1e-10, () => {});
    } catch (error) {
      failure = error;
    }
    expect(failure).toBeInstanceOf(ConvergenceError);
    const { message, iterations, residual } = failure as ConvergenceError;
    expect(message).toBe(`CG solver did not converge after 1200 iterations (residual: ${formatResidual(residual)})`);
    expect(message).toMatch(/\(residual: \d\.\d\de[+-]\d+\)$/);
    expect(iterations).toBe(1200);
  });

  it('fails with a breakdown when p·Ap vanishes', () => {
    const { values, colIdx, rowPtr } = csr(cooFrom([[0, 0, 1], [1, 1, -1]]), 2);
    try {
      solveCG(values, colIdx, rowPtr, [1, 1], 2, 0, 0, () => {});
      expect.unreachable();
    } catch (error) {
      expect(error).toBeInstanceOf(ConvergenceError);
      expect((error as Error).message).toBe('CG solver breakdown at iteration 1: pAp near zero');
      expect((error as ConvergenceError).iterations).toBe(1);
      expect((error as ConvergenceError).residual).toBeCloseTo(Math.SQRT2, 12);
    }
  });

  it.each([
    [3.2698e-9, '3.27e-9'],
    [100, '1.00e+2'],
    [0.000123456, '1.23e-4'],
  ])('writes the residual %d as %s', (value, text) => {
    expect(formatResidual(value)).toBe(text);
  });
});

function chainLaplacian(n: number): CooMap {
  const entries: [number, number, number][] = [];
  for (let i = 0; i < n; i++) {
    entries.push([i, i, i === 0 ? 3 : 2]);
    if (i > 0) entries.push([i, i - 1, -1]);
    if (i + 1 < n) entries.push([i, i + 1, -1]);
  }
  return cooFrom(entries);
}
