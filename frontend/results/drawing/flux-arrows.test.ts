import { describe, expect, test } from 'vitest';
import { FluxArrowRenderer } from './flux-arrow-renderer';
import { RecordingContext } from '../testing/recording-context';
import { fixedTransform, squareResults, stripResults } from '../testing/fixtures';

const view = fixedTransform();
const shafts = (rec: RecordingContext) => rec.only('stroke').length;
const draw = (results = stripResults(Array.from({ length: 7 }, () => ({ qx: 1, qy: 0 }))), scale = 2, density?: string) => {
  const rec = new RecordingContext();
  new FluxArrowRenderer().render(rec.ctx, view, results, scale, density);
  return rec;
};

describe('FluxArrowRenderer', () => {
  test.each([
    ['high', 7],
    ['medium', 4],
    [undefined, 4],
    ['low', 3],
    ['anything', 4],
  ])('density %s samples %i of 7 triangles', (density, count) => {
    expect(shafts(draw(undefined, 2, density))).toBe(count);
  });

  test('"low" takes triangles 0, 3, 6; fluxes under 1 % of the largest and missing entries get none', () => {
    const strip = stripResults([
      { qx: 100, qy: 0 },
      { qx: 1, qy: 0 },
      { qx: 1, qy: 0 },
      { qx: 0.99, qy: 0 },
      { qx: 50, qy: 0 },
      { qx: 50, qy: 0 },
      { qx: 1, qy: 0 },
    ]);
    const starts = (rec: RecordingContext) => rec.only('moveTo').filter((_, i) => i % 2 === 0).map((c) => (c.args[0] as number) - 400);
    // Centroid x of triangle i is 10·i + 10/3.
    expect(starts(draw(strip, 2, 'low')).map(Math.round)).toEqual([3, 63]);
    expect(starts(draw(strip, 2, 'high')).map(Math.round)).toEqual([3, 13, 23, 43, 53, 63]);
    const short = { ...strip, heat_fluxes: strip.heat_fluxes.slice(0, 2) };
    expect(shafts(draw(short, 2, 'high'))).toBe(2);
  });

  test('length ρ·scale·15 px in the flux direction (y up), opacity 0.5 + 0.5ρ, head sides max(3, 0.3·length)', () => {
    const results = squareResults([0, 1, 1, 0]); // fluxes (10, 0) and (0, 5)
    const rec = draw(results, 4, 'high');
    const [first, second] = rec.only('stroke');
    expect(first.strokeStyle).toBe('#ffffff'); // alpha 1, as a canvas writes it
    expect(second.strokeStyle).toBe('rgba(255, 255, 255, 0.75)');
    const lines = rec.only('lineTo').map((c) => c.args as [number, number]);
    const moves = rec.only('moveTo').map((c) => c.args as [number, number]);
    // Shaft 1 from the centroid (200/3, 100/3) mm: 60 px to the right.
    expect(lines[0][0] - moves[0][0]).toBeCloseTo(60);
    expect(lines[0][1] - moves[0][1]).toBeCloseTo(0);
    // Head of shaft 1: side 18 px at ±0.4 rad behind the tip.
    expect(lines[1][0]).toBeCloseTo(moves[1][0] - 18 * Math.cos(0.4));
    expect(Math.abs(lines[1][1] - moves[1][1])).toBeCloseTo(18 * Math.sin(0.4));
    // Shaft 2 (qy up) is 30 px long and points up the screen.
    const up = lines[3];
    expect(up[1] - moves[2][1]).toBeCloseTo(-30);
    expect(rec.only('fill')).toHaveLength(2);
  });

  test('the head has its minimum size on short arrows; no arrows when every flux is 0', () => {
    const tiny = draw(squareResults([0, 1, 1, 0]), 0.1, 'high');
    const lines = tiny.only('lineTo').map((c) => c.args as [number, number]);
    const moves = tiny.only('moveTo').map((c) => c.args as [number, number]);
    expect(Math.hypot(lines[1][0] - moves[1][0], lines[1][1] - moves[1][1])).toBeCloseTo(3);
    const still = squareResults([0, 1, 1, 0], 100, { heat_fluxes: [{ qx: 0, qy: 0 }, { qx: 0, qy: 0 }] });
    expect(draw(still).calls).toEqual([]);
  });
});
