// The one central object of the page: the current project snapshot and every edit of it, what is
// derived from it (results, preview mesh, overlaps), the selection, the undo history, change
// notification with the debounced autosave, and the model canvas's input, viewport and snapping.

import { enablePatches, freeze, produceWithPatches, setAutoFreeze } from 'immer';
import type { PreviewMesh } from '../mesh/types';
import { autosaveProject, noteProjectReplaced } from '../model/autosave';
import { createDefaultProject } from '../model/defaults';
import { detectOverlaps } from '../model/geometry';
import { newRegionId } from '../model/ids';
import { createGroupResultsMap } from '../model/results-file';
import type { EdgeRef, GroupResults, Point2D, Project, Region, RegionOverlap, Results, TabId } from '../model/types';
import { boxSize, followBoxSize } from '../ui/canvas/follow-box';
import type { ScreenPoint } from '../ui/canvas/view-transform';
import { Listeners } from '../ui/listeners';
import { DeferredMeshView } from './deferred-mesh-view';
import { detachedMeshView, type MeshView } from './editor-parts';
import type { EditorApi, ReplacementData } from './editor-api';
import type { ProjectRecipe } from './ops/types';
import { handleKeyDown, type KeyCommands, type KeyPress } from './key-commands';
import { PointerRouter, type MouseLike, type TouchLike, type WheelLike } from './pointer-router';
import { copyRegions, offsetClipboard, pastedRegions } from './region-clipboard';
import { SelectionModel } from './selection-model';
import { SnapEngine, type SnapResult } from './snap-engine';
import { ToolManager, type Tool, type ToolContext } from './tool-manager';
import { UndoHistory } from './undo-history';
import { Viewport } from './viewport';
import { GroupOps } from './ops/group-ops';
import { RegionOps } from './ops/region-ops';
import type { OpOutcome } from './ops/types';
import type { FrameHost } from './renderers/frame-host';
import { FrameRenderer } from './renderers/frame-renderer';
import { createEditorTools } from './tools/create-tools';
import { GeometryRenderer } from './renderers/geometry-renderer';
import { GridRenderer } from './renderers/grid-renderer';

// Every snapshot is deeply frozen, so a stray write into the project throws where it happens.
enablePatches();
setAutoFreeze(true);

export const AUTOSAVE_DELAY_MS = 500;

export interface EditorOptions {
  /** The GPU view under the canvas; by default `MeshResultView`, loaded as it starts. */
  meshView?: MeshView;
  /** Schedules the frame loop's next frame; `requestAnimationFrame` on the page. */
  requestFrame?: (callback: () => void) => unknown;
  /** By default the select, polygon and rectangle tools. */
  createTools?: (editor: Editor) => Tool[];
  /** Where key presses come from; `window` on the page, none in Node. */
  window?: EventTarget | null;
  autosave?: (project: Project) => void;
  now?: () => number;
}

export class Editor implements EditorApi, FrameHost {
  readonly viewport = new Viewport();
  readonly snap = new SnapEngine();
  readonly undoRedo = new UndoHistory();
  readonly gridRenderer = new GridRenderer();
  readonly geometryRenderer = new GeometryRenderer();

  baselineResults: Results | null = null;
  groupResults: GroupResults;
  previewMesh: PreviewMesh | null = null;
  showMeshQuality = false;
  overlaps: RegionOverlap[] = [];
  activeTab: TabId = 'geometry';
  showDimensions = false;
  unitsDisplay: 'mm' | 'm' = 'mm';
  currentSnap: SnapResult | null = null;
  mouseWorldPos: Point2D = { x: 0, y: 0 };
  mouseScreenPos: ScreenPoint = { x: 0, y: 0 };
  overlapCount = 0;
  /** Counts whole-project replacements: a reply started before one belongs to another project. */
  replacementCount = 0;

  readonly canvas: HTMLCanvasElement;
  readonly ctx: CanvasRenderingContext2D;
  readonly meshView: MeshView;
  readonly toolManager: ToolManager;
  readonly selection: SelectionModel;
  readonly renderer: FrameRenderer;
  readonly regionOps: RegionOps;
  readonly groupOps: GroupOps;

  private currentProject: Project;
  private currentResults: Results | null = null;
  private spaceIsHeld = false;
  private clipboard: Region[] | null = null;
  private autosaveTimer: ReturnType<typeof setTimeout> | undefined = undefined;
  private readonly changeCallbacks = new Listeners();
  private readonly mouseMoveCallbacks = new Listeners<[worldPos: Point2D]>();
  private readonly edgeClickCallbacks = new Listeners<[regionId: string, edgeIndex: number, shift: boolean]>();
  private readonly edgeBoxCallbacks = new Listeners<[edges: readonly EdgeRef[]]>();
  private readonly helpCallbacks = new Listeners();
  private readonly pointer: PointerRouter;
  private readonly autosave: (project: Project) => void;

