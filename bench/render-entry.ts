// What the render benchmark bundles into the page: the model-view entry plus
// the isotherm contouring and its typed-array reference.
import { vandrelView } from '../tests/browser/view-entry';
import { extractIsotherms, isothermLevels } from '../frontend/results/isotherms';
import { contourTyped } from './render-contour-reference';

export const vandrelRenderBench = { ...vandrelView, extractIsotherms, isothermLevels, contourTyped };
export type VandrelRenderBench = typeof vandrelRenderBench;
(globalThis as unknown as { vandrelRenderBench: VandrelRenderBench }).vandrelRenderBench = vandrelRenderBench;
