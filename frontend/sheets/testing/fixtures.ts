// Small sheet records for the sheets' Node tests.
import type { SheetViewport } from '../../model/types';
import { newViewport } from '../sheet-layout';

/** A new viewport's layers, centred on the model origin at 1:1. */
export function viewport(id: string, x: number, y: number, width: number, height: number, extra: Partial<SheetViewport> = {}): SheetViewport {
  return { ...newViewport(id, { x, y, width, height }, { x: 0, y: 0 }), ...extra };
}