  constructor(canvas: HTMLCanvasElement, project?: Project, options: EditorOptions = {}) {
    this.autosave = options.autosave ?? autosaveProject;
    this.pointer = new PointerRouter(this, options.now);
    // Without a document there is nothing to draw on; the 2-D frame carries on alone.
    this.meshView = options.meshView ?? (typeof document === 'undefined' ? detachedMeshView() : new DeferredMeshView());
    this.groupResults = createGroupResultsMap<Results>();
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d')!;
    this.currentProject = freeze(project ?? createDefaultProject(), true);
    this.selection = new SelectionModel(() => this.currentProject);
    this.toolManager = new ToolManager(options.createTools?.(this) ?? createEditorTools(this));
    this.renderer = new FrameRenderer(this, { requestFrame: options.requestFrame });
    this.regionOps = new RegionOps(this);
    this.groupOps = new GroupOps(this);

    this.attachListeners(options.window === undefined ? globalThis.window ?? null : options.window);
    this.resize();
    this.renderer.startRenderLoop();
    this.startMeshView();
  }

  // ---- Project, history and notification ----

  get project(): Project {
    return this.currentProject;
  }

  /** One recorded edit: an undo entry when anything changed, and the autosave. No notification. */
  updateProject(recipe: ProjectRecipe): void {
    const [next, patches, inversePatches] = produceWithPatches(this.currentProject, recipe);
    if (patches.length > 0) this.undoRedo.pushPatches(patches, inversePatches);
    this.adoptEdited(next);
  }

  /**
   * One step of a drag (region, vertex, edge, sheet element or colour): the view follows at once,
   * and the steps enter the history as one entry at `commitDrag`. No notification.
   */
  recordDragStep(recipe: ProjectRecipe): void {
    const [next, patches, inversePatches] = produceWithPatches(this.currentProject, recipe);
    this.undoRedo.addDragStep(patches, inversePatches);
    this.adoptEdited(next);
  }

  notifyChange(): void {
    this.changeCallbacks.emit();
    this.scheduleAutosave();
  }

  /**
   * Every recorded change of the project ends here. Many of them refresh no panel and send no
   * notification, yet a crash must not lose them, so each restarts the autosave timer; nothing
   * else hears of it.
   */
  private adoptEdited(next: Project): void {
    if (next === this.currentProject) return;
    this.currentProject = next;
    this.scheduleAutosave();
  }

  /** Restarts the one autosave timer: a burst of changes is written once, 500 ms after the last. */
  private scheduleAutosave(): void {
    clearTimeout(this.autosaveTimer);
    this.autosaveTimer = setTimeout(() => {
      this.autosaveTimer = undefined;
      this.autosave(this.currentProject);
    }, AUTOSAVE_DELAY_MS);
  }

  undo(): void {
    this.adoptFromHistory(this.undoRedo.undo(this.currentProject));
  }

  redo(): void {
    this.adoptFromHistory(this.undoRedo.redo(this.currentProject));
  }

  /**
   * Replaces the whole project, recording nothing. Entries and a pending drag of the previous
   * project are forgotten: their patches would corrupt this one. The baseline stays for comparison.
   * What can fail runs first, so a replacement that throws leaves the previous project, its
   * history, results and selection as they were.
   */
  replaceProject(project: Project, data: ReplacementData = {}): void {
    const overlaps = detectOverlaps(project.regions);
    this.currentProject = freeze(project, true);
    this.replacementCount++;
    noteProjectReplaced();
    this.undoRedo.clear();
    this.previewMesh = null;
    this.groupResults = data.groupResults ?? createGroupResultsMap<Results>();
    this.overlaps = overlaps;
    this.results = data.results ?? null;
    this.selection.clearSelection();
  }

  get results(): Results | null {
    return this.currentResults;
  }

  set results(results: Results | null) {
    this.currentResults = results;
    this.notifyChange();
  }

  setBaseline(): void {
    if (!this.currentResults) return;
    this.baselineResults = { ...this.currentResults };
    this.notifyChange();
  }

  clearBaseline(): void {
    this.baselineResults = null;
    this.notifyChange();
  }

  onChange(callback: () => void): void {
    this.changeCallbacks.add(callback);
  }

  onSelectionChange(callback: () => void): void {
    this.selection.onSelectionChange(callback);
  }

  onMouseMove(callback: (worldPos: Point2D) => void): void {
    this.mouseMoveCallbacks.add(callback);
  }

  onEdgeClick(callback: (regionId: string, edgeIndex: number, shift: boolean) => void): void {
    this.edgeClickCallbacks.add(callback);
  }

  onHelpRequest(callback: () => void): void {
    this.helpCallbacks.add(callback);
  }

