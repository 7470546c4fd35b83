import { describe, expect, it } from 'vitest';
import { computeMeshQuality, computeTriangleMinAngles } from './quality';
import { refinementLevelToEdge } from './refinement-level';
import type { OutputPoint, OutputTriangle } from '../model/types';

const tri = (n0: number, n1: number, n2: number): OutputTriangle => ({ n0, n1, n2, region_index: 0 });
const rad = (deg: number) => (deg * Math.PI) / 180;

describe('computeMeshQuality', () => {
  const equilateral: OutputPoint[] = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0.5, y: Math.sqrt(3) / 2 }];
  const rightIsosceles: OutputPoint[] = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }];
  // Angles 15°, 82.5°, 82.5°: bad whatever limit the mesh was refined to.
  const sharp: OutputPoint[] = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: Math.cos(rad(15)), y: Math.sin(rad(15)) }];

  it.each([
    ['equilateral', equilateral, { minAngle: 60, maxAngle: 60, maxAspectRatio: 1, badTriangles: 0 }],
    ['right isosceles', rightIsosceles, { minAngle: 45, maxAngle: 90, maxAspectRatio: (1 + Math.SQRT2) / 2, badTriangles: 0 }],
    ['15-degree', sharp, { minAngle: 15, maxAngle: 82.5, badTriangles: 1 }],
  ])('%s triangle', (_name, nodes, expected) => {
    const quality = computeMeshQuality(nodes, [tri(0, 1, 2)]);
    for (const [field, value] of Object.entries(expected)) {
      expect(quality[field as keyof typeof quality], field).toBeCloseTo(value, 9);
    }
    expect(quality.avgAngle).toBeCloseTo(60, 9);
    expect(quality.totalTriangles).toBe(1);
  });

  it('gives zeros without triangles', () => {
    expect(computeMeshQuality(equilateral, [])).toEqual({
      minAngle: 0, maxAngle: 0, avgAngle: 0, maxAspectRatio: 0, badTriangles: 0, totalTriangles: 0,
    });
  });

  it('counts a triangle that names a node twice as flat and skips its aspect ratio', () => {
    const nodes = [...equilateral];
    const quality = computeMeshQuality(nodes, [tri(0, 1, 2), tri(0, 1, 1)]);
    expect(quality).toMatchObject({ minAngle: 0, maxAngle: 180, badTriangles: 1, totalTriangles: 2 });
    expect(quality.maxAspectRatio).toBeCloseTo(1, 9);
    expect(quality.avgAngle).toBeCloseTo(60, 9);
    expect(computeTriangleMinAngles(nodes, [tri(0, 1, 1), tri(2, 0, 1)])).toEqual([0, expect.closeTo(60, 9)]);
  });

  it('lists the smallest angle of each triangle in triangle order', () => {
    const nodes = [...rightIsosceles, { x: Math.cos(rad(15)), y: Math.sin(rad(15)) }];
    const angles = computeTriangleMinAngles(nodes, [tri(0, 1, 3), tri(0, 1, 2)]);
    expect(angles[0]).toBeCloseTo(15, 9);
    expect(angles[1]).toBeCloseTo(45, 9);
  });
});

describe('refinementLevelToEdge', () => {
  it.each([
    [1, 20], [2, 10], [3, 5], [4, 2.5], [5, 1], [0, 5], [6, 5], [2.5, 5], [undefined, 5],
    ['constructor', 5], ['__proto__', 5], ['toString', 5],
  ])('level %s -> %s mm', (level, edge) => {
    expect(refinementLevelToEdge(level as number | undefined)).toBe(edge);
  });
});
