// Every text on the model canvas must read in both themes: its colour against
// whatever it is drawn on (its box, or its halo) over a white or a black canvas
// beneath, with the theme colours the page's style sheet sets.
import { describe, expect, test } from 'vitest';
import { createDefaultProject } from '../../model/defaults';
import type { Region } from '../../model/types';
import { drawFrsiMarker, FIXED_FRSI_COLORS } from '../../results/drawing/frsi-marker';
import { IsothermRenderer } from '../../results/drawing/isotherm-renderer';
import { renderProbeTooltip } from '../../results/drawing/probe';
import { scaleOptionsOf } from '../../results/drawing/scale-options';
import { TemperatureMapRenderer } from '../../results/drawing/temperature-map-renderer';
import { fixedTransform, squareResults, themeOf } from '../../results/testing/fixtures';
import { parseCanvasColor, RecordingContext, type DrawCall } from '../../results/testing/recording-context';
import type { ThemeReader } from '../../ui/canvas/theme-colors';
import { renderSelectOverlay } from '../tools/select-overlay';
import { renderBCLegend, renderMaterialsLegend } from './legends';

const THEMES: Record<string, ThemeReader> = {
  dark: themeOf({ '--text': '#d0d0e0', '--text-dim': '#88a', '--bg-panel': '#1a1a2e', '--accent': '#48f' }),
  light: themeOf({ '--text': '#2a2a3a', '--text-dim': '#779', '--bg-panel': '#fff', '--accent': '#36d' }, true),
};

type Rgba = [number, number, number, number];

function rgba(style: string): Rgba {
  const parsed = parseCanvasColor(style) ?? style;
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/.exec(parsed);
  if (hex) return [parseInt(hex[1], 16), parseInt(hex[2], 16), parseInt(hex[3], 16), 1];
  const m = /^rgba\((\d+), (\d+), (\d+), ([\d.]+)\)$/.exec(parsed);
  if (!m) throw new Error(`colour ${style}`);
  return [Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4])];
}

const over = ([r, g, b, a]: Rgba, under: number): [number, number, number] => [r, g, b].map((c) => c * a + under * (1 - a)) as [number, number, number];

function luminance(rgb: readonly number[]): number {
  const [r, g, b] = rgb.map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(text: Rgba, background: Rgba, under: number): number {
  const [l1, l2] = [luminance(over(text, under)), luminance(over(background, under))].sort((a, b) => b - a);
  return (l1 + 0.05) / (l2 + 0.05);
}

/** What a text lies on: a halo drawn at its anchor, else the latest box or rectangular fill holding its anchor. */
function backgroundOf(calls: readonly DrawCall[], index: number): Rgba | null {
  const [, x, y] = calls[index].args as [string, number, number];
  const inside = (r: unknown[]) => {
    const [rx, ry, w, h] = r as number[];
    return x >= rx && x <= rx + w && y >= ry && y <= ry + h;
  };
  const halo = calls[index - 1];
  if (halo?.op === 'strokeText' && halo.args[1] === x && halo.args[2] === y) return rgba(halo.strokeStyle);
  let path: unknown[] | null = null;
  let found: Rgba | null = null;
  for (const call of calls.slice(0, index)) {
    if (call.op === 'beginPath') path = null;
    if (call.op === 'roundRect' || call.op === 'rect') path = call.args;
    if (call.op === 'fillRect' && inside(call.args)) found = rgba(call.fillStyle);
    if (call.op === 'fill' && path && inside(path)) found = rgba(call.fillStyle);
  }
  return found;
}

const view = fixedTransform();
const scale = scaleOptionsOf(createDefaultProject().resultsDisplay);
const results = squareResults([-10, 20, 20, -10], 100, { frsi: 0.6, frsi_point: { x: 0, y: 0 }, min_interior_surface_temp: 3.2 });
const region: Region = {
  id: 'r1',
  name: 'Wall',
  materialId: 'm',
  layerId: 'l',
  isMerged: true,
  vertices: [
    { x: 0, y: 0 },
    { x: 100, y: 0 },
    { x: 100, y: 100 },
  ],
};

const DRAWERS: [string, (ctx: CanvasRenderingContext2D, theme: ThemeReader) => void][] = [
  ['colour legend numbers', (ctx, theme) => new TemperatureMapRenderer(theme).renderLegend(ctx, 800, 600, results, scale)],
  ['fRsi label with the 2-D map', (ctx, theme) => new TemperatureMapRenderer(theme).render(ctx, view, results, scale, false)],
  ['fRsi label over the GPU map', (ctx) => drawFrsiMarker(ctx, view, results, 1, FIXED_FRSI_COLORS)],
  ['temperature probe', (ctx, theme) => renderProbeTooltip(ctx, view, { x: 10, y: 10 }, 12.5, 1, theme)],
  ['isotherm values', (ctx) => new IsothermRenderer().render(ctx, view, results, 5, true, 1)],
  ['boundary legend', (ctx) => renderBCLegend(ctx, 600, [{ name: 'Interior', color: '#ff0000' }])],
  ['materials legend', (ctx) => renderMaterialsLegend(ctx, 600, [{ text: 'Brick 0.77', color: '#ffffff' }])],
  [
    'vertex indices and the merge mark',
    (ctx, theme) =>
      renderSelectOverlay(ctx, view, { box: null, selected: [region], hoveredEdge: null, hoveredVertex: null, draggedVertex: null }, theme),
  ],
];

describe('texts on the model canvas', () => {
  test.each(DRAWERS.flatMap(([name, draw]) => Object.keys(THEMES).map((theme) => [name, theme, draw] as const)))(
    '%s read in the %s theme over any canvas',
    (_, theme, draw) => {
      const rec = new RecordingContext();
      draw(rec.ctx, THEMES[theme]);
      const texts = rec.calls.flatMap((call, index) => (call.op === 'fillText' ? [index] : []));
      expect(texts.length).toBeGreaterThan(0);
      for (const index of texts) {
        const text = rgba(rec.calls[index].fillStyle);
        const background = backgroundOf(rec.calls, index);
        expect(background, `"${String(rec.calls[index].args[0])}" has nothing beneath it`).not.toBeNull();
        for (const under of [0, 255]) {
          expect(contrast(text, background!, under), `"${String(rec.calls[index].args[0])}" over ${under}`).toBeGreaterThanOrEqual(4.5);
        }
      }
    },
  );
});
