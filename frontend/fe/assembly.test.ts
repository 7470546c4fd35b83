import { describe, expect, it } from 'vitest';
import { assembleSystem } from './assembly';
import { AssemblyError, SingularMatrixError } from './errors';
import { findNodesOnSegment } from './segment';
import { rectangle, tensorMesh, withNodeIndex } from './testing/grid-mesh';
import type { SolverBC, SolverRegion } from './types';

const unitMaterial = [{ id: 'm', conductivity: 1 }];

function bc(id: string, type: string, edges: [string, number][], temperature = 0, filmCoefficient = 0): SolverBC {
  return { id, type, temperature, filmCoefficient, tag: '', edges: edges.map(([regionId, edgeIndex]) => ({ regionId, edgeIndex })) };
}

// Right angle at node 0, legs of 1 m along the axes.
const unitTriangle: SolverRegion = {
  id: 'tri',
  materialId: 'm',
  vertices: [
    { x: 0, y: 0 },
    { x: 1000, y: 0 },
    { x: 0, y: 1000 },
  ],
};
const unitTriangleMesh = () =>
  withNodeIndex(unitTriangle.vertices.map((v) => ({ ...v })), [{ n0: 0, n1: 1, n2: 2, region_index: 0 }]);

function entry(system: ReturnType<typeof assembleSystem>, row: number, col: number): number | undefined {
  return system.cooMap.get(row)?.get(col);
}

describe('assembleSystem', () => {
  it('builds the linear-triangle conduction matrix, storing the zero entry', () => {
    // The hypotenuse carries a convective condition so the system is anchored; its film terms are separated out below.
    const h = 3;
    const film = h * Math.SQRT2;
    const system = assembleSystem([unitTriangle], [bc('b', 'convective', [['tri', 1]], 0, h)], unitMaterial, unitTriangleMesh());
    const expected: [number, number, number][] = [
      [0, 0, 1], [0, 1, -0.5], [0, 2, -0.5],
      [1, 1, 0.5 + film / 3], [2, 2, 0.5 + film / 3],
      [1, 2, 0 + film / 6], [2, 1, 0 + film / 6],
    ];
    for (const [row, col, value] of expected) expect(entry(system, row, col)).toBeCloseTo(value, 12);
    expect(Array.from(system.csr.rowPtr)).toEqual([0, 3, 6, 9]);
  });

  it('adds film terms h·L/3, h·L/6 and h·T·L/2 for a 1 m convective edge', () => {
    const anchor = bc('anchor', 'convective', [['tri', 1]], 0, 1);
    const without = assembleSystem([unitTriangle], [anchor], unitMaterial, unitTriangleMesh());
    const withEdge = assembleSystem(
      [unitTriangle],
      [anchor, bc('film', 'convective', [['tri', 0]], 20, 10)],
      unitMaterial,
      unitTriangleMesh(),
    );
    const added: [number, number, number][] = [[0, 0, 10 / 3], [1, 1, 10 / 3], [0, 1, 10 / 6], [1, 0, 10 / 6], [2, 2, 0]];
    for (const [row, col, value] of added) {
      expect(entry(withEdge, row, col)! - entry(without, row, col)!).toBeCloseTo(value, 12);
    }
    expect(withEdge.F[0] - without.F[0]).toBeCloseTo(100, 12);
    expect(withEdge.F[1] - without.F[1]).toBeCloseTo(100, 12);
    expect(withEdge.F[2] - without.F[2]).toBe(0);
  });

  describe('fixed temperatures', () => {
    // 2 × 1 cells of 100 mm; bottom edge (0) fixed, top (2) convective.
    const slab = rectangle('s', 'm', 0, 200, 0, 100);
    const mesh = () => tensorMesh([0, 100, 200], [0, 100], [slab]);

    it('pins a node that is also on a convective edge, eliminating its column symmetrically', () => {
      const system = assembleSystem(
        [slab],
        [bc('film', 'convective', [['s', 0], ['s', 2]], 5, 10), bc('fix', 'fixed_temp', [['s', 0]], 20)],
        unitMaterial,
        mesh(),
      );
      for (const node of [0, 1, 2]) {
        expect([...system.cooMap.get(node)!]).toEqual([[node, 1]]);
        expect(system.F[node]).toBe(20);
      }
      const { values, colIdx, rowPtr } = system.csr;
      const at = (r: number, c: number) => {
        for (let p = rowPtr[r]; p < rowPtr[r + 1]; p++) if (colIdx[p] === c) return values[p];
        return 0;
      };
      for (let r = 0; r < system.N; r++) for (let c = 0; c < system.N; c++) expect(at(r, c)).toBe(at(c, r));
    });

    it('lets the later of two conditions set a shared node', () => {
      const system = assembleSystem(
        [slab],
        [bc('left', 'fixed_temp', [['s', 3]], 10), bc('bottom', 'fixed_temp', [['s', 0]], 30)],
        unitMaterial,
        mesh(),
      );
      expect(system.F[0]).toBe(30); // corner (0, 0) lies on both edges
      expect(system.F[3]).toBe(10);
    });
  });

  it('gives a node that nothing touches an empty row and a zero right-hand side', () => {
    const mesh = unitTriangleMesh();
    mesh.nodes.push({ x: 5000, y: 5000 });
    const system = assembleSystem([unitTriangle], [bc('b', 'convective', [['tri', 0]], 20, 5)], unitMaterial, mesh);
    expect(system.csr.rowPtr[3]).toBe(system.csr.rowPtr[4]);
    expect(system.F[3]).toBe(0);
    expect(system.N).toBe(4);
  });

  it('skips degenerate triangles and regions whose triangles were all dropped', () => {
    const mesh = unitTriangleMesh();
    mesh.triangles.push({ n0: 0, n1: 0, n2: 1, region_index: 0 });
    const dropped: SolverRegion = { ...rectangle('gone', 'no-such-material', 0, 1, 0, 1) };
    const system = assembleSystem([unitTriangle, dropped], [bc('b', 'convective', [['tri', 0]], 20, 5)], unitMaterial, mesh);
    expect(entry(system, 0, 0)).toBeCloseTo(1 + 5 / 3, 12);
  });

  describe('errors, in the order they are checked', () => {
    const twoSquares = [rectangle('a', 'm', 0, 100, 0, 100), rectangle('b', 'm', 200, 300, 0, 100)];
    const twoSquaresMesh = () => tensorMesh([0, 100, 200, 300], [0, 100], twoSquares);
    const cases: { name: string; run: () => unknown; error: unknown; message: string | RegExp }[] = [
      {
        name: 'missing material before missing edges',
        run: () => assembleSystem([{ ...unitTriangle, materialId: 'x' }], [], unitMaterial, unitTriangleMesh()),
        error: AssemblyError,
        message: 'Region "tri" references non-existent material "x"',
      },
      {
        name: 'no condition with edges',
        run: () => assembleSystem([unitTriangle], [bc('b', 'convective', [], 20, 5)], unitMaterial, unitTriangleMesh()),
        error: AssemblyError,
        message: 'No boundary conditions have edges assigned. Assign at least one boundary condition to an edge.',
      },
      {
        name: 'edge index outside the region',
        run: () => assembleSystem([unitTriangle], [bc('b', 'convective', [['tri', 3]], 20, 5)], unitMaterial, unitTriangleMesh()),
        error: AssemblyError,
        message: 'Boundary condition "b" refers to edge 3 of region "tri", which has edges 0 to 2',
      },
      {
        name: 'edge end that is no mesh node',
        run: () => {
          const off: SolverRegion = { ...unitTriangle, vertices: [{ x: 0, y: 0 }, { x: 1000, y: 0 }, { x: 0, y: 1000.5 }] };
          return assembleSystem([off], [bc('b', 'convective', [['tri', 1]], 20, 5)], unitMaterial, unitTriangleMesh());
        },
        error: Error,
        message: 'Node not found at (0, 1000.5)',
      },
      {
        name: 'only edges of regions outside the calculation: counted, then the model floats',
        run: () => assembleSystem([unitTriangle], [bc('b', 'convective', [['elsewhere', 0]], 20, 5)], unitMaterial, unitTriangleMesh()),
        error: SingularMatrixError,
        message: 'Matrix is singular or not positive-definite',
      },
      {
        name: 'only adiabatic edges',
        run: () => assembleSystem([unitTriangle], [bc('b', 'adiabatic', [['tri', 0]])], unitMaterial, unitTriangleMesh()),
        error: SingularMatrixError,
        message: 'Matrix is singular or not positive-definite',
      },
      {
        name: 'a second part that touches no condition',
        run: () => assembleSystem(twoSquares, [bc('b', 'convective', [['a', 0]], 20, 5)], unitMaterial, twoSquaresMesh()),
        error: SingularMatrixError,
        message: 'Matrix is singular or not positive-definite',
      },
    ];
    it.each(cases)('$name', ({ run, error, message }) => {
      expect(run).toThrowError(error as typeof Error);
      expect(run).toThrowError(message);
    });

    it('names the lowest node of the floating part, and ignores unused nodes', () => {
      const mesh = twoSquaresMesh();
      try {
        assembleSystem(twoSquares, [bc('b', 'convective', [['a', 0]], 20, 5)], unitMaterial, mesh);
        expect.unreachable();
      } catch (error) {
        expect((error as SingularMatrixError).nodeIndex).toBe(2); // (200, 0)
      }
      // A node that no triangle uses is no floating part.
      const anchoredBoth = assembleSystem(
        twoSquares,
        [bc('b', 'fixed_temp', [['a', 0], ['b', 0]], 20)],
        unitMaterial,
        withNodeIndex([...mesh.nodes, { x: 999, y: 999 }], mesh.triangles),
      );
      expect(anchoredBoth.N).toBe(9);
    });
  });
});

