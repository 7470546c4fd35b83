// The temperature map on the 2-D canvas (one flat colour per triangle, used
// while the GPU view is unavailable) and the colour legend.

import type { Results } from '../../model/types';
import { temperatureColor } from './color-scale';
import { CANVAS_TEXT, CANVAS_TEXT_BOX } from '../../ui/canvas/canvas-text';
import { drawFrsiMarker, FIXED_FRSI_COLORS } from './frsi-marker';
import { colorRange, type ScaleOptions } from './scale-options';
import { documentTheme, themeColor, type ThemeReader } from '../../ui/canvas/theme-colors';
import { fillTemperatureTriangles, strokeMeshLines } from './triangle-fill';
import type { ViewTransform } from '../../ui/canvas/view-transform';

const MESH_LINE = 'rgba(255,255,255,0.15)';
const LEGEND_LABELS = 6;

export class TemperatureMapRenderer {
  constructor(private readonly theme: ThemeReader = documentTheme) {}

  /** `withFrsiMarker` false when the caller draws the marker as a layer of its own. */
  render(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    results: Results,
    scaleOptions: ScaleOptions,
    showMesh = true,
    withFrsiMarker = true,
  ): void {
    const [lo, hi] = colorRange(results, scaleOptions);
    const span = hi - lo;
    if (span === 0 || !Number.isFinite(span)) return;
    fillTemperatureTriangles(ctx, viewport, results, lo, span);
    if (withFrsiMarker) {
      drawFrsiMarker(ctx, viewport, results, scaleOptions.decimalPlaces, {
        ...FIXED_FRSI_COLORS,
        fill: themeColor(this.theme, '--geometry-vertex', FIXED_FRSI_COLORS.fill),
      });
    }
    if (showMesh) strokeMeshLines(ctx, viewport, results, MESH_LINE);
  }

  renderLegend(ctx: CanvasRenderingContext2D, width: number, height: number, results: Results, scaleOptions: ScaleOptions): void {
    const barHeight = Math.min(300, height - 80);
    const x0 = width - 60;
    const [lo, hi] = colorRange(results, scaleOptions);
    const decimals = scaleOptions.decimalPlaces ?? 1;

    ctx.fillStyle = CANVAS_TEXT_BOX;
    ctx.fillRect(x0 - 50, 30, 80, barHeight + 30);
    for (let i = 0; i < barHeight; i++) {
      ctx.fillStyle = temperatureColor(1 - i / barHeight);
      ctx.fillRect(x0, 40 + i, 20, 2);
    }
    ctx.strokeStyle = themeColor(this.theme, '--overlay-border', '#666');
    ctx.lineWidth = 1;
    ctx.strokeRect(x0, 40, 20, barHeight);

    ctx.font = '10px monospace';
    ctx.fillStyle = CANVAS_TEXT;
    ctx.textAlign = 'right';
    ctx.textBaseline = 'middle';
    for (let k = 0; k < LEGEND_LABELS; k++) {
      const f = k / (LEGEND_LABELS - 1);
      ctx.fillText(`${(hi - f * (hi - lo)).toFixed(decimals)}°`, x0 - 4, 40 + f * barHeight);
    }
  }
}
