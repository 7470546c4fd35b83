// What the sheets use of the editor: the project and results to draw, the recorded update, the
// pending drag that folds a gesture into one undo entry, and the editor's debounced autosave.

import type { ProjectRecipe } from '../editor/ops/types';
import type { RasterSource } from './viewport-raster';

export interface SheetHost extends RasterSource {
  updateProject(recipe: ProjectRecipe): void;
  /** One step of a drag; the steps enter the history as one entry at `commitDrag`. */
  recordDragStep(recipe: ProjectRecipe): void;
  readonly undoRedo: { commitDrag(): boolean };
  /** The editor's change notification: undo, redo, replaced projects, new results. */
  onChange?(callback: () => void): void;
  /**
   * Sheet edits are kept from the change notification (it would refresh every model panel),
   * yet a crash must not lose layout work: they restart the editor's autosave timer.
   */
  scheduleAutosave(): void;
}
