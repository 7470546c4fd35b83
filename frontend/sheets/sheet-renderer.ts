// Draws one sheet onto the sheet canvas: paper, viewports through their rasters, annotations and
// the title block, with the selection marked. Called every frame; the viewport rasters are kept
// between frames and drawn again only when what they show changes.

import type { Viewport } from '../editor/viewport';
import { getSheetPaperSize } from '../model/defaults';
import type { Sheet, SheetViewport } from '../model/types';
import { documentTheme, themeColor, type ThemeReader } from '../ui/canvas/theme-colors';
import type { ScreenPoint } from '../ui/canvas/view-transform';
import { renderAnnotation } from './annotation-renderer';
import { screenRasterSize, type RasterSource } from './viewport-raster';
import { ViewportRasterCache } from './viewport-raster-cache';

export type SheetSelection = ReadonlySet<string> | string | null;

export const isSelected = (selection: SheetSelection, id: string): boolean =>
  typeof selection === 'string' ? selection === id : selection?.has(id) === true;

export function sheetToScreen(viewport: Pick<Viewport, 'worldToScreen'>, x: number, y: number): ScreenPoint {
  return viewport.worldToScreen(x, -y);
}

/** Top-left corner of the 180 × 50 mm title block, 5 mm inside the paper's bottom-right corner. */
export function titleBlockOrigin(paper: { width: number; height: number }): { x: number; y: number } {
  return { x: paper.width - 185, y: paper.height - 55 };
}
export const TITLE_BLOCK = { width: 180, height: 50, splits: [0.4, 0.7] } as const;

export const TITLE_CAPTIONS: readonly (readonly [string, keyof NonNullable<Sheet['titleBlock']>])[][] = [
  [['COMPANY', 'company'], ['PROJECT', 'project'], ['DRAWING NO.', 'drawingNumber']],
  [['AUTHOR', 'author'], ['DATE', 'date'], ['SCALE', 'scale']],
];

export type RasterCanvasFactory = (width: number, height: number) => { canvas: CanvasImageSource; ctx: CanvasRenderingContext2D } | null;

/** A canvas of the page's document; none where it has no 2-D context. */
export const documentCanvas: RasterCanvasFactory = (width, height) => {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  return ctx ? { canvas, ctx } : null;
};

const HANDLE = 5;

export class SheetRenderer {
  private readonly rasters: ViewportRasterCache;
  private keptFor: readonly Sheet[] | null = null;

  constructor(
    private readonly theme: ThemeReader = documentTheme,
    makeCanvas: RasterCanvasFactory = documentCanvas,
  ) {
    this.rasters = new ViewportRasterCache(makeCanvas);
  }

  accent(): string {
    return themeColor(this.theme, '--accent', '#4488ff');
  }

  render(
    ctx: CanvasRenderingContext2D,
    width: number,
    height: number,
    sheet: Sheet,
    viewport: Viewport,
    source: RasterSource,
    selection: SheetSelection,
  ): void {
    const paper = getSheetPaperSize(sheet);
    const topLeft = sheetToScreen(viewport, 0, 0);
    const w = paper.width * viewport.zoom;
    const h = paper.height * viewport.zoom;
    ctx.fillStyle = '#3a3a4a';
    ctx.fillRect(0, 0, width, height);
    ctx.fillStyle = 'rgba(0,0,0,0.3)';
    ctx.fillRect(topLeft.x + 2 * viewport.zoom, topLeft.y + 2 * viewport.zoom, w, h);
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(topLeft.x, topLeft.y, w, h);
    ctx.strokeStyle = '#999999';
    ctx.lineWidth = 1;
    ctx.strokeRect(topLeft.x, topLeft.y, w, h);
    ctx.save();
    ctx.beginPath();
    ctx.rect(topLeft.x, topLeft.y, w, h);
    ctx.clip();
    const accent = this.accent();
    if (this.keptFor !== source.project.sheets) {
      this.keptFor = source.project.sheets;
      this.rasters.keepOnly(this.keptFor);
    }
    const lightTheme = this.theme.isLight();
    for (const vp of sheet.viewports) this.renderViewport(ctx, viewport, vp, source, isSelected(selection, vp.id), accent, lightTheme);
    for (const ann of sheet.annotations) {
      renderAnnotation(ctx, viewport, ann, source, isSelected(selection, ann.id) ? accent : null);
    }
    if (sheet.titleBlock) this.renderTitleBlock(ctx, viewport, sheet, paper);
    ctx.restore();
  }

