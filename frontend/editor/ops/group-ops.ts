// Operations on imported groups, called by the group panel.

import { deleteGroupRecipe, ungroupRecipe } from './group-recipes';
import type { OpsHost } from './ops-host';

export class GroupOps {
  constructor(private readonly host: OpsHost) {}

  /** Selects the group's region ids in order, gone ones included; no history, no notification. */
  selectGroup(id: string): void {
    const group = this.host.project.groups.find((g) => g.id === id);
    if (!group) return;
    const { selection } = this.host;
    selection.clearSelection();
    for (const regionId of group.regionIds) selection.addToSelection(regionId);
  }

  /** Also clears the stored results under an id that names no group. */
  deleteGroup(id: string): void {
    this.host.updateProject(deleteGroupRecipe(this.host.project, id));
    delete this.host.groupResults[id];
    this.host.selection.clearSelection();
    this.host.notifyChange();
  }

  ungroupGroup(id: string): void {
    this.host.updateProject(ungroupRecipe(id));
    delete this.host.groupResults[id];
    this.host.notifyChange();
  }
}
