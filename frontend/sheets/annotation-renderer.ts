// Sheet annotations on screen. Text annotations scale with the zoom (their size is in points);
// lines, tables, legends and labels keep their pixel sizes at every zoom.

import type { Viewport } from '../editor/viewport';
import { getBCColor } from '../model/boundary';
import type { SheetAnnotation } from '../model/types';
import { temperatureColor } from '../results/drawing/color-scale';
import type { ScreenPoint } from '../ui/canvas/view-transform';
import { colorSpan, dimensionLabel, materialLegendRows, tableRows, temperatureLegendLabels } from './sheet-content';
import type { RasterSource } from './viewport-raster';

const INK = '#333333';
/** Points to sheet millimetres. */
export const MM_PER_POINT = 25.4 / 72;
export const MIN_TEXT_PX = 8;
const ROW = 18;

const screenOf = (viewport: Pick<Viewport, 'worldToScreen'>, x: number, y: number): ScreenPoint => viewport.worldToScreen(x, -y);

/** Drawn size of a text annotation, never below 8 pixels. */
export const textPixelSize = (fontSize: number, zoom: number): number => Math.max(MIN_TEXT_PX, fontSize * zoom * MM_PER_POINT);

/** `accent` is the selection colour when the annotation is selected, else null. */
export function renderAnnotation(
  ctx: CanvasRenderingContext2D,
  viewport: Viewport,
  ann: SheetAnnotation,
  source: RasterSource,
  accent: string | null,
): void {
  const p = screenOf(viewport, ann.x, ann.y);
  ctx.save();
  switch (ann.type) {
    case 'text': {
      const px = textPixelSize(ann.data.fontSize, viewport.zoom);
      ctx.font = `${ann.data.bold ? 'bold ' : ''}${px}px sans-serif`;
      ctx.fillStyle = ann.data.color || '#000';
      ctx.textAlign = 'left';
      ctx.textBaseline = 'top';
      ctx.fillText(ann.data.text, p.x, p.y);
      if (accent) {
        ctx.strokeStyle = accent;
        ctx.lineWidth = 1;
        ctx.strokeRect(p.x - 2, p.y - 2, ctx.measureText(ann.data.text).width + 4, px + 4);
      }
      break;
    }
    case 'dimension':
      renderDimension(ctx, viewport, ann, p, accent ?? INK);
      break;
    case 'arrow': {
      const q = screenOf(viewport, ann.data.x2, ann.data.y2);
      const color = accent ?? INK;
      ctx.strokeStyle = color;
      ctx.fillStyle = color;
      ctx.lineWidth = 1.5;
      line(ctx, p, q);
      drawArrowhead(ctx, p, q, 10);
      if (ann.data.label) {
        ctx.font = '11px sans-serif';
        ctx.fillStyle = INK;
        ctx.textAlign = 'left';
        ctx.textBaseline = 'alphabetic';
        ctx.fillText(ann.data.label, p.x + 4, p.y - 4);
      }
      break;
    }
    case 'table':
      renderTable(ctx, p, ann.data.tableType, source, accent ?? INK);
      break;
    case 'legend':
      renderLegend(ctx, p, ann.data.legendType, source, accent);
      break;
  }
  ctx.restore();
}

function line(ctx: CanvasRenderingContext2D, a: ScreenPoint, b: ScreenPoint): void {
  ctx.beginPath();
  ctx.moveTo(a.x, a.y);
  ctx.lineTo(b.x, b.y);
  ctx.stroke();
}

/** Filled triangle with its tip on T, pointing away from F; nothing when the two nearly meet. */
export function drawArrowhead(ctx: CanvasRenderingContext2D, tip: ScreenPoint, from: ScreenPoint, size: number, minLength = 1): void {
  const dx = tip.x - from.x;
  const dy = tip.y - from.y;
  const length = Math.hypot(dx, dy);
  if (length < minLength) return;
  const ux = dx / length;
  const uy = dy / length;
  const nx = -uy;
  const ny = ux;
  ctx.beginPath();
  ctx.moveTo(tip.x, tip.y);
  ctx.lineTo(tip.x - size * ux + 0.35 * size * nx, tip.y - size * uy + 0.35 * size * ny);
  ctx.lineTo(tip.x - size * ux - 0.35 * size * nx, tip.y - size * uy - 0.35 * size * ny);
  ctx.closePath();
  ctx.fill();
}

