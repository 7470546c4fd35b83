// What the sheet editor draws beyond the sheet itself: the viewport-edit frame, the tool's overlay
// and the snap mark in the single view; every sheet in its cell in the grid view.

import { Viewport } from '../editor/viewport';
import { getSheetPaperSize } from '../model/defaults';
import type { SheetViewport } from '../model/types';
import { documentTheme, themeColor } from '../ui/canvas/theme-colors';
import type { SheetEditor } from './sheet-editor';

const EDIT_ORANGE = '#ff6600';

export function renderEditOverlay(se: SheetEditor, ctx: CanvasRenderingContext2D, edited: SheetViewport | null): void {
  if (edited) {
    const a = se.viewport.worldToScreen(edited.x, -edited.y);
    const b = se.viewport.worldToScreen(edited.x + edited.width, -(edited.y + edited.height));
    ctx.save();
    ctx.strokeStyle = EDIT_ORANGE;
    ctx.lineWidth = 3;
    ctx.setLineDash([6, 4]);
    ctx.strokeRect(a.x, a.y, b.x - a.x, b.y - a.y);
    ctx.setLineDash([]);
    ctx.font = 'bold 11px sans-serif';
    ctx.fillStyle = EDIT_ORANGE;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText('✎ Edit viewport content — drag to pan, Esc to exit', a.x + 4, a.y - 4);
    ctx.restore();
  }
  se.toolHandler.renderOverlay?.(ctx);
  if (se.snapIndicator) {
    const p = se.viewport.worldToScreen(se.snapIndicator.x, -se.snapIndicator.y);
    ctx.save();
    ctx.strokeStyle = '#ff4488';
    ctx.lineWidth = 1.5;
    ctx.beginPath();
    ctx.moveTo(p.x, p.y - 5);
    ctx.lineTo(p.x + 5, p.y);
    ctx.lineTo(p.x, p.y + 5);
    ctx.lineTo(p.x - 5, p.y);
    ctx.closePath();
    ctx.stroke();
    ctx.restore();
  }
}

export function renderGridFrame(se: SheetEditor, ctx: CanvasRenderingContext2D): void {
  const sheets = se.editor.project.sheets;
  if (sheets.length === 0) return;
  const { width, height } = se.canvas;
  ctx.clearRect(0, 0, width, height);
  ctx.fillStyle = themeColor(documentTheme, '--bg', '#0a0a1a');
  ctx.fillRect(0, 0, width, height);
  const layout = se.getGridLayout();
  const active = se.activeSheet;
  const accent = se.renderer.accent();
  const zoom = se.viewport.zoom;
  sheets.forEach((sheet, k) => {
    const cell = layout.cells[k];
    const paper = getSheetPaperSize(sheet);
    const corner = se.viewport.worldToScreen(cell.x, -cell.y);
    const w = paper.width * zoom;
    const h = paper.height * zoom;
    if (w < 2 || h < 2 || corner.x > width || corner.y > height || corner.x + w < 0 || corner.y + h < 0) return;
    // The sheet draws in its own coordinates: a view whose centre moves by the cell's corner.
    const cellView = new Viewport();
    cellView.resize(se.viewport.width, se.viewport.height);
    cellView.zoom = zoom;
    cellView.offsetX = se.viewport.offsetX - cell.x;
    cellView.offsetY = se.viewport.offsetY + cell.y;
    const isActive = sheet.id === active?.id;
    ctx.save();
    ctx.beginPath();
    ctx.rect(corner.x - 4, corner.y - 4, w + 8, h + 8);
    ctx.clip();
    const selection = isActive && se.selectedIds.length > 0 ? new Set(se.selectedIds) : null;
    se.renderer.render(ctx, width, height, sheet, cellView, se.editor, selection);
    ctx.restore();
    ctx.font = `${Math.max(10, Math.round(12 * zoom))}px sans-serif`;
    ctx.fillStyle = isActive ? accent : '#888888';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(sheet.name, corner.x, corner.y - 4);
    if (isActive) {
      ctx.strokeStyle = accent;
      ctx.lineWidth = 2;
      ctx.strokeRect(corner.x - 2, corner.y - 2, w + 4, h + 4);
    }
  });
}
