import { describe, expect, test } from 'vitest';
import { interpolateTemperature, renderProbeTooltip } from './probe';
import { RecordingContext } from '../testing/recording-context';
import { fixedTransform, squareResults, themeOf } from '../testing/fixtures';

describe('interpolateTemperature', () => {
  // T = x/10 + y/5 is linear, so every triangle reproduces it exactly.
  const results = squareResults([0, 10, 30, 20]);

  test.each([
    [{ x: 50, y: 20 }, 9],
    [{ x: 10, y: 90 }, 19],
    [{ x: 100, y: 100 }, 30],
    [{ x: 0, y: 0 }, 0],
    [{ x: 100.05, y: 50 }, 20.005],
  ])('inside or on the rim at %o gives %s', (p, t) => {
    expect(interpolateTemperature(results, p)).toBeCloseTo(t, 9);
  });

  test.each([[{ x: -1, y: 50 }], [{ x: 50, y: 101 }], [{ x: NaN, y: 0 }]])('outside at %o gives null', (p) => {
    expect(interpolateTemperature(results, p)).toBeNull();
  });

  test('without results null; on a shared edge the first triangle in mesh order wins', () => {
    expect(interpolateTemperature(null, { x: 1, y: 1 })).toBeNull();
    // Two triangles that disagree along the diagonal: the first one's corners decide.
    const split = squareResults([0, 10, 30, 20]);
    split.mesh.nodes.push({ x: 100, y: 100 });
    split.temperatures.push(99);
    split.mesh.triangles[1] = { n0: 0, n1: 4, n2: 3, region_index: 0 };
    expect(interpolateTemperature(split, { x: 50, y: 50 })).toBeCloseTo(15);
    split.mesh.triangles.reverse();
    expect(interpolateTemperature(split, { x: 50, y: 50 })).toBeCloseTo(49.5);
  });

  // Node 3 is a corner of the upper-left triangle only.
  test.each([
    ['missing', (t: unknown[]) => void (t.length = 3)],
    ['NaN', (t: unknown[]) => void (t[3] = NaN)],
    ['null, as a file may hold it', (t: unknown[]) => void (t[3] = null)],
  ])('a corner temperature %s: no value in its triangle, the other triangle still answers', (_, damage) => {
    const damaged = squareResults([0, 10, 30, 20]);
    damage(damaged.temperatures);
    expect(interpolateTemperature(damaged, { x: 20, y: 80 })).toBeNull();
    expect(interpolateTemperature(damaged, { x: 80, y: 20 })).toBeCloseTo(12, 9);
  });

  test('degenerate triangles are passed over', () => {
    const flat = squareResults([0, 10, 30, 20]);
    flat.mesh.triangles.unshift({ n0: 0, n1: 1, n2: 1, region_index: 0 });
    expect(interpolateTemperature(flat, { x: 50, y: 0 })).toBeCloseTo(5);
  });
});

describe('renderProbeTooltip', () => {
  test('text 14 px right of and above the cursor, box from 3 px left and 10 px up, accent frame', () => {
    const rec = new RecordingContext();
    renderProbeTooltip(rec.ctx, fixedTransform(), { x: 10, y: 20 }, 12.3456, 2, themeOf({ '--accent': '#123456', '--text': '#abcdef' }));
    // Cursor at (410, 280) px; anchor (424, 266).
    const [box] = rec.only('fillRect');
    expect(box.args).toEqual([421, 256, '12.35 °C'.length * 6 + 6, 16]);
    expect(box.fillStyle).toBe('rgba(15, 15, 26, 0.85)');
    expect(rec.only('strokeRect')[0].strokeStyle).toBe('#123456');
    const [text] = rec.only('fillText');
    expect(text.args).toEqual(['12.35 °C', 424, 264]);
    expect([text.fillStyle, text.font, text.textAlign, text.textBaseline]).toEqual(['#e0e0f0', '11px monospace', 'left', 'middle']);
  });
});
