// The narrow part of the editor that the region and group operations use.

import type { Project } from '../../model/types';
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
  updateProjectDragStep(recipe: ProjectRecipe): void;
  /** Records the pending drag as one entry; false when none was pending. */
  commitDrag(): boolean;
  notifyChange(): void;
  readonly selection: OpsSelection;
  /** Forgets the stored solution of one imported group. */
  deleteGroupResults(groupId: string): void;
}
