// The diamond at the point of lowest interior surface temperature, with its value.

import type { Results } from '../../model/types';
import { CANVAS_TEXT, CANVAS_TEXT_BOX } from '../../ui/canvas/canvas-text';
import type { ViewTransform } from '../../ui/canvas/view-transform';

export interface FrsiMarkerColors {
  fill: string;
  labelBox: string;
  labelText: string;
}

export const FIXED_FRSI_COLORS: FrsiMarkerColors = {
  fill: 'rgba(255, 255, 255, 0.9)',
  labelBox: CANVAS_TEXT_BOX,
  labelText: CANVAS_TEXT,
};

/** fRsi at or above this passes the usual condensation criterion. */
const FRSI_PASS = 0.72;
const HALF_DIAGONAL = 6;

export function drawFrsiMarker(
  ctx: CanvasRenderingContext2D,
  viewport: ViewTransform,
  results: Pick<Results, 'frsi' | 'frsi_point' | 'min_interior_surface_temp'>,
  decimals: number | undefined,
  colors: FrsiMarkerColors,
): void {
  const point = results.frsi_point;
  const temp = results.min_interior_surface_temp;
  if (!point || temp === null || temp === undefined) return;
  const { x, y } = viewport.worldToScreen(point.x, point.y);
  ctx.beginPath();
  ctx.moveTo(x, y - HALF_DIAGONAL);
  ctx.lineTo(x + HALF_DIAGONAL, y);
  ctx.lineTo(x, y + HALF_DIAGONAL);
  ctx.lineTo(x - HALF_DIAGONAL, y);
  ctx.closePath();
  ctx.fillStyle = colors.fill;
  ctx.fill();
  ctx.strokeStyle = results.frsi !== null && results.frsi >= FRSI_PASS ? '#00cc66' : '#ff3333';
  ctx.lineWidth = 2;
  ctx.stroke();

  const label = `${temp.toFixed(decimals ?? 1)}°C`;
  const labelX = x + 10;
  ctx.font = 'bold 11px monospace';
  const width = ctx.measureText(label).width;
  ctx.fillStyle = colors.labelBox;
  ctx.fillRect(labelX - 2, y - 8, width + 4, 16);
  ctx.fillStyle = colors.labelText;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  ctx.fillText(label, labelX, y);
}
