import { describe, expect, it } from 'vitest';
import { seededRandom } from '../model/testing/seeded-random';
import type { Point2D } from '../model/types';
import { SnapEngine } from './snap-engine';

const ring = (...points: [number, number][]) => ({ vertices: points.map(([x, y]) => ({ x, y })) });
const p = (x: number, y: number): Point2D => ({ x, y });

// A 100 mm square with its corner at the origin.
const square = ring([0, 0], [100, 0], [100, 100], [0, 100]);

function engine(options: Partial<SnapEngine> = {}): SnapEngine {
  return Object.assign(new SnapEngine(), options);
}

describe('snap priority and radius', () => {
  it.each([
    { name: 'vertex at 9.9 px', at: p(9.9, 0), zoom: 1, expected: { point: p(0, 0), type: 'vertex' } },
    // The midpoint (50, 0) is nearer than the vertex, but the vertex is within reach and comes first.
    {
      name: 'vertex over a nearer midpoint',
      regions: [ring([0, 0], [16, 0], [16, 16])],
      at: p(8, 0.5),
      zoom: 1,
      expected: { point: p(0, 0), type: 'vertex' },
    },
    { name: 'exactly 10 px from a vertex, edge instead', at: p(10, 0), zoom: 1, expected: { point: p(10, 0), type: 'edge' } },
    { name: 'the radius is in screen pixels: 6 mm is 12 px at zoom 2', at: p(6, 0), zoom: 2, expected: { point: p(6, 0), type: 'edge' } },
    { name: 'midpoint', at: p(50, 3), zoom: 1, expected: { point: p(50, 0), type: 'midpoint' } },
    { name: 'closing edge midpoint', at: p(2, 52), zoom: 1, expected: { point: p(0, 50), type: 'midpoint' } },
    { name: 'edge over the grid', at: p(30, 2), zoom: 1, expected: { point: p(30, 0), type: 'edge' } },
    { name: 'grid far from everything', at: p(32, 43), zoom: 1, expected: { point: p(30, 45), type: 'grid' } },
    { name: 'grid halves towards +∞', at: p(7.5, -7.5), zoom: 1, regions: [], expected: { point: p(10, -5), type: 'grid' } },
  ])('$name', ({ regions = [square], at, zoom, expected }) => {
    expect(engine().snap(at, regions, zoom)).toEqual(expected);
  });

  it('the first found wins a tie between two equally near vertices', () => {
    const a = ring([0, 0], [0, -50], [-50, 0]);
    const b = ring([4, 0], [4, 50], [50, 0]);
    expect(engine().snap(p(2, 0), [a, b], 1)).toEqual({ point: p(0, 0), type: 'vertex' });
  });

  it('includes every region it is given (hidden layers are not filtered)', () => {
    const hidden = { ...ring([500, 500], [600, 500], [600, 600]), layerId: 'hidden' };
    expect(engine().snap(p(503, 501), [square, hidden], 1)).toEqual({ point: p(500, 500), type: 'vertex' });
  });
});

describe('perpendicular snap', () => {
  const post = ring([10, -20], [10, 80], [10, -20]);

  it('snaps to the foot from the last point before the edge itself', () => {
    expect(engine().snap(p(10, 1), [post], 1, p(0, 0))).toEqual({ point: p(10, 0), type: 'perpendicular' });
  });

  it('is skipped without a last point, and for a foot on the last point itself', () => {
    expect(engine().snap(p(10, 1), [post], 1)).toEqual({ point: p(10, 1), type: 'edge' });
    expect(engine().snap(p(10, 1), [post], 1, p(10, 0))).toEqual({ point: p(10, 1), type: 'edge' });
  });

  it('ignores zero-length edges', () => {
    const dot = ring([10, 0], [10, 0], [10, 0]);
    expect(engine({ snapToVertices: false, snapToMidpoints: false, snapToEdges: false, snapToGrid: false }).snap(p(10, 1), [dot], 1, p(0, 0))).toBeNull();
  });
});

describe('null and switches', () => {
  it.each([
    { name: 'grid off and nothing near', options: { snapToGrid: false }, at: p(40, 40) },
    { name: 'grid size 0', options: { gridSize: 0 }, at: p(40, 40) },
    { name: 'every switch off', options: { snapToGrid: false, snapToVertices: false, snapToMidpoints: false, snapToEdges: false }, at: p(1, 0) },
  ])('gives null with $name', ({ options, at }) => {
    expect(engine(options).snap(at, [square], 1)).toBeNull();
  });

  it('answers every call of a seeded stream of odd geometry with null or a snap', () => {
    const random = seededRandom(20261215);
    const odd = [Number.NaN, Infinity, -Infinity, 0, -0, 1e308, -1e-300];
    const coordinate = () => (random() < 0.15 ? odd[Math.floor(random() * odd.length)] : (random() - 0.5) * 200);
    const point = () => p(coordinate(), coordinate());
    const types = new Set(['vertex', 'midpoint', 'perpendicular', 'edge', 'grid']);
    for (let i = 0; i < 500; i++) {
      const regions = Array.from({ length: Math.floor(random() * 4) }, () => ({
        vertices: Array.from({ length: Math.floor(random() * 6) }, point),
      }));
      const snapper = engine({ gridSize: random() < 0.2 ? coordinate() : 5, snapToGrid: random() < 0.7 });
      const zoom = random() < 0.2 ? coordinate() : random() * 10;
      const result = snapper.snap(point(), regions, zoom, random() < 0.5 ? point() : null);
      if (result !== null) expect(types.has(result.type)).toBe(true);
    }
  });
});