  renderViewport(
    ctx: CanvasRenderingContext2D,
    viewport: Viewport,
    vp: SheetViewport,
    source: RasterSource,
    selected: boolean,
    accent: string,
    lightTheme: boolean,
  ): void {
    const a = sheetToScreen(viewport, vp.x, vp.y);
    const b = sheetToScreen(viewport, vp.x + vp.width, vp.y + vp.height);
    const s = b.x - a.x;
    const c = b.y - a.y;
    if (!(s >= 2 && c >= 2)) return;
    const raster = this.rasters.raster(vp, screenRasterSize(s, c), source, lightTheme);
    if (raster) ctx.drawImage(raster, a.x, a.y, s, c);
    if (selected || vp.showBorder === true) {
      ctx.strokeStyle = selected ? accent : '#333333';
      ctx.lineWidth = selected ? 2 : 0.5;
      ctx.strokeRect(a.x, a.y, s, c);
    }
    if (selected) drawHandles(ctx, a, s, c, accent);
  }

  renderTitleBlock(ctx: CanvasRenderingContext2D, viewport: Viewport, sheet: Sheet, paper: { width: number; height: number }): void {
    const block = sheet.titleBlock;
    if (!block) return;
    const origin = titleBlockOrigin(paper);
    const p = sheetToScreen(viewport, origin.x, origin.y);
    const w = TITLE_BLOCK.width * viewport.zoom;
    const h = TITLE_BLOCK.height * viewport.zoom;
    ctx.fillStyle = '#fafafa';
    ctx.fillRect(p.x, p.y, w, h);
    ctx.strokeStyle = '#333333';
    ctx.lineWidth = 1;
    ctx.strokeRect(p.x, p.y, w, h);
    ctx.beginPath();
    ctx.moveTo(p.x, p.y + h / 2);
    ctx.lineTo(p.x + w, p.y + h / 2);
    for (const split of TITLE_BLOCK.splits) {
      ctx.moveTo(p.x + w * split, p.y);
      ctx.lineTo(p.x + w * split, p.y + h);
    }
    ctx.stroke();
    const lefts = [0, ...TITLE_BLOCK.splits].map((f) => p.x + w * f);
    TITLE_CAPTIONS.forEach((row, r) => {
      const top = p.y + (r * h) / 2;
      row.forEach(([caption, field], col) => {
        ctx.textAlign = 'left';
        ctx.textBaseline = 'top';
        ctx.font = '8px sans-serif';
        ctx.fillStyle = '#888888';
        ctx.fillText(caption, lefts[col] + 3, top + 3);
        ctx.textBaseline = 'alphabetic';
        ctx.font = 'bold 11px sans-serif';
        ctx.fillStyle = '#333333';
        ctx.fillText(String(block[field] ?? ''), lefts[col] + 3, top + h / 2 - 3);
      });
    });
  }
}

function drawHandles(ctx: CanvasRenderingContext2D, a: ScreenPoint, s: number, c: number, accent: string): void {
  ctx.fillStyle = '#ffffff';
  ctx.strokeStyle = accent;
  ctx.lineWidth = 1;
  for (const fx of [0, 0.5, 1]) {
    for (const fy of [0, 0.5, 1]) {
      if (fx === 0.5 && fy === 0.5) continue;
      const x = a.x + fx * s - HANDLE / 2;
      const y = a.y + fy * c - HANDLE / 2;
      ctx.fillRect(x, y, HANDLE, HANDLE);
      ctx.strokeRect(x, y, HANDLE, HANDLE);
    }
  }
}
