import { describe, expect, test } from 'vitest';
import { RecordingContext } from '../../results/testing/recording-context';
import { fixedTransform, noTheme, themeOf } from '../../results/testing/fixtures';
import { GridRenderer } from './grid-renderer';

function draw(zoom: number, size: number, visible = true, axes = true, light = false) {
  const rec = new RecordingContext();
  new GridRenderer(light ? themeOf({}, true) : noTheme).render(rec.ctx, fixedTransform(zoom, 200, 100), size, visible, axes);
  return rec;
}

/** x of the vertical grid lines (moves to y = 0 that go to the full height). */
const verticals = (rec: RecordingContext) => {
  const moves = rec.only('moveTo', 'lineTo');
  const xs: number[] = [];
  for (let i = 0; i + 1 < moves.length; i += 2) {
    if (moves[i].args[1] === 0 && moves[i + 1].args[1] === 100) xs.push(moves[i].args[0] as number);
  }
  return xs;
};

describe('GridRenderer', () => {
  test('lines every size mm from the multiple at or below the left edge, at rounded pixels + 0.5, one path', () => {
    // 200 × 100 px at zoom 2 shows x from −50 to 50 mm.
    const rec = draw(2, 10, true, false);
    expect(verticals(rec)).toEqual([0.5, 20.5, 40.5, 60.5, 80.5, 100.5, 120.5, 140.5, 160.5, 180.5, 200.5]);
    const strokes = rec.only('stroke');
    expect(strokes).toHaveLength(1);
    expect([strokes[0].strokeStyle, strokes[0].lineWidth]).toEqual(['rgba(255, 255, 255, 0.08)', 1]);
  });

  test('at zoom 0.5 a 5 mm grid (2.5 px) thins to every 20 mm, counted from a multiple of 5', () => {
    const rec = draw(0.5, 5, true, false);
    // x from −200 to 200 mm; first multiple of 5 at or below −200 is −200.
    const xs = verticals(rec).map((x) => (x - 0.5 - 100) / 0.5);
    expect(xs[0]).toBe(-200);
    expect(xs[1] - xs[0]).toBe(20);
    expect(rec.only('stroke')[0].strokeStyle).toBe('rgba(255, 255, 255, 0.06)');
  });

  test.each([
    [false, 'rgba(255, 255, 255, 0.08)', 'rgba(255, 255, 255, 0.06)'],
    [true, 'rgba(0, 0, 0, 0.1)', 'rgba(0, 0, 0, 0.08)'],
  ])('light scheme %s: fine %s, coarse %s', (light, fine, coarse) => {
    expect(draw(2, 10, true, false, light).only('stroke')[0].strokeStyle).toBe(fine);
    expect(draw(0.5, 5, true, false, light).only('stroke')[0].strokeStyle).toBe(coarse);
  });

  test('axes through the origin over the whole canvas, only when asked', () => {
    const rec = draw(2, 10, true, true);
    const [, xAxis, yAxis] = rec.only('stroke');
    expect(xAxis.strokeStyle).toBe('rgba(255, 80, 80, 0.4)');
    expect(yAxis.strokeStyle).toBe('rgba(80, 180, 80, 0.4)');
    expect(rec.only('moveTo', 'lineTo').slice(-4).map((c) => c.args)).toEqual([[100, 0], [100, 100], [0, 50], [200, 50]]);
    expect(draw(2, 10, true, false).only('stroke')).toHaveLength(1);
  });

  test.each([
    ['hidden', 10, false],
    ['size 0', 0, true],
    ['negative size', -5, true],
    ['NaN size', NaN, true],
  ])('nothing at all, axes included, when %s', (_, size, visible) => {
    expect(draw(2, size, visible, true).calls).toEqual([]);
  });
});
