import { describe, expect, test } from 'vitest';
import { temperatureColor } from './color-scale';
import { FIXED_FRSI_COLORS, drawFrsiMarker } from './frsi-marker';
import type { ScaleOptions } from './scale-options';
import { TemperatureMapRenderer } from './temperature-map-renderer';
import { RecordingContext, parseCanvasColor } from '../testing/recording-context';
import { fixedTransform, noTheme, squareResults, themeOf } from '../testing/fixtures';

const view = fixedTransform();
const auto: ScaleOptions = { mode: 'auto', minTemp: 0, maxTemp: 0, decimalPlaces: 2 };
const manual = (minTemp: number, maxTemp: number): ScaleOptions => ({ mode: 'manual', minTemp, maxTemp, decimalPlaces: 1 });
const css = (t: number) => parseCanvasColor(temperatureColor(t));
const triangleFills = (rec: RecordingContext) => rec.only('fill').map((c) => c.fillStyle);

describe('TemperatureMapRenderer.render', () => {
  // Triangle means: (0 + 30 + 30)/3 = 20 and (0 + 30 + 0)/3 = 10 over [0, 30].
  const results = squareResults([0, 30, 30, 0]);

  test.each<[string, ScaleOptions, (number | null)[]]>([
    ['automatic range', auto, [2 / 3, 1 / 3]],
    ['manual range inside the field clamps', manual(12, 18), [1, 0]],
    ['manual range upside down inverts', manual(30, 0), [1 / 3, 2 / 3]],
  ])('one flat colour per triangle from the mean of its nodes: %s', (_, options, fractions) => {
    const rec = new RecordingContext();
    new TemperatureMapRenderer(noTheme).render(rec.ctx, view, results, options, false);
    expect(triangleFills(rec)).toEqual(fractions.map((f) => css(f!)));
  });

  test.each<[string, ReturnType<typeof squareResults>, ScaleOptions]>([
    ['a uniform field in the automatic range', squareResults([4, 4, 4, 4]), auto],
    ['a manual range of zero width', results, manual(10, 10)],
  ])('nothing at all for %s', (_, r, options) => {
    const rec = new RecordingContext();
    new TemperatureMapRenderer(noTheme).render(rec.ctx, view, r, options);
    expect(rec.calls).toEqual([]);
  });

  test('mesh lines after the fills, 0.5 px in faint white; left out when asked', () => {
    const rec = new RecordingContext();
    new TemperatureMapRenderer(noTheme).render(rec.ctx, view, results, auto);
    const strokes = rec.only('stroke');
    expect(strokes).toHaveLength(2);
    expect(strokes.every((s) => s.strokeStyle === 'rgba(255, 255, 255, 0.15)' && s.lineWidth === 0.5)).toBe(true);
    const ops = rec.calls.map((c) => c.op);
    expect(ops.indexOf('stroke')).toBeGreaterThan(ops.lastIndexOf('fill'));
  });

  test('the marker comes with the map, its diamond in the theme colour and its label in the canvas text colours, or not at all when the caller draws it', () => {
    const marked = squareResults([0, 30, 30, 0], 100, { frsi: 0.8, frsi_point: { x: 0, y: 0 }, min_interior_surface_temp: 14.256 });
    const theme = themeOf({ '--geometry-vertex': '#010203', '--text': '#2a2a3a' }, true);
    const rec = new RecordingContext();
    new TemperatureMapRenderer(theme).render(rec.ctx, view, marked, auto, false);
    expect(rec.only('fill').map((c) => c.fillStyle)).toContain('#010203');
    expect(rec.only('fillRect')[0].fillStyle).toBe('rgba(15, 15, 26, 0.85)');
    expect(rec.only('fillText')[0].fillStyle).toBe('#e0e0f0');
    const bare = new RecordingContext();
    new TemperatureMapRenderer(theme).render(bare.ctx, view, marked, auto, false, false);
    expect(bare.texts()).toEqual([]);
  });
});