function renderDimension(
  ctx: CanvasRenderingContext2D,
  viewport: Viewport,
  ann: Extract<SheetAnnotation, { type: 'dimension' }>,
  p1: ScreenPoint,
  color: string,
): void {
  const p2 = screenOf(viewport, ann.data.x2, ann.data.y2);
  ctx.strokeStyle = color;
  ctx.fillStyle = color;
  ctx.lineWidth = 1;
  line(ctx, p1, p2);
  drawArrowhead(ctx, p1, p2, 8);
  drawArrowhead(ctx, p2, p1, 8);
  const l = Math.hypot(p2.x - p1.x, p2.y - p1.y);
  if (l > 0) {
    // A quarter turn clockwise on screen: a dimension drawn left to right has its ticks below.
    const tx = (-(p2.y - p1.y) / l) * ann.data.offset * viewport.zoom;
    const ty = ((p2.x - p1.x) / l) * ann.data.offset * viewport.zoom;
    line(ctx, { x: p1.x + tx, y: p1.y + ty }, p1);
    line(ctx, { x: p2.x + tx, y: p2.y + ty }, p2);
  }
  ctx.font = '11px sans-serif';
  ctx.fillStyle = INK;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'alphabetic';
  const label = dimensionLabel(ann.x, ann.y, ann.data.x2, ann.data.y2, (ann.data as { text?: unknown }).text);
  ctx.fillText(label, (p1.x + p2.x) / 2, (p1.y + p2.y) / 2 - 3);
}

function renderTable(ctx: CanvasRenderingContext2D, p: ScreenPoint, tableType: string, source: RasterSource, frame: string): void {
  const rows = tableRows(tableType, source.project, source.results);
  if (rows.length === 0) return;
  ctx.font = '11px sans-serif';
  const widths = [0, 1].map((col) => Math.max(...rows.map((r, i) => measure(ctx, r[col], i === 0))) + 8);
  const width = widths[0] + widths[1];
  const height = rows.length * ROW;
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(p.x, p.y, width, height);
  ctx.fillStyle = '#e8e8e8';
  ctx.fillRect(p.x, p.y, width, ROW);
  ctx.strokeStyle = frame;
  ctx.lineWidth = 0.5;
  ctx.strokeRect(p.x, p.y, width, height);
  ctx.beginPath();
  for (let i = 1; i < rows.length; i++) {
    ctx.moveTo(p.x, p.y + i * ROW);
    ctx.lineTo(p.x + width, p.y + i * ROW);
  }
  ctx.moveTo(p.x + widths[0], p.y);
  ctx.lineTo(p.x + widths[0], p.y + height);
  ctx.stroke();
  ctx.fillStyle = INK;
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  rows.forEach((row, i) => {
    ctx.font = i === 0 ? 'bold 11px sans-serif' : '11px sans-serif';
    ctx.fillText(row[0], p.x + 4, p.y + i * ROW + ROW / 2);
    ctx.fillText(row[1], p.x + widths[0] + 4, p.y + i * ROW + ROW / 2);
  });
}

function measure(ctx: CanvasRenderingContext2D, text: string, bold: boolean): number {
  ctx.font = bold ? 'bold 11px sans-serif' : '11px sans-serif';
  return ctx.measureText(text).width;
}

function renderLegend(ctx: CanvasRenderingContext2D, p: ScreenPoint, legendType: string, source: RasterSource, accent: string | null): void {
  const frame = accent ?? '#999999';
  ctx.font = '11px sans-serif';
  ctx.lineWidth = 0.5;
  if (legendType === 'temperature') {
    const results = source.results;
    if (!results) return;
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(p.x, p.y, 76, 136);
    ctx.strokeStyle = frame;
    ctx.strokeRect(p.x, p.y, 76, 136);
    for (let t = 0; t < 120; t++) {
      ctx.fillStyle = temperatureColor(1 - t / 120);
      ctx.fillRect(p.x + 6, p.y + 8 + t, 16, 1);
    }
    ctx.strokeRect(p.x + 6, p.y + 8, 16, 120);
    const labels = temperatureLegendLabels(colorSpan(source.project.resultsDisplay, results), source.project.resultsDisplay.decimalPlaces);
    ctx.font = '9px sans-serif';
    ctx.fillStyle = INK;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    labels.forEach((label, i) => ctx.fillText(label, p.x + 26, p.y + 8 + (i / 4) * 120));
    return;
  }
  const boundary = legendType === 'boundary';
  const rows = boundary
    ? source.project.boundaryConditions.map((bc) => ({ name: bc.name, color: getBCColor(bc) }))
    : materialLegendRows(source.project);
  if (boundary && rows.length === 0) return;
  const widest = Math.max(0, ...rows.map((r) => ctx.measureText(r.name).width));
  const width = 20 + Math.max(widest, 40) + 12;
  const height = ROW * rows.length + 4;
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(p.x, p.y, width, height);
  ctx.strokeStyle = frame;
  ctx.strokeRect(p.x, p.y, width, height);
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  rows.forEach((row, i) => {
    const top = p.y + 2 + i * ROW;
    ctx.fillStyle = row.color;
    ctx.fillRect(p.x + 4, top + 3, 12, 12);
    if (!boundary) {
      ctx.strokeStyle = INK;
      ctx.strokeRect(p.x + 4, top + 3, 12, 12);
    }
    ctx.fillStyle = INK;
    ctx.fillText(row.name, p.x + (boundary ? 24 : 22), top + ROW / 2);
  });
}
