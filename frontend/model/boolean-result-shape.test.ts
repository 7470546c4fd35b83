import { describe, expect, test } from 'vitest';
import { booleanResultShape } from './geometry';
import type { BooleanOperation, OutlineShape } from './geometry';
import { rect } from './testing/fixtures';
import type { Point2D } from './types';

describe('booleanResultShape', () => {
  const cases: { name: string; op: BooleanOperation; a: Point2D[]; b: Point2D[]; shape: OutlineShape }[] = [
    { name: 'union of squares sharing an edge', op: 'union', a: rect(0, 0), b: rect(10, 0), shape: 'one' },
    { name: 'union of squares touching at a corner', op: 'union', a: rect(0, 0), b: rect(10, 10), shape: 'several' },
    { name: 'union of disjoint squares', op: 'union', a: rect(0, 0), b: rect(30, 0), shape: 'several' },
    { name: 'union with a square inside', op: 'union', a: rect(0, 0, 30, 30), b: rect(10, 10), shape: 'one' },
    { name: 'difference biting a corner', op: 'difference', a: rect(0, 0, 20, 20), b: rect(0, 0), shape: 'one' },
    { name: 'difference cutting in two', op: 'difference', a: rect(0, 0, 30, 10), b: rect(10, -5, 10, 20), shape: 'several' },
    { name: 'difference of a square inside', op: 'difference', a: rect(0, 0, 30, 30), b: rect(10, 10), shape: 'holed' },
    { name: 'difference covering all', op: 'difference', a: rect(10, 10), b: rect(0, 0, 30, 30), shape: 'empty' },
    { name: 'intersection of apart squares', op: 'intersection', a: rect(0, 0), b: rect(20, 0), shape: 'empty' },
    { name: 'intersection of overlapping squares', op: 'intersection', a: rect(0, 0), b: rect(5, 5), shape: 'one' },
  ];
  test.each(cases)('$name → $shape', ({ op, a, b, shape }) => {
    expect(booleanResultShape(op, a, b)).toBe(shape);
  });

  test('a U shape over a bar intersects in two pieces', () => {
    const u = [
      { x: 0, y: 0 }, { x: 30, y: 0 }, { x: 30, y: 20 }, { x: 20, y: 20 },
      { x: 20, y: 5 }, { x: 10, y: 5 }, { x: 10, y: 20 }, { x: 0, y: 20 },
    ];
    expect(booleanResultShape('intersection', u, rect(5, 10, 25, 4))).toBe('several');
  });
});
