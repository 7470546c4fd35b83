// Small sheet records for the sheets' Node tests.
import type { SheetViewport } from '../../model/types';

/** A viewport with every layer on, centred on the model origin at 1:1. */
export function viewport(id: string, x: number, y: number, width: number, height: number, extra: Partial<SheetViewport> = {}): SheetViewport {
  return {
    id,
    x,
    y,
    width,
    height,
    modelCenter: { x: 0, y: 0 },
    modelScale: 1,
    showGeometry: true,
    showMaterialFills: true,
    showMesh: false,
    showTemperatureMap: true,
    showIsotherms: true,
    showFlux: false,
    showBCs: true,
    showBorder: true,
    ...extra,
  };
}

