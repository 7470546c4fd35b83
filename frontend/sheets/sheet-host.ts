// What the sheets use of the editor: the project and results to draw, the recorded update, the
// pending drag that folds a gesture into one undo entry, and a debounced autosave of their own.

import type { ProjectRecipe } from '../editor/editor-api';
import { autosaveProject } from '../model/autosave';
import type { Project } from '../model/types';
import type { RasterSource } from './viewport-raster';

export interface SheetHost extends RasterSource {
  updateProject(recipe: ProjectRecipe): void;
  /** One step of a drag; the steps enter the history as one entry at `commitDrag`. */
  recordDragStep(recipe: ProjectRecipe): void;
  readonly undoRedo: { commitDrag(): boolean };
  /** The editor's change notification: undo, redo, replaced projects, new results. */
  onChange?(callback: () => void): void;
}

/** The delay the model edits' autosave waits, so a burst of edits is written once. */
export const SHEET_AUTOSAVE_DELAY_MS = 500;

/**
 * Sheet edits are kept from the editor's change notification (it would refresh every model
 * panel), yet a crash must not lose layout work: they schedule the autosave themselves.
 */
export class SheetAutosave {
  private timer: ReturnType<typeof setTimeout> | undefined = undefined;

  constructor(
    private readonly project: () => Project,
    private readonly save: (project: Project) => void = autosaveProject,
  ) {}

  schedule(): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = undefined;
      this.save(this.project());
    }, SHEET_AUTOSAVE_DELAY_MS);
  }
}
