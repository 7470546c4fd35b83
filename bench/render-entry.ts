// What the render benchmark bundles into the page: the model-view entry, the
// isotherm contouring and its typed-array reference, and the sheet renderer.
import { vandrelView } from '../tests/browser/view-entry';
import { GeometryRenderer } from '../frontend/editor/renderers/geometry-renderer';
import { Viewport } from '../frontend/editor/viewport';
import { createDefaultSheet } from '../frontend/model/defaults';
import { extractIsotherms, isothermLevels } from '../frontend/results/calc/isotherms';
import { newViewport } from '../frontend/sheets/sheet-layout';
import { SheetRenderer } from '../frontend/sheets/sheet-renderer';
import { contourTyped } from './render-contour-reference';

export const vandrelRenderBench = {
  ...vandrelView,
  extractIsotherms,
  isothermLevels,
  contourTyped,
  GeometryRenderer,
  Viewport,
  SheetRenderer,
  createDefaultSheet,
  newViewport,
};
export type VandrelRenderBench = typeof vandrelRenderBench;
(globalThis as unknown as { vandrelRenderBench: VandrelRenderBench }).vandrelRenderBench = vandrelRenderBench;
