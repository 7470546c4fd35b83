// What the model-view browser tests bundle and hand to a page: the real editor,
// the GPU result view and the colour scale, on the page's global object.
import { Editor } from '../../frontend/editor/editor';
import { createDefaultProject } from '../../frontend/model/defaults';
import { temperatureColor } from '../../frontend/results/drawing/color-scale';
import { MeshResultView } from '../../frontend/results/drawing/mesh-result-view';

/**
 * A GPU result view for an editor, and `started`, which settles once the start the editor
 * gives it has ended either way (after the editor's own handling of the outcome).
 */
function watchedView(): { view: MeshResultView; started: Promise<void> } {
  const view = new MeshResultView();
  const init = view.init.bind(view);
  const started = new Promise<void>((ended) => {
    view.init = (...args) => {
      const starting = init(...args);
      starting.then(ended, () => ended());
      return starting;
    };
  });
  return { view, started };
}

export const vandrelView = { Editor, MeshResultView, createDefaultProject, temperatureColor, watchedView };
export type VandrelView = typeof vandrelView;
(globalThis as unknown as { vandrelView: VandrelView }).vandrelView = vandrelView;
