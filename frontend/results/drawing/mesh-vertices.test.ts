import { describe, expect, test } from 'vitest';
import { Viewport } from '../../editor/viewport';
import { seededRandom } from '../../model/testing/seeded-random';
import type { Point2D } from '../../model/types';
import type { MeshCorners } from '../calc/isotherms';
import {
  completeTriangles,
  edgesByCount,
  meshOrigin,
  nodePositions,
  placementOf,
  qualityVertices,
  rampUvs,
  sameInputs,
  triangleIndices,
} from './mesh-vertices';
import { qualityU } from './ramp-textures';

/** Where the GPU puts vertex `i`: its 32-bit local position through the placement. */
function placed(positions: Float32Array, i: number, viewport: Viewport, origin: Point2D) {
  const p = placementOf(viewport, origin);
  return { x: Math.fround(positions[2 * i]) * p.scaleX + p.x, y: Math.fround(positions[2 * i + 1]) * p.scaleY + p.y };
}

describe('placing model-millimetre vertices with one transform', () => {
  const cases = [
    { name: 'fitted detail', nodes: [{ x: 0, y: 0 }, { x: 600, y: 0 }, { x: 600, y: 300 }], zoom: 1.3, offset: [300, 150], size: [1280, 800] },
    { name: 'odd canvas, negative coordinates', nodes: [{ x: -40, y: -7 }, { x: 12, y: 3.5 }, { x: -1, y: 80 }], zoom: 7.25, offset: [-20, 10], size: [901, 557] },
    // Far from the model origin at the largest zoom: 32-bit positions taken from 0 would be pixels off.
    { name: 'far away, deepest zoom', nodes: [{ x: 250_000, y: -180_000 }, { x: 250_001.5, y: -180_000 }, { x: 250_000.7, y: -179_998.2 }], zoom: 1000, offset: [250_000.6, -179_999], size: [800, 600] },
  ];
  test.each(cases)('$name: every vertex lands where worldToScreen puts its node', ({ nodes, zoom, offset, size }) => {
    const viewport = new Viewport();
    viewport.resize(size[0], size[1]);
    viewport.zoom = zoom;
    [viewport.offsetX, viewport.offsetY] = offset;
    const origin = meshOrigin(nodes);
    const positions = nodePositions(nodes, origin);
    nodes.forEach((node, i) => {
      const want = viewport.worldToScreen(node.x, node.y);
      const got = placed(positions, i, viewport, origin);
      expect(Math.abs(got.x - want.x), `node ${i} x`).toBeLessThan(0.01);
      expect(Math.abs(got.y - want.y), `node ${i} y`).toBeLessThan(0.01);
    });
  });

  test('a pan moves the placement by the pan and keeps its scale; a zoom scales it; y stays flipped', () => {
    const viewport = new Viewport();
    viewport.resize(800, 600);
    viewport.zoom = 2;
    const origin = { x: 10, y: 20 };
    const before = placementOf(viewport, origin);
    viewport.pan(30, -12);
    const panned = placementOf(viewport, origin);
    expect(panned.x - before.x).toBeCloseTo(30, 9);
    expect(panned.y - before.y).toBeCloseTo(-12, 9);
    expect([panned.scaleX, panned.scaleY]).toEqual([2, -2]);
    viewport.zoomAt(100, 100, 1.5);
    const zoomed = placementOf(viewport, origin);
    expect(zoomed.scaleX).toBeCloseTo(3, 12);
    expect(zoomed.scaleY).toBeCloseTo(-3, 12);
  });

  test('the origin is the centre of the finite nodes', () => {
    expect(meshOrigin([{ x: -10, y: 4 }, { x: NaN, y: 0 }, { x: 30, y: Infinity }, { x: 30, y: 8 }])).toEqual({ x: 10, y: 6 });
    expect(meshOrigin([])).toEqual({ x: 0, y: 0 });
  });
});

/** Edges by count as sorted [a, b] pairs, a < b. */
function edgeLists(byCount: Map<number, Uint32Array>): Record<number, number[][]> {
  const out: Record<number, number[][]> = {};
  for (const [count, list] of byCount) {
    const pairs: number[][] = [];
    for (let k = 0; k < list.length; k += 2) pairs.push([Math.min(list[k], list[k + 1]), Math.max(list[k], list[k + 1])]);
    out[count] = pairs.sort((p, q) => p[0] - q[0] || p[1] - q[1]);
  }
  return out;
}

