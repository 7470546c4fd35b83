// The sheet view's viewport rasters, kept between frames: a raster is drawn again only when
// what it shows changed (results, model, the viewport's content settings, its size on screen,
// the theme), so a frame without such a change only composites.

import type { SheetViewport } from '../model/types';
import type { RasterCanvasFactory } from './sheet-renderer';
import { rasterInputs, rasterizeViewport, type RasterSize, type RasterSource } from './viewport-raster';

interface KeptRaster {
  canvas: CanvasImageSource;
  inputs: readonly unknown[];
}

const sameInputs = (a: readonly unknown[], b: readonly unknown[]): boolean => a.length === b.length && a.every((v, i) => Object.is(v, b[i]));

export class ViewportRasterCache {
  private readonly rasters = new Map<string, KeptRaster>();

  constructor(private readonly makeCanvas: RasterCanvasFactory) {}

  /** The viewport's raster at this size; null when no canvas can be had. */
  raster(vp: SheetViewport, size: RasterSize, source: RasterSource, lightTheme: boolean): CanvasImageSource | null {
    const inputs = [...rasterInputs(vp, size, source), lightTheme];
    const kept = this.rasters.get(vp.id);
    if (kept && sameInputs(kept.inputs, inputs)) return kept.canvas;
    // A fresh canvas each time, so no drawing state is carried over from the last picture.
    const raster = this.makeCanvas(size.width, size.height);
    if (!raster) {
      this.rasters.delete(vp.id);
      return null;
    }
    rasterizeViewport(raster.ctx, size, vp, source, 1);
    this.rasters.set(vp.id, { canvas: raster.canvas, inputs });
    return raster.canvas;
  }

  /** Lets go of the rasters of viewports that are no longer on any of these sheets. */
  keepOnly(sheets: readonly { viewports: readonly SheetViewport[] }[]): void {
    const present = new Set(sheets.flatMap((s) => s.viewports.map((v) => v.id)));
    for (const id of this.rasters.keys()) if (!present.has(id)) this.rasters.delete(id);
  }
}
