// An editor stand-in for Node tests of the operations and panel recipes: recorded updates through
// Immer with the real undo history and selection model, and counters for what tests look at.

import { enablePatches, freeze, produceWithPatches, setAutoFreeze } from 'immer';
import type { Project } from '../../../model/types';
import { SelectionModel } from '../../selection-model';
import { UndoHistory } from '../../undo-history';
import type { OpsHost } from '../ops-host';
import type { ProjectRecipe } from '../types';

enablePatches();
setAutoFreeze(true);

export class FakeOpsHost implements OpsHost {
  project: Project;
  readonly history = new UndoHistory();
  readonly selection: SelectionModel;
  notifications = 0;
  readonly groupResults = new Map<string, unknown>();

  constructor(project: Project) {
    this.project = freeze(project, true);
    this.selection = new SelectionModel(() => this.project);
  }

  updateProject(recipe: ProjectRecipe): void {
    const [next, patches, inverse] = produceWithPatches(this.project, recipe);
    this.project = next;
    if (patches.length > 0) this.history.pushPatches(patches, inverse);
  }

  updateProjectDragStep(recipe: ProjectRecipe): void {
    const [next, patches, inverse] = produceWithPatches(this.project, recipe);
    this.project = next;
    this.history.addDragStep(patches, inverse);
  }

  commitDrag(): boolean {
    return this.history.commitDrag();
  }

  notifyChange(): void {
    this.notifications++;
  }

  deleteGroupResults(groupId: string): void {
    this.groupResults.delete(groupId);
  }

  undo(): void {
    const previous = this.history.undo(this.project);
    if (previous) this.project = previous;
  }

  redo(): void {
    const next = this.history.redo(this.project);
    if (next) this.project = next;
  }

  selectedIds(): string[] {
    return [...this.selection.getSelectedRegionIds()];
  }
}
