import { describe, expect, test } from 'vitest';
import { seededRandom } from '../../model/testing/seeded-random';
import type { Point2D, Results } from '../../model/types';
import { temperatureColor } from './color-scale';
import { fixedTransform, squareResults } from '../testing/fixtures';
import { rasterTemperatureTriangles, type PixelImage } from './triangle-fill';

const image = (width: number, height: number): PixelImage => ({ width, height, data: new Uint8ClampedArray(width * height * 4) });
const pixel = (img: PixelImage, i: number, j: number): number[] => [...img.data.subarray((j * img.width + i) * 4, (j * img.width + i) * 4 + 4)];
const rgbOf = (css: string): number[] => [...css.matchAll(/\d+/g)].map((m) => Number(m[0]));

/**
 * The square 0 … size split into a grid of triangles whose inner corners are moved at random,
 * so the shared edges run at every angle and end off the pixel grid; one temperature throughout.
 */
function jitteredSquare(cells: number, size: number, seed: number): Results {
  const random = seededRandom(seed);
  const step = size / cells;
  const nodes: Point2D[] = [];
  for (let j = 0; j <= cells; j++) {
    for (let i = 0; i <= cells; i++) {
      const inner = i > 0 && i < cells && j > 0 && j < cells;
      nodes.push({ x: i * step + (inner ? (random() - 0.5) * 0.4 * step : 0), y: j * step + (inner ? (random() - 0.5) * 0.4 * step : 0) });
    }
  }
  const at = (i: number, j: number) => j * (cells + 1) + i;
  const triangles = [];
  for (let j = 0; j < cells; j++) {
    for (let i = 0; i < cells; i++) {
      triangles.push({ n0: at(i, j), n1: at(i + 1, j), n2: at(i + 1, j + 1), region_index: 0 });
      triangles.push({ n0: at(i, j), n1: at(i + 1, j + 1), n2: at(i, j + 1), region_index: 0 });
    }
  }
  return { ...squareResults([5, 5, 5, 5]), mesh: { nodes, triangles }, temperatures: nodes.map(() => 5) };
}

describe('triangles written into pixels', () => {
  test.each([
    [1, 11],
    [2.37, 12],
    [0.61, 13],
  ])('a uniform field at zoom %s leaves no pixel inside unpainted and paints none outside', (zoom, seed) => {
    const size = 100;
    const img = image(300, 260);
    // Offsets off the pixel grid, so the square's own edges fall between pixel centres.
    const view = { ...fixedTransform(zoom, 300, 260), worldToScreen: (x: number, y: number) => ({ x: 7.3 + x * zoom, y: 251.7 - y * zoom }) };
    rasterTemperatureTriangles(img, view, jitteredSquare(9, size, seed), 0, 10);
    const green = [...rgbOf(temperatureColor(0.5)), 255];
    const wrong: string[] = [];
    for (let j = 0; j < img.height; j++) {
      for (let i = 0; i < img.width; i++) {
        const x = (i + 0.5 - 7.3) / zoom;
        const y = (251.7 - j - 0.5) / zoom;
        const inside = x >= 0 && x <= size && y >= 0 && y <= size;
        const expected = inside ? green : [0, 0, 0, 0];
        if (pixel(img, i, j).join() !== expected.join()) wrong.push(`${i},${j}`);
      }
    }
    expect(wrong).toEqual([]);
  });

  test.each<[string, [number, number, number, number], number, number]>([
    ['the mean of the corners on the scale', [0, 10, 20, 10], 0, 20],
    ['below the scale, the coldest colour', [-40, -30, -35, -30], 0, 20],
    ['above the scale, the hottest colour', [40, 50, 45, 50], 0, 20],
  ])('each triangle in the colour of %s, as the path fill would take it', (_, temps, lo, span) => {
    const results = squareResults(temps, 10);
    const img = image(10, 10);
    rasterTemperatureTriangles(img, fixedTransform(1, 10, 10), { ...results, mesh: { ...results.mesh, nodes: results.mesh.nodes.map((p) => ({ x: p.x - 5, y: p.y - 5 })) } }, lo, span);
    const mean = (a: number, b: number, c: number) => (temps[a] + temps[b] + temps[c]) / 3;
    // Below the diagonal from (0, 0) to (10, 10) is triangle (0, 1, 2); above it (0, 2, 3).
    expect(pixel(img, 8, 7)).toEqual([...rgbOf(temperatureColor((mean(0, 1, 2) - lo) / span)), 255]);
    expect(pixel(img, 1, 2)).toEqual([...rgbOf(temperatureColor((mean(0, 2, 3) - lo) / span)), 255]);
  });

  test('corners that are not in the mesh, not finite or far off the image are passed over', () => {
    const results = squareResults([0, 1, 2, 3], 10);
    const img = image(8, 8);
    const broken: Results = {
      ...results,
      mesh: {
        nodes: [...results.mesh.nodes, { x: Number.NaN, y: 0 }, { x: 1e12, y: -1e12 }],
        triangles: [
          { n0: 0, n1: 1, n2: 99, region_index: 0 },
          { n0: 0, n1: 4, n2: 2, region_index: 0 },
          { n0: 5, n1: 1, n2: 2, region_index: 0 },
        ],
      },
    };
    expect(() => rasterTemperatureTriangles(img, fixedTransform(1, 8, 8), broken, 0, 3)).not.toThrow();
    // The huge triangle's corners (10, 0) and (10, 10) lie to the right of this small image.
    expect(img.data.every((v) => v === 0)).toBe(true);
  });
});
