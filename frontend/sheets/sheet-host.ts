// What the sheets use of the editor: the project and results to draw, the recorded update (which
// also schedules the editor's autosave) and the pending drag that folds a gesture into one undo entry.

import type { ProjectRecipe } from '../editor/ops/types';
import type { RasterSource } from './viewport-raster';

export interface SheetHost extends RasterSource {
  updateProject(recipe: ProjectRecipe): void;
  /** One step of a drag; the steps enter the history as one entry at `commitDrag`. */
  recordDragStep(recipe: ProjectRecipe): void;
  readonly undoRedo: { commitDrag(): boolean };
  /** The editor's change notification: undo, redo, replaced projects, new results. */
  onChange?(callback: () => void): void;
}
