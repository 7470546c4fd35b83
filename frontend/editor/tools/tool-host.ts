// The part of the editor the model view's tools use; the `Editor` has it, and Node tests drive the
// tools through a real editor on a fake canvas.

import type { EdgeRef, Point2D, Project, Region, TabId } from '../../model/types';
import type { ViewTransform } from '../../ui/canvas/view-transform';
import type { ProjectRecipe } from '../ops/types';

export interface ToolHost {
  readonly project: Project;
  readonly viewport: ViewTransform;
  readonly activeTab: TabId;
  /** Regions under the cursor; the frame draws a badge above 1. */
  overlapCount: number;
  readonly selection: { getSelectedRegionIds(): ReadonlySet<string>; clearSelection(): void };
  selectRegion(id: string | null): void;
  toggleSelection(id: string): void;
  addToSelection(id: string): void;
  getSelectedRegions(): Region[];
  fireEdgeClick(regionId: string, edgeIndex: number, shift?: boolean): void;
  /** A Boundary-tab box's edges, handed over as one list so they become one recorded update. */
  fireEdgeBox(edges: readonly EdgeRef[]): void;
  addRegion(vertices: readonly Point2D[]): void;
  moveRegion(id: string, dx: number, dy: number): void;
  /** One step of a vertex or edge drag, joining the pending drag. */
  recordDragStep(recipe: ProjectRecipe): void;
  commitMove(): void;
  /** The canvas's top-left corner in the window, for the floating inputs. */
  canvasOrigin(): { left: number; top: number };
}

/** The snapped position, or the raw one when nothing snapped. */
export const pointOf = (context: { worldPos: Point2D; snappedPos: Point2D | null }): Point2D =>
  context.snappedPos ?? context.worldPos;
