import { describe, expect, test } from 'vitest';
import { extractIsotherms, isothermLevels } from './isotherms';
import { IsothermRenderer } from '../drawing/isotherm-renderer';
import { RecordingContext } from '../testing/recording-context';
import { fixedTransform, squareResults } from '../testing/fixtures';

describe('extractIsotherms', () => {
  // x-gradient: T = x / 10 over the 100 mm square.
  const { mesh, temperatures } = squareResults([0, 10, 10, 0]);

  test('one segment per crossed triangle, in level order and then mesh order', () => {
    const segments = extractIsotherms(mesh.nodes, mesh.triangles, temperatures, [7.5, 2.5]);
    expect(segments.map((s) => s.temperature)).toEqual([7.5, 7.5, 2.5, 2.5]);
    // Triangle (0,1,2): edge 0→1 crosses at x = 75 first, then edge 2→0 on the diagonal.
    expect(segments[0]).toEqual({ x1: 75, y1: 0, x2: 75, y2: 75, temperature: 7.5 });
    // Triangle (0,2,3): edge 0→2 on the diagonal, then edge 2→3 at the top.
    expect(segments[1]).toEqual({ x1: 75, y1: 75, x2: 75, y2: 100, temperature: 7.5 });
  });

  test('a level through a corner node leaves a gap in the triangles that share it', () => {
    // Node 2 sits at 20; its triangles have the other corners on both sides of it.
    const { mesh: m, temperatures: t } = squareResults([10, 30, 20, 15]);
    const segments = extractIsotherms(m.nodes, m.triangles, t, [20]);
    // Triangle (0,1,2): only 0→1 crosses strictly; (0,2,3) has no strict crossing at all.
    expect(segments).toEqual([]);
  });

  test('levels outside the field and empty inputs give nothing', () => {
    expect(extractIsotherms(mesh.nodes, mesh.triangles, temperatures, [-1, 10, 11])).toEqual([]);
    expect(extractIsotherms(mesh.nodes, [], temperatures, [5])).toEqual([]);
    expect(extractIsotherms(mesh.nodes, mesh.triangles, temperatures, [])).toEqual([]);
  });

  test('indices past the node list are skipped, not read', () => {
    const triangles = [{ n0: 0, n1: 1, n2: 9 }, ...mesh.triangles];
    const segments = extractIsotherms(mesh.nodes, triangles, [...temperatures, 0, 0, 0, 0, 0, 100], [5]);
    expect(segments).toHaveLength(2);
  });
});

describe('isothermLevels', () => {
  test.each([
    [0, 30, 1, [15]],
    [0, 30, 2, [10, 20]],
    [-10, 10, 3, [-5, 0, 5]],
    [0, 30, 0, []],
  ])('[%s, %s] with %s levels', (lo, hi, count, levels) => {
    expect(isothermLevels(lo, hi, count)).toEqual(levels);
  });
});

describe('IsothermRenderer', () => {
  const view = fixedTransform();
  const draw = (results = squareResults([0, 10, 10, 0]), count = 3, showValues = false, decimals = 1) => {
    const rec = new RecordingContext();
    new IsothermRenderer().render(rec.ctx, view, results, count, showValues, decimals);
    return rec;
  };

  test('each level is one stroked path whose grey runs from 180 (coldest) to 255', () => {
    const rec = draw(squareResults([0, 40, 40, 0]), 3);
    const strokes = rec.only('stroke');
    // Levels 10, 20, 30 of [0, 40]: g = 180 + 75·L/40.
    expect(strokes.map((s) => s.strokeStyle)).toEqual([
      'rgba(199, 199, 199, 0.8)',
      'rgba(218, 218, 218, 0.8)',
      'rgba(236, 236, 236, 0.8)',
    ]);
    expect(strokes.every((s) => s.lineWidth === 1.2)).toBe(true);
    expect(rec.only('moveTo')).toHaveLength(6);
    expect(rec.texts()).toEqual([]);
  });

  test('a uniform field or a count of 0 draws nothing', () => {
    expect(draw(squareResults([5, 5, 5, 5])).calls.filter((c) => c.op === 'stroke')).toEqual([]);
    expect(draw(undefined, 0).only('stroke')).toEqual([]);
  });

  test('labels sit once per level at the middle segment, with the given decimals', () => {
    const rec = draw(squareResults([0, 10, 10, 0]), 1, true, 2);
    // The one level 5 has two segments; index ⌊2/2⌋ = 1 is the upper one, x = 50, y from 50 to 100.
    const [label] = rec.only('fillText');
    expect(label.args).toEqual(['5.00°', 450, 300 - 75]);
    expect(label.textAlign).toBe('center');
    const box = rec.only('fillRect')[0];
    expect(box.args).toEqual([450 - 15 - 2, 225 - 6, 34, 12]);
    expect(box.fillStyle).toBe('rgba(15, 15, 26, 0.85)');
  });

  test('segments are kept per result and levels; new levels or a new result recompute them', () => {
    const renderer = new IsothermRenderer();
    const results = squareResults([0, 10, 10, 0]);
    const rec = new RecordingContext();
    renderer.render(rec.ctx, view, results, 1);
    const first = rec.only('moveTo').map((c) => c.args);
    rec.reset();
    renderer.render(rec.ctx, view, results, 1);
    expect(rec.only('moveTo').map((c) => c.args)).toEqual(first);
    rec.reset();
    renderer.render(rec.ctx, view, results, 4);
    expect(rec.only('stroke')).toHaveLength(4);
    rec.reset();
    renderer.render(rec.ctx, view, squareResults([0, 0, 10, 10]), 1);
    expect(rec.only('moveTo').map((c) => c.args)).not.toEqual(first);
  });
});
