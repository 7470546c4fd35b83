// What the boundary-condition panel does to the project. None of these notify: the model view
// shows their effect on its next frame anyway.

import { createBCFromPreset, findBoundaryPreset } from '../../model/boundary';
import type { BoundaryCondition, BoundaryPreset, EdgeRef, Project } from '../../model/types';
import type { OpsHost } from '../ops/ops-host';
import type { ProjectRecipe } from '../ops/types';

/** Shortest decimal form of each number. */
export function formatBC(condition: Pick<BoundaryCondition, 'type' | 'temperature' | 'filmCoefficient'>, adiabaticText = 'Adiabatic'): string {
  switch (condition.type) {
    case 'fixed_temp':
      return `T=${condition.temperature}°C`;
    case 'convective':
      return `h=${condition.filmCoefficient} W/m²K, T=${condition.temperature}°C`;
    case 'adiabatic':
      return adiabaticText;
    default:
      return '';
  }
}

const sameEdge = (a: EdgeRef, regionId: string, edgeIndex: number): boolean =>
  a.regionId === regionId && a.edgeIndex === edgeIndex;

/** Gives the edge to the condition, taking it from any other: an edge belongs to at most one. */
function claimEdge(draft: Project, active: BoundaryCondition, regionId: string, edgeIndex: number): void {
  for (const condition of draft.boundaryConditions) {
    if (condition.edges.some((e) => sameEdge(e, regionId, edgeIndex))) {
      condition.edges = condition.edges.filter((e) => !sameEdge(e, regionId, edgeIndex));
    }
  }
  active.edges.push({ regionId, edgeIndex });
}

/**
 * A click on an edge with a condition active: an edge of the active condition is toggled off (kept
 * with Shift); any other edge moves to it. Null without an active condition or with a stale id.
 */
export function edgeClickRecipe(
  project: Project,
  activeBcId: string | null,
  regionId: string,
  edgeIndex: number,
  shift: boolean,
): ProjectRecipe | null {
  const active = project.boundaryConditions.find((c) => c.id === activeBcId);
  if (!active) return null;
  const owned = active.edges.some((e) => sameEdge(e, regionId, edgeIndex));
  if (owned && shift) return null;
  return (draft) => {
    const target = draft.boundaryConditions.find((c) => c.id === activeBcId);
    if (!target) return;
    if (owned) target.edges = target.edges.filter((e) => !sameEdge(e, regionId, edgeIndex));
    else claimEdge(draft, target, regionId, edgeIndex);
  };
}

/**
 * A box over edges on the Boundary tab: every edge is added as by a Shift-click, all in one
 * update. Edge by edge, a box over more than 50 edges would push the whole history out and could
 * not itself be undone.
 */
export function assignEdgesRecipe(project: Project, activeBcId: string | null, edges: readonly EdgeRef[]): ProjectRecipe | null {
  const active = project.boundaryConditions.find((c) => c.id === activeBcId);
  if (!active) return null;
  return (draft) => {
    const target = draft.boundaryConditions.find((c) => c.id === activeBcId);
    if (!target) return;
    for (const { regionId, edgeIndex } of edges) {
      if (!target.edges.some((e) => sameEdge(e, regionId, edgeIndex))) claimEdge(draft, target, regionId, edgeIndex);
    }
  };
}

/** A new condition from a preset, with a fresh id and no edges; the panel makes it active. */
export function addPresetRecipe(preset: BoundaryPreset): { id: string; recipe: ProjectRecipe } {
  const condition = createBCFromPreset(preset);
  return {
    id: condition.id,
    recipe: (draft) => {
      draft.boundaryConditions.push(condition);
    },
  };
}

export type QuickPrefix = 'CEN' | 'NFRC';

/** The interior and exterior pair of a prefix, only the ones missing by name; null when both exist. */
export function addQuickPresetRecipe(project: Project, prefix: QuickPrefix): ProjectRecipe | null {
  const names = [`${prefix} Interior`, `${prefix} Exterior`];
  const missing = names.filter((name) => !project.boundaryConditions.some((c) => c.name === name));
  const presets = missing.map(findBoundaryPreset).filter((p): p is BoundaryPreset => p !== undefined);
  if (presets.length === 0) return null;
  const conditions = presets.map(createBCFromPreset);
  return (draft) => {
    draft.boundaryConditions.push(...conditions);
  };
}

export function deleteConditionRecipe(id: string): ProjectRecipe {
  return (draft) => {
    if (draft.boundaryConditions.some((c) => c.id === id)) {
      draft.boundaryConditions = draft.boundaryConditions.filter((c) => c.id !== id);
    }
  };
}

export function setConditionColorRecipe(id: string, color: string): ProjectRecipe {
  return (draft) => {
    const condition = draft.boundaryConditions.find((c) => c.id === id);
    if (condition) condition.color = color;
  };
}

/** The part of the editor a colour drag needs: drag steps and their commit, without notification. */
export type ColorDragHost = Pick<OpsHost, 'recordDragStep' | 'undoRedo'>;

/**
 * A colour picker's drag: each input step joins the pending drag, and the picker's change event
 * records them as one history entry, not one per value.
 */
export class ConditionColorEdit {
  constructor(private readonly host: ColorDragHost) {}

  input(conditionId: string, color: string): void {
    this.host.recordDragStep(setConditionColorRecipe(conditionId, color));
  }

  change(conditionId: string, color: string): void {
    this.input(conditionId, color);
    this.host.undoRedo.commitDrag();
  }
}

/** What the assignment needs of the editor. */
export interface AssignmentHost {
  readonly project: Project;
  updateProject(recipe: ProjectRecipe): void;
}

/**
 * The boundary panel's active condition and what reaches it: edge clicks from the select tool on
 * every tab, a box's edges as one batch, and the item and preset actions. The active id is not
 * saved; when its condition goes some other way (undo, a region deletion) the id is kept and edge
 * clicks do nothing until an item is clicked. Answers tell whether the project changed.
 */
export class BoundaryAssignment {
  activeBcId: string | null = null;

  constructor(private readonly host: AssignmentHost) {}

  /** An item click: it becomes active, or none when it already was. */
  toggleActive(id: string): void {
    this.activeBcId = this.activeBcId === id ? null : id;
  }

  handleEdgeClick(regionId: string, edgeIndex: number, shift: boolean): boolean {
    return this.run(edgeClickRecipe(this.host.project, this.activeBcId, regionId, edgeIndex, shift));
  }

  assignBox(edges: readonly EdgeRef[]): boolean {
    return this.run(assignEdgesRecipe(this.host.project, this.activeBcId, edges));
  }

  /** The new condition becomes active, so the next edge click assigns to it. */
  addPreset(preset: BoundaryPreset): string {
    const { id, recipe } = addPresetRecipe(preset);
    this.host.updateProject(recipe);
    this.activeBcId = id;
    return id;
  }

  addQuickPreset(prefix: QuickPrefix): boolean {
    return this.run(addQuickPresetRecipe(this.host.project, prefix));
  }

  deleteCondition(id: string): void {
    this.host.updateProject(deleteConditionRecipe(id));
    if (this.activeBcId === id) this.activeBcId = null;
  }

  private run(recipe: ProjectRecipe | null): boolean {
    if (!recipe) return false;
    this.host.updateProject(recipe);
    return true;
  }
}