  fireEdgeClick(regionId: string, edgeIndex: number, shift = false): void {
    this.edgeClickCallbacks.emit(regionId, edgeIndex, shift);
  }

  // A Boundary-tab box hands its edges over as one list, so the panel assigns them in one
  // recorded update: edge by edge, a box over more than 50 edges would push the whole history
  // out and could not itself be undone.
  onEdgeBox(callback: (edges: readonly EdgeRef[]) => void): void {
    this.edgeBoxCallbacks.add(callback);
  }

  fireEdgeBox(edges: readonly EdgeRef[]): void {
    this.edgeBoxCallbacks.emit(edges);
  }

  // ---- Selection ----

  selectRegion(id: string | null): void {
    this.selection.selectRegion(id);
  }

  addToSelection(id: string): void {
    this.selection.addToSelection(id);
  }

  toggleSelection(id: string): void {
    this.selection.toggleSelection(id);
  }

  getSelectedRegions(): Region[] {
    return this.selection.getSelectedRegions();
  }

  getSelectedRegion(): Region | null {
    return this.selection.getSelectedRegion();
  }

  // ---- Clipboard ----

  copySelection(): void {
    const selected = this.getSelectedRegions();
    if (selected.length > 0) this.clipboard = copyRegions(selected);
  }

  pasteClipboard(): void {
    const clipboard = this.clipboard;
    if (!clipboard || clipboard.length === 0) return;
    const pasted = pastedRegions(clipboard, newRegionId);
    this.updateProject((draft) => {
      draft.regions.push(...pasted);
    });
    this.clipboard = offsetClipboard(clipboard);
    this.notifyChange();
  }

  // ---- Results display, passed through to the frame renderer ----

  get showTempMap(): boolean {
    return this.renderer.showTempMap;
  }
  set showTempMap(on: boolean) {
    this.renderer.showTempMap = on;
  }
  get showIsotherms(): boolean {
    return this.renderer.showIsotherms;
  }
  set showIsotherms(on: boolean) {
    this.renderer.showIsotherms = on;
  }
  get showFlux(): boolean {
    return this.renderer.showFlux;
  }
  set showFlux(on: boolean) {
    this.renderer.showFlux = on;
  }
  get showMesh(): boolean {
    return this.renderer.showMesh;
  }
  set showMesh(on: boolean) {
    this.renderer.showMesh = on;
  }
  get showTempProbe(): boolean {
    return this.renderer.showTempProbe;
  }
  set showTempProbe(on: boolean) {
    this.renderer.showTempProbe = on;
  }

  getProbeTemp(): number | null {
    return this.renderer.getProbeTemp();
  }

  // ---- View and input ----

  /** Sizes the canvas to its parent and passes the size on; runs whenever the parent's box changes. */
  resize(): void {
    const { width, height } = boxSize(this.canvas.parentElement);
    this.canvas.width = width;
    this.canvas.height = height;
    this.viewport.resize(width, height);
    this.meshView.resize(width, height);
  }

  get spaceHeld(): boolean {
    return this.spaceIsHeld;
  }

  canvasOrigin(): { left: number; top: number } {
    const { left, top } = this.canvas.getBoundingClientRect();
    return { left, top };
  }

  getToolContext(event: MouseLike): ToolContext {
    const origin = this.canvasOrigin();
    const screenPos = { x: event.clientX - origin.left, y: event.clientY - origin.top };
    const worldPos = this.viewport.screenToWorld(screenPos.x, screenPos.y);
    this.mouseWorldPos = worldPos;
    const { grid, regions } = this.currentProject;
    this.snap.gridSize = grid.size;
    this.snap.snapToGrid = grid.snap;
    this.currentSnap = this.snap.snap(worldPos, regions, this.viewport.zoom, this.toolManager.getLastVertex());
    return { worldPos, screenPos, snappedPos: this.currentSnap?.point ?? null, shiftKey: event.shiftKey };
  }

  getHoverContext(event: MouseLike): ToolContext {
    const context = this.getToolContext(event);
    this.mouseScreenPos = context.screenPos;
    return context;
  }

  pointerMoved(): void {
    this.renderer.updateProbeTemp(this.mouseWorldPos);
    this.mouseMoveCallbacks.emit(this.mouseWorldPos);
  }

  handleKeyDown(press: KeyPress): void {
    handleKeyDown(press, this.activeTab, this.keyCommands);
  }

  /** Space is released on any tab. */
  handleKeyUp(press: Pick<KeyPress, 'key'>): void {
    if (press.key === ' ') this.spaceIsHeld = false;
  }

