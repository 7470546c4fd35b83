// The boundary and material legends in the model view's bottom-left corner.

import { CANVAS_TEXT, CANVAS_TEXT_BOX, CANVAS_TEXT_DIM } from '../../ui/canvas/canvas-text';

export const UI_FONT = '-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif';
const ROW = 20;

export interface BCLegendRow {
  name: string;
  color: string;
}

export interface MaterialLegendRow {
  text: string;
  color: string;
}

function legendBox(ctx: CanvasRenderingContext2D, top: number, width: number, height: number): void {
  ctx.beginPath();
  ctx.roundRect(10, top, width, height, 6);
  ctx.fillStyle = CANVAS_TEXT_BOX;
  ctx.fill();
  ctx.strokeStyle = 'rgba(255, 255, 255, 0.08)';
  ctx.lineWidth = 1;
  ctx.stroke();
}

function widest(ctx: CanvasRenderingContext2D, texts: readonly string[]): number {
  return texts.reduce((w, t) => Math.max(w, ctx.measureText(t).width), 0);
}

export function renderBCLegend(ctx: CanvasRenderingContext2D, canvasHeight: number, rows: readonly BCLegendRow[]): void {
  if (rows.length === 0) return;
  ctx.font = `11px ${UI_FONT}`;
  const width = 36 + widest(ctx, rows.map((r) => r.name)) + 10;
  const height = 20 + ROW * rows.length;
  const top = canvasHeight - height - 10;
  legendBox(ctx, top, width, height);
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  rows.forEach((row, k) => {
    const y = top + 10 + ROW * k + 10;
    ctx.strokeStyle = row.color;
    ctx.lineWidth = 3;
    ctx.lineCap = 'round';
    ctx.beginPath();
    ctx.moveTo(20, y);
    ctx.lineTo(38, y);
    ctx.stroke();
    ctx.lineCap = 'butt';
    ctx.fillStyle = CANVAS_TEXT_DIM;
    ctx.fillText(row.name, 46, y);
  });
}

export function renderMaterialsLegend(ctx: CanvasRenderingContext2D, canvasHeight: number, rows: readonly MaterialLegendRow[]): void {
  if (rows.length === 0) return;
  const title = 'Materials';
  ctx.font = `bold 11px ${UI_FONT}`;
  const titleWidth = ctx.measureText(title).width;
  ctx.font = `11px ${UI_FONT}`;
  const width = 30 + Math.max(titleWidth, widest(ctx, rows.map((r) => r.text))) + 10;
  const height = 40 + ROW * rows.length;
  const top = canvasHeight - height - 10;
  legendBox(ctx, top, width, height);

  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  ctx.font = `bold 11px ${UI_FONT}`;
  ctx.fillStyle = CANVAS_TEXT;
  ctx.fillText(title, 20, top + 20);
  ctx.strokeStyle = 'rgba(255, 255, 255, 0.06)';
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(20, top + 30);
  ctx.lineTo(width, top + 30);
  ctx.stroke();

  ctx.font = `11px ${UI_FONT}`;
  rows.forEach((row, k) => {
    const y = top + 10 + ROW * (k + 1) + 10;
    ctx.beginPath();
    ctx.roundRect(20, y - 6, 12, 12, 2);
    ctx.fillStyle = row.color;
    ctx.fill();
    ctx.strokeStyle = 'rgba(255, 255, 255, 0.12)';
    ctx.lineWidth = 0.5;
    ctx.stroke();
    ctx.fillStyle = CANVAS_TEXT_DIM;
    ctx.fillText(row.text, 40, y);
  });
}
