import { describe, expect, test } from 'vitest';
import {
  boundingBox,
  detectOverlaps,
  hasOutline,
  intersectPolygons,
  pointInPolygon,
  polygonArea,
  polygonsOverlap,
  splitPolygons,
  subtractPolygon,
  unionPolygons,
  vertexCentroid,
} from './geometry';
import { corners, rect, region } from './testing/fixtures';

const square = rect(0, 0);
const NOT_A_NUMBER = null as unknown as number;

describe('queries', () => {
  test.each([
    { name: 'counter-clockwise square', vertices: square, area: 100 },
    { name: 'clockwise square', vertices: [...square].reverse(), area: 100 },
    { name: 'two points', vertices: square.slice(0, 2), area: 0 },
    { name: 'empty', vertices: [], area: 0 },
  ])('polygonArea of $name', ({ vertices, area }) => {
    expect(polygonArea(vertices)).toBe(area);
  });

  test('vertexCentroid is the mean of the corners, not the centre of area', () => {
    expect(vertexCentroid([...square.slice(0, 2), { x: 10, y: 5 }, ...square.slice(2)])).toEqual({ x: 6, y: 5 });
  });

  test.each([
    { point: { x: 5, y: 5 }, inside: true },
    { point: { x: 0, y: 5 }, inside: true },
    { point: { x: 5, y: 0 }, inside: true },
    { point: { x: 10, y: 5 }, inside: false },
    { point: { x: 5, y: 10 }, inside: false },
    { point: { x: 15, y: 5 }, inside: false },
  ])('pointInPolygon $point → $inside', ({ point, inside }) => {
    expect(pointInPolygon(point, square)).toBe(inside);
  });

  test.each([
    { name: 'points', points: [{ x: 3, y: -1 }, { x: -2, y: 4 }], box: { minX: -2, maxX: 3, minY: -1, maxY: 4 } },
    {
      name: 'points with one coordinate not a number left out',
      points: [{ x: 0, y: 0 }, { x: 50, y: NOT_A_NUMBER }, { x: NaN, y: -50 }, { x: 10, y: 10 }],
      box: { minX: 0, maxX: 10, minY: 0, maxY: 10 },
    },
    { name: 'no point', points: [], box: null },
    { name: 'no point that is a number', points: [{ x: NOT_A_NUMBER, y: NOT_A_NUMBER }, { x: Infinity, y: 0 }], box: null },
  ])('boundingBox of $name', ({ points, box }) => {
    expect(boundingBox(points)).toEqual(box);
  });

  test.each([
    { name: 'three points', points: rect(0, 0).slice(0, 3), outline: true },
    { name: 'three points that are numbers among nulls', points: [{ x: NOT_A_NUMBER, y: 0 }, ...rect(0, 0).slice(0, 3), { x: 0, y: NOT_A_NUMBER }], outline: true },
    { name: 'two points that are numbers among nulls', points: [...rect(0, 0).slice(0, 2), { x: NOT_A_NUMBER, y: NOT_A_NUMBER }, { x: Infinity, y: 0 }], outline: false },
    { name: 'one point', points: [{ x: 0, y: 0 }], outline: false },
    { name: 'no point', points: [], outline: false },
  ])('hasOutline of $name', ({ points, outline }) => {
    expect(hasOutline(points)).toBe(outline);
  });

  test('an empty outline contains nothing', () => {
    expect(pointInPolygon({ x: 0, y: 0 }, [])).toBe(false);
  });

  test.each([
    { name: 'squares sharing an edge', b: rect(10, 0), overlap: true },
    { name: 'crossing without any vertex inside', a: rect(0, 4, 30, 2), b: rect(10, 0, 2, 30), overlap: true },
    { name: 'apart', b: rect(20, 0), overlap: false },
    { name: 'a corner on the other\'s bottom-left corner', b: rect(10, 10), overlap: true },
    { name: 'a corner on the other\'s top-left corner', b: rect(10, -10), overlap: false },
  ])('polygonsOverlap: $name', ({ a = square, b, overlap }) => {
    expect(polygonsOverlap(a, b)).toBe(overlap);
  });
});