describe('findNodesOnSegment', () => {
  const p = { x: 0, y: 0 };
  const q = { x: 100, y: 0 };
  const cases: { name: string; node: { x: number; y: number }; found: boolean }[] = [
    { name: '0.00005 mm off the line', node: { x: 50, y: 0.00005 }, found: true },
    { name: '0.0002 mm off the line', node: { x: 50, y: 0.0002 }, found: false },
    { name: '5e-7 of the length beyond q', node: { x: 100.00005, y: 0 }, found: true },
    { name: '2e-6 of the length beyond q', node: { x: 100.0002, y: 0 }, found: false },
  ];
  it.each(cases)('$name', ({ node, found }) => {
    expect(findNodesOnSegment([node], p, q)).toEqual(found ? [0] : []);
  });

  it('orders nodes from p to q, a node just beyond q sorting with t = 1 after q itself', () => {
    const nodes = [{ x: 100.00005, y: 0 }, { x: 100, y: 0 }, { x: 70, y: 0 }, { x: 0, y: 0 }, { x: 30, y: 5 }];
    expect(findNodesOnSegment(nodes, p, q)).toEqual([3, 2, 0, 1]);
    expect(findNodesOnSegment(nodes, q, p)).toEqual([0, 1, 2, 3]);
  });

  it('finds nothing on a segment of zero length', () => {
    expect(findNodesOnSegment([p], p, p)).toEqual([]);
  });
});
