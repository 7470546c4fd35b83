// Where things lie on a sheet: model points on the paper, the grid of all sheets, the fitted
// views. Sheet millimetres run from the paper's top-left corner, y down.

import { getSheetPaperSize } from '../model/defaults';
import { isFinitePoint } from '../model/geometry';
import type { Point2D, Sheet, SheetViewport } from '../model/types';

/** Room left around a fitted paper or grid. */
const FIT_MARGIN = 1.15;
export const GRID_GAP = 20;

/** A model point (y up) on the sheet (y down), through the viewport's centre and scale. */
export function modelToSheet(vp: SheetViewport, mx: number, my: number): Point2D {
  return {
    x: vp.x + vp.width / 2 + (mx - vp.modelCenter.x) * vp.modelScale,
    y: vp.y + vp.height / 2 - (my - vp.modelCenter.y) * vp.modelScale,
  };
}

export interface ViewFit {
  /** Sheet point at the canvas centre. */
  center: Point2D;
  zoom: number;
}

/** Null while the canvas or the box has no size: a zero zoom would poison every later transform. */
export function fitBox(width: number, height: number, canvasWidth: number, canvasHeight: number): ViewFit | null {
  const zoom = Math.min(canvasWidth / (FIT_MARGIN * width), canvasHeight / (FIT_MARGIN * height));
  if (!(zoom > 0 && Number.isFinite(zoom))) return null;
  return { center: { x: width / 2, y: height / 2 }, zoom };
}

export interface GridLayout {
  columns: number;
  rows: number;
  maxPW: number;
  maxPH: number;
  gap: number;
  /** Each sheet's cell corner in grid millimetres (y down), in list order. */
  cells: Point2D[];
}

/** Columns chosen so the grid's shape comes closest to half the canvas's aspect. */
export function gridLayout(sheets: readonly Pick<Sheet, 'paperSize' | 'orientation'>[], canvasWidth: number, canvasHeight: number): GridLayout {
  const n = sheets.length;
  const aspect = canvasWidth / Math.max(1, canvasHeight);
  let columns = 1;
  let best = Infinity;
  for (let i = 1; i <= n; i++) {
    const score = Math.abs(i / Math.ceil(n / i) - aspect / 2);
    if (score < best) {
      best = score;
      columns = i;
    }
  }
  const rows = Math.max(1, Math.ceil(n / columns));
  let maxPW = 0;
  let maxPH = 0;
  for (const sheet of sheets) {
    const paper = getSheetPaperSize(sheet);
    maxPW = Math.max(maxPW, paper.width);
    maxPH = Math.max(maxPH, paper.height);
  }
  const cells = sheets.map((_, k) => ({
    x: (k % columns) * (maxPW + GRID_GAP),
    y: Math.floor(k / columns) * (maxPH + GRID_GAP),
  }));
  return { columns, rows, maxPW, maxPH, gap: GRID_GAP, cells };
}

export function gridExtent(layout: GridLayout): { width: number; height: number } {
  return {
    width: layout.columns * layout.maxPW + (layout.columns - 1) * layout.gap,
    height: layout.rows * layout.maxPH + (layout.rows - 1) * layout.gap,
  };
}

/** Index of the sheet whose whole cell holds the grid point, or -1. */
export function hitTestGrid(layout: GridLayout, x: number, y: number): number {
  return layout.cells.findIndex(
    (cell) => x >= cell.x && x <= cell.x + layout.maxPW && y >= cell.y && y <= cell.y + layout.maxPH,
  );
}

/** The mean of every region vertex that is a number: where a new viewport looks. */
export function modelCentroid(regions: readonly { vertices: readonly Point2D[] }[]): Point2D {
  let sx = 0;
  let sy = 0;
  let n = 0;
  for (const region of regions) {
    for (const v of region.vertices.filter(isFinitePoint)) {
      sx += v.x;
      sy += v.y;
      n++;
    }
  }
  return n === 0 ? { x: 0, y: 0 } : { x: sx / n, y: sy / n };
}

/** A new viewport over `box` at 1:1 on `modelCenter`, with the layers a drawing usually wants (no mesh, no flux). */
export function newViewport(id: string, box: { x: number; y: number; width: number; height: number }, modelCenter: Point2D): SheetViewport {
  return {
    id,
    x: box.x,
    y: box.y,
    width: box.width,
    height: box.height,
    modelCenter,
    modelScale: 1,
    showGeometry: true,
    showMaterialFills: true,
    showMesh: false,
    showTemperatureMap: true,
    showIsotherms: true,
    showFlux: false,
    showBCs: true,
    showBorder: true,
  };
}
