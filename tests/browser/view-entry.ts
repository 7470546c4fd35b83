// What the model-view browser tests bundle and hand to a page: the real editor,
// the GPU result view and the colour scale, on the page's global object.
import { Editor } from '../../frontend/editor/editor';
import { createDefaultProject } from '../../frontend/model/defaults';
import { temperatureColor } from '../../frontend/results/color-scale';
import { MeshResultView } from '../../frontend/results/mesh-result-view';

export const vandrelView = { Editor, MeshResultView, createDefaultProject, temperatureColor };
export type VandrelView = typeof vandrelView;
(globalThis as unknown as { vandrelView: VandrelView }).vandrelView = vandrelView;
