// Results reach the layers from files and from older geometry: every layer must
// answer on broken meshes (indices past the nodes, NaN and infinite values).
import { expect, test } from 'vitest';
import { seededRandom } from '../../model/testing/seeded-random';
import type { Results } from '../../model/types';
import { drawFrsiMarker, FIXED_FRSI_COLORS } from './frsi-marker';
import { FluxArrowRenderer } from './flux-arrow-renderer';
import { IsothermRenderer } from './isotherm-renderer';
import { extractIsotherms } from '../calc/isotherms';
import { interpolateTemperature } from './probe';
import { TemperatureMapRenderer } from './temperature-map-renderer';
import { RecordingContext } from '../testing/recording-context';
import { rasterTemperatureTriangles } from './triangle-fill';
import { fixedTransform, noTheme, squareResults } from '../testing/fixtures';

function brokenResults(random: () => number): Results {
  const pick = <T>(values: readonly T[]): T => values[Math.floor(random() * values.length)];
  const odd = [NaN, Infinity, -Infinity, 0, -0, 1e300, -1e-300];
  const value = () => (random() < 0.2 ? pick(odd) : random() * 200 - 100);
  const nodeCount = Math.floor(random() * 12);
  const nodes = Array.from({ length: nodeCount }, () => ({ x: value(), y: value() }));
  const index = () => (random() < 0.15 ? pick([-1, nodeCount, 1e9, NaN, 0.5]) : Math.floor(random() * Math.max(1, nodeCount)));
  const triangles = Array.from({ length: Math.floor(random() * 20) }, () => ({ n0: index(), n1: index(), n2: index(), region_index: 0 }));
  const temperatures = Array.from({ length: Math.floor(random() * 14) }, value);
  const heat_fluxes = Array.from({ length: Math.floor(random() * 22) }, () => ({ qx: value(), qy: value() }));
  return squareResults([0, 1, 1, 0], 100, {
    mesh: { nodes, triangles },
    temperatures,
    heat_fluxes,
    min_temp: value(),
    max_temp: value(),
    frsi: random() < 0.5 ? null : value(),
    frsi_point: random() < 0.3 ? null : { x: value(), y: value() },
    min_interior_surface_temp: random() < 0.3 ? null : value(),
  });
}

test('every result layer answers on 600 seeded broken results', () => {
  const random = seededRandom(1305);
  const view = fixedTransform(random() * 10);
  const pixels = { width: 80, height: 60, data: new Uint8ClampedArray(80 * 60 * 4) };
  const pixelView = fixedTransform(random() * 2, pixels.width, pixels.height);
  for (let i = 0; i < 600; i++) {
    const results = brokenResults(random);
    const rec = new RecordingContext();
    const options = { mode: random() < 0.5 ? 'auto' : 'manual', minTemp: random() * 40 - 20, maxTemp: random() * 40 - 20, decimalPlaces: 1 + (i % 4) };
    const map = new TemperatureMapRenderer(noTheme);
    expect(() => {
      map.render(rec.ctx, view, results, options);
      rasterTemperatureTriangles(pixels, pixelView, results, options.minTemp, options.maxTemp - options.minTemp);
      map.renderLegend(rec.ctx, 800, Math.floor(random() * 700), results, options);
      new IsothermRenderer().render(rec.ctx, view, results, i % 51, i % 2 === 0, 2);
      new FluxArrowRenderer().render(rec.ctx, view, results, 2, ['low', 'medium', 'high', 'x'][i % 4]);
      drawFrsiMarker(rec.ctx, view, results, 2, FIXED_FRSI_COLORS);
      interpolateTemperature(results, { x: random() * 200 - 100, y: random() * 200 - 100 });
      extractIsotherms(results.mesh.nodes, results.mesh.triangles, results.temperatures, [random() * 100 - 50]);
    }, `case ${i}`).not.toThrow();
  }
});
