// Shapes shared by the region, group and panel recipes: a recipe is what a recorded update runs on
// a writable working copy of the project; a plan is a recipe worked out against one snapshot,
// with the selection it leaves behind, or the reason it was refused.

import type { Draft } from 'immer';
import type { Project } from '../../model/types';

export type ProjectRecipe = (draft: Draft<Project>) => void;

/** How an operation leaves the region selection. */
export type SelectionAfter =
  | { kind: 'only'; ids: readonly string[] }
  | { kind: 'without'; id: string }
  | { kind: 'unchanged' };

/**
 * Why an operation changed nothing. "several-pieces" and "holes": the polygon result would have
 * lost part of the shape, since a region keeps only one outline without holes.
 * "vertex-not-a-number": a region holds a coordinate that is no finite number (a file's null).
 */
export type OpRefusal = 'missing-region' | 'not-merged' | 'several-pieces' | 'holes' | 'vertex-not-a-number';

export interface RegionEdit {
  recipe: ProjectRecipe;
  selection: SelectionAfter;
}

export type OpPlan = { ok: true; edit: RegionEdit } | { ok: false; reason: OpRefusal };

/** What a region operation tells its caller (the tool strip alerts on a refusal). */
export type OpOutcome = { done: true } | { done: false; reason: OpRefusal };

export const selectOnly = (...ids: string[]): SelectionAfter => ({ kind: 'only', ids });
export const refused = (reason: OpRefusal): OpPlan => ({ ok: false, reason });