  handleMouseDown(event: MouseLike): void {
    this.pointer.mouseDown(event);
  }
  handleMouseMove(event: MouseLike): void {
    this.pointer.mouseMove(event);
  }
  handleMouseUp(event: MouseLike): void {
    this.pointer.mouseUp(event);
  }
  handleWheel(event: WheelLike): void {
    this.pointer.wheel(event);
  }
  handleTouchStart(event: TouchLike): void {
    this.pointer.touchStart(event);
  }
  handleTouchMove(event: TouchLike): void {
    this.pointer.touchMove(event);
  }
  handleTouchEnd(event: TouchLike): void {
    this.pointer.touchEnd(event);
  }

  private readonly keyCommands: KeyCommands = {
    holdSpace: () => {
      this.spaceIsHeld = true;
    },
    undo: () => this.undo(),
    redo: () => this.redo(),
    copySelection: () => this.copySelection(),
    pasteClipboard: () => this.pasteClipboard(),
    setTool: (name) => this.toolManager.setTool(name),
    deleteSelectedRegion: () => {
      const region = this.getSelectedRegion();
      if (region) this.deleteRegion(region.id);
    },
    takeBackPoint: () => this.toolManager.takeBackPoint(),
    toggleDimensions: () => {
      this.showDimensions = !this.showDimensions;
    },
    requestHelp: () => {
      this.helpCallbacks.emit();
    },
    dispatchToTool: (key) => this.toolManager.dispatchKeyDown(key),
  };

  private adoptFromHistory(snapshot: Project | null): void {
    if (snapshot === null) return;
    this.currentProject = snapshot;
    this.selection.clearSelection();
    this.notifyChange();
  }

  private attachListeners(win: EventTarget | null): void {
    const canvas = this.canvas;
    const active = { passive: false };
    canvas.addEventListener('mousedown', (e) => this.handleMouseDown(e as MouseEvent));
    canvas.addEventListener('mousemove', (e) => this.handleMouseMove(e as MouseEvent));
    canvas.addEventListener('mouseup', (e) => this.handleMouseUp(e as MouseEvent));
    canvas.addEventListener('wheel', (e) => this.handleWheel(e as WheelEvent), active);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('touchstart', (e) => this.handleTouchStart(e as TouchEvent), active);
    canvas.addEventListener('touchmove', (e) => this.handleTouchMove(e as TouchEvent), active);
    canvas.addEventListener('touchend', (e) => this.handleTouchEnd(e as TouchEvent), active);
    canvas.addEventListener('touchcancel', (e) => this.handleTouchEnd(e as TouchEvent), active);
    // A resized bitmap starts out empty: drawn at once, it never shows so, not even while a
    // panel's edge is dragged.
    followBoxSize(canvas, () => {
      this.resize();
      this.renderer.renderFrame();
    });
    if (!win) return;
    win.addEventListener('keydown', (e) => this.handleKeyDown(e as KeyboardEvent));
    win.addEventListener('keyup', (e) => this.handleKeyUp(e as KeyboardEvent));
    // A Space released in another window never reports here; left presses would pan for good.
    win.addEventListener('blur', () => this.handleKeyUp({ key: ' ' }));
  }

  /** The GPU view starts beside the editor; the 2-D canvas draws alone until it is ready. */
  private startMeshView(): void {
    const parent = this.canvas.parentElement;
    if (!parent) return;
    parent.style.background = 'var(--bg-panel)';
    Object.assign(this.canvas.style, { position: 'absolute', left: '0', top: '0', touchAction: 'none' });
    this.meshView.init(parent, this.canvas.width, this.canvas.height).then(
      // A resize while it started reached a view that ignored it; apply the size of now.
      () => this.meshView.resize(this.canvas.width, this.canvas.height),
      (error: unknown) => console.warn('PixiJS init failed, falling back to Canvas2D:', error),
    );
  }

  // ---- Region and group operations ----

  addRegion(vertices: readonly Point2D[]): void {
    this.regionOps.addRegion(vertices);
  }
  deleteRegion(id: string): void {
    this.regionOps.deleteRegion(id);
  }
  moveRegion(id: string, dx: number, dy: number): void {
    this.regionOps.moveRegion(id, dx, dy);
  }
  /** Records the pending drag as one history entry and notifies; nothing without a drag. */
  commitMove(): void {
    this.regionOps.commitMove();
  }
  mergeRegions(aId: string, bId: string): OpOutcome {
    return this.regionOps.mergeRegions(aId, bId);
  }
  subtractRegions(aId: string, bId: string): OpOutcome {
    return this.regionOps.subtractRegions(aId, bId);
  }
  splitRegions(aId: string, bId: string): OpOutcome {
    return this.regionOps.splitRegions(aId, bId);
  }
  unmergeRegion(id: string): OpOutcome {
    return this.regionOps.unmergeRegion(id);
  }
  selectGroup(id: string): void {
    this.groupOps.selectGroup(id);
  }
  deleteGroup(id: string): void {
    this.groupOps.deleteGroup(id);
  }
  ungroupGroup(id: string): void {
    this.groupOps.ungroupGroup(id);
  }
}
