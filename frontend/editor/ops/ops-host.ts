// The narrow part of the editor that the region and group operations use; the Editor has it.

import type { GroupResults, Project } from '../../model/types';
import type { ProjectRecipe } from './types';

export interface OpsSelection {
  selectRegion(id: string | null): void;
  addToSelection(id: string): void;
  deleteFromSelection(id: string): void;
  clearSelection(): void;
}

export interface OpsHost {
  readonly project: Project;
  /** A recorded update: one history entry when anything changed; no notification. */
  updateProject(recipe: ProjectRecipe): void;
  /** A recorded update whose patches join the pending drag instead of the history. */
  recordDragStep(recipe: ProjectRecipe): void;
  /** `commitDrag` records the pending drag as one entry and answers whether one was pending. */
  readonly undoRedo: { commitDrag(): boolean };
  notifyChange(): void;
  readonly selection: OpsSelection;
  groupResults: GroupResults;
}
