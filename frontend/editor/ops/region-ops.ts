// The region operations the editor forwards: each is one recorded update and one undo step, except
// a drag, whose steps join the pending drag and become one entry at the release.

import type { Point2D } from '../../model/types';
import { planMerge, planSplit, planSubtract, planUnmerge } from './boolean-recipes';
import type { OpsHost } from './ops-host';
import { moveRegionRecipe, planAddRegion, planDeleteRegion } from './region-recipes';
import type { OpOutcome, OpPlan, ProjectRecipe, RegionEdit } from './types';

export class RegionOps {
  constructor(private readonly host: OpsHost) {}

  addRegion(vertices: readonly Point2D[]): void {
    this.apply(planAddRegion(this.host.project, vertices));
  }

  deleteRegion(id: string): void {
    this.apply(planDeleteRegion(id));
  }

  moveRegion(id: string, dx: number, dy: number): void {
    this.dragStep(moveRegionRecipe(id, dx, dy));
  }

  /** A step of any drag (region, vertex, edge): the view follows at once; history waits for the release. */
  dragStep(recipe: ProjectRecipe): void {
    this.host.recordDragStep(recipe);
  }

  commitMove(): void {
    if (this.host.undoRedo.commitDrag()) this.host.notifyChange();
  }

  mergeRegions(aId: string, bId: string): OpOutcome {
    return this.applyPlan(planMerge(this.host.project, aId, bId));
  }

  subtractRegions(aId: string, bId: string): OpOutcome {
    return this.applyPlan(planSubtract(this.host.project, aId, bId));
  }

  splitRegions(aId: string, bId: string): OpOutcome {
    return this.applyPlan(planSplit(this.host.project, aId, bId));
  }

  unmergeRegion(id: string): OpOutcome {
    return this.applyPlan(planUnmerge(this.host.project, id));
  }

  private applyPlan(plan: OpPlan): OpOutcome {
    if (!plan.ok) return { done: false, reason: plan.reason };
    this.apply(plan.edit);
    return { done: true };
  }

  private apply({ recipe, selection }: RegionEdit): void {
    this.host.updateProject(recipe);
    const { selection: model } = this.host;
    if (selection.kind === 'only') {
      const [first = null, ...rest] = selection.ids;
      model.selectRegion(first);
      for (const id of rest) model.addToSelection(id);
    } else if (selection.kind === 'without') {
      model.deleteFromSelection(selection.id);
    }
    this.host.notifyChange();
  }
}
