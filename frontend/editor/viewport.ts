// World-to-screen transform of a model view: millimetres with y up, canvas pixels with y down.
// The editor owns one for the model canvas; the sheets and the PDF export make their own and set
// `offsetX`, `offsetY` and `zoom` directly.

import { boundingBox } from '../model/geometry';
import type { Point2D } from '../model/types';
import type { ScreenPoint, ViewTransform } from '../ui/canvas/view-transform';

export const MIN_ZOOM = 0.01;
export const MAX_ZOOM = 1000;
/** Room left around fitted regions. */
const FIT_MARGIN = 1.2;
/** Below this extent (mm) in both directions there is nothing to fit. */
const FIT_MIN_EXTENT = 1e-6;

export class Viewport implements ViewTransform {
  /** World point at the canvas centre, mm. */
  offsetX = 0;
  offsetY = 0;
  /** Pixels per millimetre. */
  zoom = 1;
  onZoomChange: (() => void) | undefined = undefined;
  private canvasWidth = 0;
  private canvasHeight = 0;

  get width(): number {
    return this.canvasWidth;
  }

  get height(): number {
    return this.canvasHeight;
  }

  resize(width: number, height: number): void {
    this.canvasWidth = width;
    this.canvasHeight = height;
  }

  worldToScreen(x: number, y: number): ScreenPoint {
    return {
      x: (x - this.offsetX) * this.zoom + this.canvasWidth / 2,
      y: -(y - this.offsetY) * this.zoom + this.canvasHeight / 2,
    };
  }

  screenToWorld(sx: number, sy: number): Point2D {
    return {
      x: (sx - this.canvasWidth / 2) / this.zoom + this.offsetX,
      y: -(sy - this.canvasHeight / 2) / this.zoom + this.offsetY,
    };
  }

  /** Zooms by `factor` keeping the world point under (sx, sy) in place. */
  zoomAt(sx: number, sy: number, factor: number): void {
    const before = this.screenToWorld(sx, sy);
    this.zoom = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, this.zoom * factor));
    const after = this.screenToWorld(sx, sy);
    this.offsetX += before.x - after.x;
    this.offsetY += before.y - after.y;
    this.onZoomChange?.();
  }

  /** Moves the content with the pointer by (dx, dy) screen pixels. */
  pan(dx: number, dy: number): void {
    this.offsetX -= dx / this.zoom;
    this.offsetY += dy / this.zoom;
  }

  resetZoom(): void {
    this.zoom = 1;
    this.offsetX = 0;
    this.offsetY = 0;
    this.onZoomChange?.();
  }

  /**
   * Fits the bounding box of the regions' vertices that are numbers into the canvas. The zoom
   * clamp is not applied here; the next `zoomAt` brings an extreme fit back into range.
   */
  zoomToFit(regions: readonly { readonly vertices: readonly Point2D[] }[]): void {
    const box = boundingBox(regions.flatMap((region) => region.vertices));
    if (!box) return;
    const { minX, minY, maxX, maxY } = box;
    const boxWidth = maxX - minX;
    const boxHeight = maxY - minY;
    if (boxWidth < FIT_MIN_EXTENT && boxHeight < FIT_MIN_EXTENT) return;
    // A hidden canvas has no size; a zero zoom would turn every later transform into NaN.
    if (!(this.canvasWidth > 0 && this.canvasHeight > 0)) return;
    // A zero extent gives an infinite term, so the other direction decides.
    const zoom = Math.min(this.canvasWidth / (boxWidth * FIT_MARGIN), this.canvasHeight / (boxHeight * FIT_MARGIN));
    // Coordinates near the float limit overflow the extent and would give a zoom of 0.
    if (!(zoom > 0 && Number.isFinite(zoom))) return;
    this.zoom = zoom;
    this.offsetX = (minX + maxX) / 2;
    this.offsetY = (minY + maxY) / 2;
    this.onZoomChange?.();
  }
}
