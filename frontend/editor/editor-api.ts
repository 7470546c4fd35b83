// What panels, menus and other subsystems use of the editor. Panels take this type, so each can
// be tested against a small fake instead of the whole editor.

import type { PreviewMesh } from '../mesh/types';
import type { EdgeRef, GroupResults, Point2D, Project, Region, RegionOverlap, Results, TabId } from '../model/types';
import type { MeshView } from './editor-parts';
import type { OpOutcome, ProjectRecipe } from './ops/types';
import type { ToolManager } from './tool-manager';
import type { Viewport } from './viewport';

/** What a whole-project replacement brings besides the project. */
export interface ReplacementData {
  results?: Results | null;
  groupResults?: GroupResults | null;
}

export interface EditorApi {
  readonly project: Project;
  /** The only way to edit the project: one undo entry when anything changed, the autosave, no notification. */
  updateProject(recipe: ProjectRecipe): void;
  /** Panels refresh and the autosave is scheduled 500 ms later. */
  notifyChange(): void;
  /** One step of a gesture (a drag, a colour picker's drag): joins the pending entry, the autosave, no notification. */
  recordDragStep(recipe: ProjectRecipe): void;
  /** `commitDrag` records the pending gesture as one entry. */
  readonly undoRedo: { commitDrag(): boolean };
  onChange(callback: () => void): void;
  onSelectionChange(callback: () => void): void;
  onMouseMove(callback: (worldPos: Point2D) => void): void;
  onEdgeClick(callback: (regionId: string, edgeIndex: number, shift: boolean) => void): void;
  onHelpRequest(callback: () => void): void;
  fireEdgeClick(regionId: string, edgeIndex: number, shift?: boolean): void;
  /** A Boundary-tab box's edges as one list, assigned in one recorded update. */
  onEdgeBox(callback: (edges: readonly EdgeRef[]) => void): void;
  fireEdgeBox(edges: readonly EdgeRef[]): void;

  /** New, Open, imports, examples, recovery, validation cases: no history, nothing stale kept. */
  replaceProject(project: Project, data?: ReplacementData): void;
  /** Grows with each `replaceProject`: results of work started before it are dropped, not set on the new project. */
  readonly replacementCount: number;
  undo(): void;
  redo(): void;

  results: Results | null;
  readonly baselineResults: Results | null;
  setBaseline(): void;
  clearBaseline(): void;
  groupResults: GroupResults;
  previewMesh: PreviewMesh | null;
  showMeshQuality: boolean;
  overlaps: RegionOverlap[];
  activeTab: TabId;
  showDimensions: boolean;
  unitsDisplay: 'mm' | 'm';

  showTempMap: boolean;
  showIsotherms: boolean;
  showFlux: boolean;
  showMesh: boolean;
  showTempProbe: boolean;

  selectRegion(id: string | null): void;
  addToSelection(id: string): void;
  toggleSelection(id: string): void;
  getSelectedRegions(): Region[];
  getSelectedRegion(): Region | null;

  copySelection(): void;
  pasteClipboard(): void;
  getProbeTemp(): number | null;

  addRegion(vertices: readonly Point2D[]): void;
  deleteRegion(id: string): void;
  moveRegion(id: string, dx: number, dy: number): void;
  /** Records the pending drag as one history entry and notifies. */
  commitMove(): void;
  /** A refusal tells the caller why nothing changed (the tool strip alerts). */
  mergeRegions(aId: string, bId: string): OpOutcome;
  subtractRegions(aId: string, bId: string): OpOutcome;
  splitRegions(aId: string, bId: string): OpOutcome;
  unmergeRegion(id: string): OpOutcome;
  selectGroup(id: string): void;
  deleteGroup(id: string): void;
  ungroupGroup(id: string): void;

  readonly viewport: Viewport;
  readonly toolManager: ToolManager;
  /** The model canvas and the GPU view beneath it (the PNG export reads both). */
  readonly canvas: HTMLCanvasElement;
  readonly meshView: MeshView;
}
