// One sheet drawn onto a PDF page, in millimetres from the page's top-left corner: viewports as
// 150-dpi images, annotations and the title block as vectors and text. The page is reached through
// the few jsPDF calls named here, so tests can record them.

import { getBCColor } from '../model/boundary';
import type { Sheet, SheetAnnotation, SheetViewport } from '../model/types';
import { rampColor, toByte } from '../results/drawing/color-scale';
import { helveticaCanEncode, UNICODE_FONT } from './pdf-fonts';
import { colorSpan, dimensionLabel, materialLegendRows, parseHexColor, tableRows, temperatureLegendLabels } from './sheet-content';
import { getSheetPaperSize } from '../model/defaults';
import { TITLE_BLOCK, TITLE_CAPTIONS, titleBlockOrigin, type RasterCanvasFactory } from './sheet-renderer';
import { pdfRasterSize, rasterizeViewport, type RasterSource } from './viewport-raster';

type RGB = [number, number, number];

export interface PdfSurface {
  setFont(name: string, style: string): unknown;
  setFontSize(size: number): unknown;
  setTextColor(r: number, g: number, b: number): unknown;
  setDrawColor(r: number, g: number, b: number): unknown;
  setFillColor(r: number, g: number, b: number): unknown;
  setLineWidth(width: number): unknown;
  text(text: string, x: number, y: number, options?: { align?: 'left' | 'center' }): unknown;
  rect(x: number, y: number, w: number, h: number, style?: string): unknown;
  line(x1: number, y1: number, x2: number, y2: number): unknown;
  triangle(x1: number, y1: number, x2: number, y2: number, x3: number, y3: number, style?: string): unknown;
  addImage(image: HTMLCanvasElement | string, format: string, x: number, y: number, w: number, h: number): unknown;
}

const INK: RGB = [50, 50, 50];
const FRAME: RGB = [100, 100, 100];

export interface PageContext {
  doc: PdfSurface;
  source: RasterSource;
  /** Whether DejaVu Sans was embedded in this document. */
  unicodeFont: boolean;
  makeCanvas: RasterCanvasFactory;
}

interface TextStyle {
  size: number;
  bold?: boolean;
  color: RGB;
  align?: 'left' | 'center';
}

function text(pc: PageContext, value: string, x: number, y: number, style: TextStyle): void {
  const { doc } = pc;
  const font = pc.unicodeFont && !helveticaCanEncode(value) ? UNICODE_FONT : 'helvetica';
  doc.setFont(font, style.bold ? 'bold' : 'normal');
  doc.setFontSize(style.size);
  doc.setTextColor(...style.color);
  doc.text(value, x, y, style.align ? { align: style.align } : undefined);
}

export function drawSheetPage(pc: PageContext, sheet: Sheet): void {
  for (const vp of sheet.viewports) drawViewport(pc, vp);
  for (const ann of sheet.annotations) drawAnnotation(pc, ann);
  if (sheet.titleBlock) drawTitleBlock(pc, sheet);
}

function drawViewport(pc: PageContext, vp: SheetViewport): void {
  const size = pdfRasterSize(vp.width, vp.height);
  if (!size) return;
  const raster = pc.makeCanvas(size.width, size.height);
  if (raster) {
    rasterizeViewport(raster.ctx, size, vp, pc.source, 0.8);
    pc.doc.addImage(raster.canvas as HTMLCanvasElement, 'PNG', vp.x, vp.y, vp.width, vp.height);
  }
  pc.doc.setDrawColor(...FRAME);
  pc.doc.setLineWidth(0.2);
  pc.doc.rect(vp.x, vp.y, vp.width, vp.height, 'S');
}

/** Tip on T, pointing away from F; nothing when the two are under 0.1 mm apart. */
function arrowhead(doc: PdfSurface, tx: number, ty: number, fx: number, fy: number, a: number): void {
  const length = Math.hypot(tx - fx, ty - fy);
  if (length < 0.1) return;
  const ux = (tx - fx) / length;
  const uy = (ty - fy) / length;
  const nx = -uy;
  const ny = ux;
  doc.setFillColor(...INK);
  doc.triangle(tx, ty, tx - a * ux + 0.35 * a * nx, ty - a * uy + 0.35 * a * ny, tx - a * ux - 0.35 * a * nx, ty - a * uy - 0.35 * a * ny, 'F');
}