test('each edge comes once, grouped by the triangles it bounds; a fan of three on one edge counts three', () => {
  const fan: MeshCorners[] = [{ n0: 0, n1: 1, n2: 2 }, { n0: 1, n1: 0, n2: 3 }, { n0: 0, n1: 1, n2: 4 }, { n0: 2, n1: 1, n2: 5 }];
  expect(edgeLists(edgesByCount(fan, 6))).toEqual({
    1: [[0, 2], [0, 3], [0, 4], [1, 3], [1, 4], [1, 5], [2, 5]],
    2: [[1, 2]],
    3: [[0, 1]],
  });
});

describe('index lists over broken meshes', () => {
  const nodes = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }];
  test.each([
    { corner: -1 },
    { corner: 4 },
    { corner: 1.5 },
    { corner: NaN },
    { corner: 1e9 },
  ])('a triangle with corner $corner is left out of the triangles, edges and quality colours', ({ corner }) => {
    const triangles: MeshCorners[] = [{ n0: 0, n1: 1, n2: 2 }, { n0: 0, n1: corner, n2: 3 }, { n0: 0, n1: 2, n2: 3 }];
    const drawn = completeTriangles(triangles, nodes.length);
    expect(Array.from(triangleIndices(drawn))).toEqual([0, 1, 2, 0, 2, 3]);
    expect(edgeLists(edgesByCount(drawn, nodes.length))).toEqual({ 1: [[0, 1], [0, 3], [1, 2], [2, 3]], 2: [[0, 2]] });
    // The third triangle keeps its own angle although the second one is gone.
    const quality = qualityVertices(nodes, triangles, [10, 20, 30], { x: 0, y: 0 });
    expect(Array.from(quality.indices)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(Array.from(quality.uvs).filter((_, k) => k % 2 === 0)).toEqual([...Array(3).fill(Math.fround(qualityU(10))), ...Array(3).fill(Math.fround(qualityU(30)))]);
    expect(Array.from(quality.positions.slice(6))).toEqual([0, 0, 1, 1, 0, 1]);
  });

  test('600 seeded broken meshes give arrays whose every index lies inside its vertex list', () => {
    const random = seededRandom(1313);
    const odd = [NaN, Infinity, -Infinity, -0, 1e300];
    const value = () => (random() < 0.2 ? odd[Math.floor(random() * odd.length)] : random() * 200 - 100);
    for (let i = 0; i < 600; i++) {
      const nodeCount = Math.floor(random() * 12);
      const nodes = Array.from({ length: nodeCount }, () => ({ x: value(), y: value() }));
      const index = () => (random() < 0.15 ? [-1, nodeCount, 1e9, NaN, 0.5][Math.floor(random() * 5)] : Math.floor(random() * Math.max(1, nodeCount)));
      const triangles = Array.from({ length: Math.floor(random() * 20) }, () => ({ n0: index(), n1: index(), n2: index() }));
      const angles = Array.from({ length: Math.floor(random() * 22) }, value);
      const temperatures = Array.from({ length: Math.floor(random() * 14) }, value);
      const origin = meshOrigin(nodes);
      const drawn = completeTriangles(triangles, nodeCount);
      const uvs = rampUvs(temperatures, nodeCount, value(), value());
      expect(nodePositions(nodes, origin).length, `case ${i}`).toBe(2 * nodeCount);
      expect(uvs.length).toBe(2 * nodeCount);
      expect(uvs.every((u) => u >= 0 && u <= 1), `case ${i} uvs`).toBe(true);
      for (const list of [triangleIndices(drawn), ...edgesByCount(drawn, nodeCount).values()]) {
        expect(list.every((n) => n < nodeCount), `case ${i}`).toBe(true);
      }
      const quality = qualityVertices(nodes, triangles, angles, origin);
      expect(quality.positions.length).toBe(2 * quality.indices.length);
      expect(quality.uvs.length).toBe(2 * quality.indices.length);
      expect(quality.indices.every((n) => n < quality.indices.length), `case ${i} quality`).toBe(true);
    }
  });
});

test.each([
  { name: 'the same arrays and numbers', a: [1, 'x', NaN], b: [1, 'x', NaN], same: true },
  { name: 'an equal but new array', a: [[1, 2]], b: [[1, 2]], same: false },
  { name: 'a changed number', a: ['results', 0, 10], b: ['results', 0, 11], same: false },
  { name: 'another kind of call', a: ['clear'], b: ['preview'], same: false },
  { name: 'nothing drawn yet', a: null, b: ['clear'], same: false },
])('inputs compare by identity: $name', ({ a, b, same }) => {
  expect(sameInputs(a, b)).toBe(same);
});