describe('boolean operations', () => {
  test('union of squares sharing an edge is one four-vertex rectangle', () => {
    const union = unionPolygons(square, rect(10, 0));
    expect(union).toHaveLength(4);
    expect(corners(union)).toEqual(corners(rect(0, 0, 20, 10)));
  });

  test('union of disjoint squares keeps the left-most one', () => {
    expect(corners(unionPolygons(rect(20, 0), square))).toEqual(corners(square));
  });

  test('a difference cutting a region in two keeps the piece with the left-most point', () => {
    expect(corners(subtractPolygon(rect(0, 0, 30, 10), rect(10, -5, 10, 20)))).toEqual(corners(square));
  });

  test('a difference that leaves a hole keeps the outer ring', () => {
    expect(corners(subtractPolygon(rect(0, 0, 30, 30), rect(10, 10)))).toEqual(corners(rect(0, 0, 30, 30)));
  });

  test('a difference that removes everything gives a copy of the first outline', () => {
    const result = subtractPolygon(square, rect(-5, -5, 20, 20));
    expect(result).toEqual(square);
    expect(result).not.toBe(square);
  });

  test('input rings already closed by their first point are not closed twice', () => {
    expect(corners(intersectPolygons([...square, { x: 0, y: 0 }], rect(5, 5)))).toEqual(corners(rect(5, 5, 5, 5)));
  });

  test('intersection of apart squares is empty', () => {
    expect(intersectPolygons(square, rect(20, 0))).toEqual([]);
  });

  test('split of squares that only touch leaves both unchanged', () => {
    expect(splitPolygons(square, rect(10, 10))).toEqual({ aOnly: square, bOnly: rect(10, 10), intersection: [] });
  });

  test('split of overlapping squares gives both remainders and the common part', () => {
    const { aOnly, bOnly, intersection } = splitPolygons(square, rect(5, 0));
    expect(corners(aOnly)).toEqual(corners(rect(0, 0, 5, 10)));
    expect(corners(bOnly)).toEqual(corners(rect(10, 0, 5, 10)));
    expect(corners(intersection)).toEqual(corners(rect(5, 0, 5, 10)));
  });

  test('inputs are left unchanged', () => {
    const a = rect(0, 0);
    const b = rect(5, 5);
    splitPolygons(a, b);
    unionPolygons(a, b);
    expect([a, b]).toEqual([rect(0, 0), rect(5, 5)]);
  });

  test('a vertex that is not a number is passed on as the library error', () => {
    expect(() => unionPolygons([{ x: Number.NaN, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }], square)).toThrow();
  });
});

describe('detectOverlaps', () => {
  test.each([
    { name: 'sharing an edge', b: rect(10, 0), reported: false },
    { name: 'strip of 0.05 mm²', b: rect(9.995, 0), reported: false },
    { name: 'strip of 0.2 mm²', b: rect(9.98, 0), reported: true },
  ])('two squares $name', ({ b, reported }) => {
    expect(detectOverlaps([region('a', square), region('b', b)]).length > 0).toBe(reported);
  });

  test('three mutually overlapping squares give three pairs in examination order', () => {
    const overlaps = detectOverlaps([region('r1', square), region('r2', rect(2, 2)), region('r3', rect(4, 4))]);
    expect(overlaps.map((o) => [o.regionA, o.regionB])).toEqual([['r1', 'r2'], ['r1', 'r3'], ['r2', 'r3']]);
    expect(overlaps[0].overlapArea).toBeCloseTo(64);
    expect(corners(overlaps[1].overlapPolygon)).toEqual(corners(rect(4, 4, 6, 6)));
  });

  test('a region with fewer than three vertices takes no part', () => {
    expect(detectOverlaps([region('line', square.slice(0, 2)), region('a', square), region('b', rect(5, 5))])).toHaveLength(1);
  });

  // A project file's non-finite coordinate (1e400 too) reads as null; the library throws on all of these.
  test.each([
    ['null', null as unknown as number],
    ['NaN', Number.NaN],
    ['Infinity', Infinity],
    ['-Infinity', -Infinity],
  ])('a region with %s for a coordinate takes no part, and the overlapping pair beside it is still found', (_name, value) => {
    const badX = rect(2, 2);
    badX[1] = { x: value, y: 2 };
    const badY = rect(3, 3);
    badY[2] = { x: 13, y: value };
    const overlaps = detectOverlaps([region('bad-x', badX), region('a', square), region('bad-y', badY), region('b', rect(5, 5))]);
    expect(overlaps.map((o) => [o.regionA, o.regionB])).toEqual([['a', 'b']]);
    expect(overlaps[0].overlapArea).toBeCloseTo(25);
  });

  test('the area counts all pieces and the polygon is the largest one', () => {
    // A U shape over a bar: two common pieces of 20 and 40 mm².
    const u = [
      { x: 0, y: 0 }, { x: 30, y: 0 }, { x: 30, y: 20 }, { x: 20, y: 20 },
      { x: 20, y: 5 }, { x: 10, y: 5 }, { x: 10, y: 20 }, { x: 0, y: 20 },
    ];
    const bar = [{ x: 5, y: 10 }, { x: 30, y: 10 }, { x: 30, y: 14 }, { x: 5, y: 14 }];
    const [overlap] = detectOverlaps([region('u', u), region('bar', bar)]);
    expect(overlap.overlapArea).toBeCloseTo(60);
    expect(corners(overlap.overlapPolygon)).toEqual(corners(rect(20, 10, 10, 4)));
  });
});