function drawAnnotation(pc: PageContext, ann: SheetAnnotation): void {
  const { doc } = pc;
  switch (ann.type) {
    case 'text':
      text(pc, ann.data.text, ann.x, ann.y + ann.data.fontSize * 0.35, {
        size: ann.data.fontSize,
        bold: ann.data.bold,
        color: parseHexColor(ann.data.color),
      });
      return;
    case 'dimension': {
      const { x2, y2 } = ann.data;
      doc.setDrawColor(...INK);
      doc.setLineWidth(0.15);
      doc.line(ann.x, ann.y, x2, y2);
      arrowhead(doc, ann.x, ann.y, x2, y2, 2);
      arrowhead(doc, x2, y2, ann.x, ann.y, 2);
      const label = dimensionLabel(ann.x, ann.y, x2, y2, (ann.data as { text?: unknown }).text);
      text(pc, label, (ann.x + x2) / 2, (ann.y + y2) / 2 - 1, { size: 8, color: INK, align: 'center' });
      return;
    }
    case 'arrow':
      doc.setDrawColor(...INK);
      doc.setLineWidth(0.2);
      doc.line(ann.x, ann.y, ann.data.x2, ann.data.y2);
      arrowhead(doc, ann.data.x2, ann.data.y2, ann.x, ann.y, 2);
      if (ann.data.label) text(pc, ann.data.label, ann.x + 1, ann.y - 1, { size: 8, color: INK });
      return;
    case 'table':
      drawTable(pc, ann.x, ann.y, ann.data.tableType);
      return;
    case 'legend':
      drawLegend(pc, ann.x, ann.y, ann.data.legendType);
  }
}

function drawTable(pc: PageContext, x: number, y: number, tableType: string): void {
  const { doc } = pc;
  const rows = tableRows(tableType, pc.source.project, pc.source.results);
  const COL = 35;
  const ROW = 5;
  rows.forEach((row, i) => {
    const top = y + i * ROW;
    if (i === 0) {
      doc.setFillColor(230, 230, 230);
      doc.rect(x, top, 2 * COL, ROW, 'F');
    }
    doc.setDrawColor(...FRAME);
    doc.setLineWidth(0.1);
    doc.rect(x, top, 2 * COL, ROW, 'S');
    doc.line(x + COL, top, x + COL, top + ROW);
    row.forEach((cell, col) => text(pc, cell, x + col * COL + 1, top + 3.5, { size: 7, bold: i === 0, color: INK }));
  });
}

function drawLegend(pc: PageContext, x: number, y: number, legendType: string): void {
  const { doc, source } = pc;
  if (legendType === 'temperature') {
    if (!source.results) return;
    for (let r = 0; r < 40; r++) {
      const [cr, cg, cb] = rampColor(1 - r / 40).map(toByte);
      doc.setFillColor(cr, cg, cb);
      doc.rect(x, y + r, 5, 1.1, 'F');
    }
    doc.setDrawColor(80, 80, 80);
    doc.setLineWidth(0.1);
    doc.rect(x, y, 5, 40, 'S');
    const display = source.project.resultsDisplay;
    temperatureLegendLabels(colorSpan(display, source.results), display.decimalPlaces).forEach((label, i) =>
      text(pc, label, x + 6, y + (i / 4) * 40 + 1.5, { size: 6, color: INK }),
    );
    return;
  }
  // Boundary rows take the condition's colour without a frame, as on screen.
  const boundary = legendType === 'boundary';
  const rows = boundary
    ? source.project.boundaryConditions.map((bc) => ({ name: bc.name, color: getBCColor(bc) }))
    : materialLegendRows(source.project);
  rows.forEach((row, i) => {
    const top = y + i * 5;
    doc.setFillColor(...parseHexColor(row.color));
    doc.rect(x, top, 4, 4, 'F');
    if (!boundary) {
      doc.setDrawColor(80, 80, 80);
      doc.setLineWidth(0.1);
      doc.rect(x, top, 4, 4, 'S');
    }
    text(pc, row.name, x + 6, top + 3, { size: 7, color: INK });
  });
}

function drawTitleBlock(pc: PageContext, sheet: Sheet): void {
  const { doc } = pc;
  const block = sheet.titleBlock!;
  const { x, y } = titleBlockOrigin(getSheetPaperSize(sheet));
  const { width: w, height: h, splits } = TITLE_BLOCK;
  doc.setDrawColor(...INK);
  doc.setLineWidth(0.3);
  doc.rect(x, y, w, h, 'S');
  doc.line(x, y + h / 2, x + w, y + h / 2);
  for (const split of splits) doc.line(x + w * split, y, x + w * split, y + h);
  const lefts = [0, ...splits].map((f) => x + w * f);
  TITLE_CAPTIONS.forEach((row, r) => {
    const top = y + (r * h) / 2;
    row.forEach(([caption, field], col) => {
      text(pc, caption, lefts[col] + 1.5, top + 3, { size: 6, color: [150, 150, 150] });
      text(pc, String(block[field] ?? ''), lefts[col] + 1.5, top + h / 2 - 2, { size: 9, bold: true, color: INK });
    });
  });
}