describe('the fRsi marker', () => {
  const at = (frsi: number | null, temp: number | null = 12.34) =>
    squareResults([0, 1, 1, 0], 100, { frsi, frsi_point: { x: 10, y: -10 }, min_interior_surface_temp: temp });

  test.each([
    [0.72, '#00cc66'],
    [0.9, '#00cc66'],
    [0.7199, '#ff3333'],
    [null, '#ff3333'],
  ])('frsi %s outlines in %s', (frsi, color) => {
    const rec = new RecordingContext();
    drawFrsiMarker(rec.ctx, view, at(frsi), 2, FIXED_FRSI_COLORS);
    expect(rec.only('stroke')[0].strokeStyle).toBe(color);
  });

  test('a diamond of ±6 px and the label "{T}°C" on a box from 2 px left of x + 10', () => {
    const rec = new RecordingContext();
    drawFrsiMarker(rec.ctx, view, at(0.8), undefined, FIXED_FRSI_COLORS);
    // The point (10, −10) mm is at (410, 310) px.
    expect([...rec.only('moveTo'), ...rec.only('lineTo')].map((c) => c.args)).toEqual([[410, 304], [416, 310], [410, 316], [404, 310]]);
    expect(rec.only('fill')[0].fillStyle).toBe('rgba(255, 255, 255, 0.9)');
    expect(rec.only('stroke')[0].lineWidth).toBe(2);
    const text = rec.only('fillText')[0];
    expect(text.args).toEqual(['12.3°C', 420, 310]);
    expect([text.font, text.textAlign, text.textBaseline, text.fillStyle]).toEqual(['bold 11px monospace', 'left', 'middle', '#e0e0f0']);
    expect(rec.only('fillRect')[0].args).toEqual([418, 302, 6 * 6 + 4, 16]);
  });

  test.each([
    ['no point', { frsi_point: null }],
    ['no surface temperature', { min_interior_surface_temp: null }],
  ])('nothing with %s', (_, missing) => {
    const rec = new RecordingContext();
    drawFrsiMarker(rec.ctx, view, { ...at(0.8), ...missing }, 1, FIXED_FRSI_COLORS);
    expect(rec.calls).toEqual([]);
  });
});

describe('renderLegend', () => {
  const draw = (results: ReturnType<typeof squareResults>, options: ScaleOptions, height = 600) => {
    const rec = new RecordingContext();
    new TemperatureMapRenderer(noTheme).renderLegend(rec.ctx, 800, height, results, options);
    return rec;
  };

  test('six labels from hi at the top to lo at the bottom, right-aligned 4 px left of the bar', () => {
    const rec = draw(squareResults([-10, 20, 20, -10]), auto);
    const labels = rec.only('fillText');
    expect(labels.map((c) => c.args[0])).toEqual(['20.00°', '14.00°', '8.00°', '2.00°', '-4.00°', '-10.00°']);
    expect(labels.map((c) => c.args[2])).toEqual([40, 100, 160, 220, 280, 340]);
    expect(labels.every((c) => c.args[1] === 736 && c.textAlign === 'right' && c.font === '10px monospace')).toBe(true);
  });

  test('a manual scale labels its own ends whatever the result range', () => {
    const labels = draw(squareResults([-10, 20, 20, -10]), manual(0, 5)).texts();
    expect([labels[0], labels[5]]).toEqual(['5.0°', '0.0°']);
  });

  test('the bar is min(300, height − 80) rows from red at the top to blue, framed, on its box', () => {
    const rec = draw(squareResults([0, 1, 1, 0]), auto, 280);
    const [box, ...rows] = rec.only('fillRect');
    expect(box.args).toEqual([690, 30, 80, 230]);
    expect(box.fillStyle).toBe('rgba(15, 15, 26, 0.85)');
    expect(rows).toHaveLength(200);
    expect(rows[0].args).toEqual([740, 40, 20, 2]);
    expect(rows[0].fillStyle).toBe(css(1));
    expect(rows[100].fillStyle).toBe(css(0.5));
    expect(rows[199].fillStyle).toBe(css(1 / 200));
    const frame = rec.only('strokeRect')[0];
    expect(frame.args).toEqual([740, 40, 20, 200]);
    expect(frame.strokeStyle).toBe('#666666');
  });
});
