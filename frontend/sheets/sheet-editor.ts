// The report-sheet editor on `sheet-canvas`: active sheet (held by id), selection, clipboard,
// single and grid views, pan and zoom, snapping, viewport edit mode, keys and the frame loop.
// Pointer and key input is sheet-input.ts's.

import type { Draft } from 'immer';
import { Viewport } from '../editor/viewport';
import { getSheetPaperSize } from '../model/defaults';
import type { Point2D, Project, Sheet, SheetAnnotation, SheetViewport } from '../model/types';
import { boxSize, followBoxSize } from '../ui/canvas/follow-box';
import { Listeners } from '../ui/listeners';
import { copyElements, findSheet, pasteElements, removeElements, type SheetClipboard } from './sheet-edits';
import { nearestSnap, snapCandidates } from './sheet-hit';
import { fitBox, gridExtent, gridLayout, type GridLayout, type ViewFit } from './sheet-layout';
import { attachSheetInput } from './sheet-input';
import { renderEditOverlay, renderGridFrame } from './sheet-overlays';
import type { SheetHost } from './sheet-host';
import { SheetRenderer } from './sheet-renderer';
import { setSheetTool, type SheetTool, type ToolContext } from './sheet-tools';

export type SheetViewMode = 'single' | 'grid';

const SNAP_RADIUS_PX = 5;

export interface SheetEditorOptions {
  /** Where key presses come from: the page's window by default, none in Node tests. */
  window?: EventTarget | null;
}

export class SheetEditor {
  readonly viewport = new Viewport();
  readonly renderer = new SheetRenderer();
  activeTool = 'select';
  toolHandler: SheetTool;
  selectedIds: string[] = [];
  clipboard: SheetClipboard = { viewports: [], annotations: [] };
  snapIndicator: Point2D | null = null;
  visible = false;
  private activeId: string | null;
  private mode: SheetViewMode = 'single';
  private editViewportId: string | null = null;
  private frameRequest: number | null = null;
  private readonly changeCallbacks = new Listeners();
  private readonly selectionCallbacks = new Listeners();
  private readonly toolCallbacks = new Listeners();
  readonly ctx: CanvasRenderingContext2D | null;

  constructor(
    readonly canvas: HTMLCanvasElement,
    readonly editor: SheetHost,
    options: SheetEditorOptions = {},
  ) {
    this.ctx = canvas.getContext('2d');
    this.activeId = editor.project.sheets[0]?.id ?? null;
    this.toolHandler = setSheetTool(this, 'select');
    // Undo, redo and replaced projects change the sheets behind the panel's back.
    editor.onChange?.(() => {
      if (!this.visible) return;
      this.dropVanishedSelection();
      this.notifyChange();
    });
    const win = options.window === undefined ? (globalThis.window ?? null) : options.window;
    attachSheetInput(this, win);
    // While shown, the canvas follows its container's box; a resized bitmap starts out empty, so it
    // is drawn again at once. Hidden, it waits: `show` sizes it.
    followBoxSize(canvas, () => {
      if (!this.visible) return;
      this.resize();
      this.renderFrame();
    });
  }

  // ---- Active sheet and selection ----

  /** Always the current project's sheet with the active id; the first sheet once that one is gone. */
  get activeSheet(): Sheet | null {
    const sheets = this.editor.project.sheets;
    const found = findSheet(this.editor.project, this.activeId);
    if (found) return found;
    this.activeId = sheets[0]?.id ?? null;
    return sheets[0] ?? null;
  }

  setActiveSheet(id: string | null): void {
    this.activeId = id;
  }

  get selectedElementId(): string | null {
    return this.selectedIds.at(-1) ?? null;
  }

  set selectedElementId(id: string | null) {
    this.selectedIds = id === null ? [] : [id];
    this.fireSelection();
  }

  addToSelection(id: string): void {
    this.selectedIds = [...this.selectedIds.filter((s) => s !== id), id];
    this.fireSelection();
  }

  removeFromSelection(id: string): void {
    const primary = this.selectedElementId;
    const rest = this.selectedIds.filter((s) => s !== id);
    // The primary is the last id; when it goes, the first remaining one takes its place.
    this.selectedIds = primary === id && rest.length > 0 ? [...rest.slice(1), rest[0]] : rest;
    this.fireSelection();
  }

  toggleSelection(id: string): void {
    if (this.isSelected(id)) this.removeFromSelection(id);
    else this.addToSelection(id);
  }

  isSelected(id: string): boolean {
    return this.selectedIds.includes(id);
  }

  /** Forgets selected ids the active sheet no longer holds. */
  dropVanishedSelection(): void {
    const sheet = this.activeSheet;
    const present = new Set([...(sheet?.viewports ?? []), ...(sheet?.annotations ?? [])].map((e) => e.id));
    const kept = this.selectedIds.filter((id) => present.has(id));
    if (kept.length === this.selectedIds.length) return;
    this.selectedIds = kept;
    this.fireSelection();
  }

  getSelectedViewport(): SheetViewport | null {
    return this.activeSheet?.viewports.find((v) => v.id === this.selectedElementId) ?? null;
  }

  getSelectedAnnotation(): SheetAnnotation | null {
    return this.activeSheet?.annotations.find((a) => a.id === this.selectedElementId) ?? null;
  }

  /** Installs a fresh tool (the tool strip's buttons call this). */
  setSheetTool(name: string): void {
    setSheetTool(this, name);
  }

  // ---- Edits ----

  /** One recorded update of the active sheet (the editor schedules the autosave), then the panel refresh. */
  updateSheet(recipe: (sheet: Draft<Sheet>, project: Draft<Project>) => void, refresh = true): void {
    const id = this.activeSheet?.id ?? null;
    if (id === null) return;
    this.editor.updateProject((draft) => {
      const sheet = findSheet(draft, id);
      if (sheet) recipe(sheet, draft);
    });
    if (refresh) this.notifyChange();
  }

  /** A drag step of the active sheet: it joins the pending drag, committed on release. */
  dragSheet(recipe: (sheet: Draft<Sheet>) => void): void {
    const id = this.activeSheet?.id ?? null;
    if (id === null) return;
    this.editor.recordDragStep((draft) => {
      const sheet = findSheet(draft, id);
      if (sheet) recipe(sheet);
    });
  }

  /** Ends a drag: one undo entry when it moved anything, nothing for a plain click. */
  commitDrag(): void {
    this.editor.undoRedo.commitDrag();
    this.notifyChange();
  }

  copySelected(): void {
    const sheet = this.activeSheet;
    if (!sheet || this.selectedIds.length === 0) return;
    this.clipboard = copyElements(sheet, this.selectedIds);
  }

  pasteClipboard(): void {
    if (!this.activeSheet || this.clipboard.viewports.length + this.clipboard.annotations.length === 0) return;
    let pasted: string[] = [];
    this.updateSheet((sheet) => (pasted = pasteElements(sheet, this.clipboard)), false);
    this.selectedIds = pasted;
    this.fireSelection();
    this.notifyChange();
  }

  deleteSelected(): void {
    const ids = new Set(this.selectedIds);
    this.updateSheet((sheet) => removeElements(sheet, ids), false);
    this.selectedIds = [];
    this.fireSelection();
    this.notifyChange();
  }

  // ---- Views ----

  get viewMode(): SheetViewMode {
    return this.mode;
  }

  set viewMode(mode: SheetViewMode) {
    this.mode = mode;
    if (mode === 'grid') this.zoomToFitGrid();
    else this.zoomToFitPaper();
  }

  get viewportEditMode(): boolean {
    return this.editViewportId !== null;
  }

  screenToSheet(sx: number, sy: number): Point2D {
    const w = this.viewport.screenToWorld(sx, sy);
    return { x: w.x, y: -w.y };
  }

  private applyFit(fit: ViewFit | null): void {
    if (!fit) return;
    this.viewport.offsetX = fit.center.x;
    this.viewport.offsetY = -fit.center.y;
    this.viewport.zoom = fit.zoom;
  }

  zoomToFitPaper(): void {
    const sheet = this.activeSheet;
    if (!sheet) return;
    const paper = getSheetPaperSize(sheet);
    this.applyFit(fitBox(paper.width, paper.height, this.canvas.width, this.canvas.height));
  }

  getGridLayout(): GridLayout {
    return gridLayout(this.editor.project.sheets, this.canvas.width, this.canvas.height);
  }

  zoomToFitGrid(): void {
    if (this.editor.project.sheets.length === 0) return;
    const extent = gridExtent(this.getGridLayout());
    this.applyFit(fitBox(extent.width, extent.height, this.canvas.width, this.canvas.height));
  }

  /** One pixel per sheet millimetre about the same centre. */
  zoom100(): void {
    this.viewport.zoom = 1;
  }

  show(): void {
    this.canvas.style.display = 'block';
    this.visible = true;
    this.resize();
    if (this.activeSheet) this.zoomToFitPaper();
    this.startRenderLoop();
  }

  hide(): void {
    this.canvas.style.display = 'none';
    this.visible = false;
    if (this.frameRequest !== null) cancelAnimationFrame(this.frameRequest);
    this.frameRequest = null;
  }

  resize(): void {
    const parent = this.canvas.parentElement;
    if (!parent) return;
    const { width, height } = boxSize(parent);
    this.canvas.width = width;
    this.canvas.height = height;
    this.viewport.resize(width, height);
  }

  startRenderLoop(): void {
    if (this.frameRequest !== null) return;
    const frame = (): void => {
      this.frameRequest = null;
      if (!this.visible) return;
      this.renderFrame();
      this.frameRequest = requestAnimationFrame(frame);
    };
    this.frameRequest = requestAnimationFrame(frame);
  }

  renderFrame(): void {
    const ctx = this.ctx;
    if (!ctx) return;
    if (this.mode === 'grid') {
      renderGridFrame(this, ctx);
      return;
    }
    const sheet = this.activeSheet;
    if (!sheet) return;
    const selection = this.selectedIds.length > 0 ? new Set(this.selectedIds) : null;
    this.renderer.render(ctx, this.canvas.width, this.canvas.height, sheet, this.viewport, this.editor, selection);
    renderEditOverlay(this, ctx, sheet.viewports.find((v) => v.id === this.editViewportId) ?? null);
  }

  // ---- Snapping and tool context ----

  findSnap(x: number, y: number): { point: Point2D; didSnap: boolean } {
    const sheet = this.activeSheet;
    const snapped = sheet
      ? nearestSnap(snapCandidates(sheet, this.editor.project.regions), x, y, SNAP_RADIUS_PX / this.viewport.zoom)
      : null;
    this.snapIndicator = snapped;
    return { point: snapped ?? { x, y }, didSnap: snapped !== null };
  }

  getToolContext(e: MouseEvent): ToolContext {
    const rect = this.canvas.getBoundingClientRect();
    const screenPos = { x: e.clientX - rect.left, y: e.clientY - rect.top };
    const sheetPos = this.screenToSheet(screenPos.x, screenPos.y);
    const snap = this.findSnap(sheetPos.x, sheetPos.y);
    return { sheetPos, snappedPos: snap.point, screenPos, shiftKey: e.shiftKey, didSnap: snap.didSnap };
  }

  // ---- Viewport edit mode ----

  get editedViewportId(): string | null {
    return this.editViewportId;
  }

  enterViewportEditMode(id: string): void {
    this.editViewportId = id;
    this.canvas.style.cursor = 'grab';
    this.notifyChange();
  }

  exitViewportEditMode(): void {
    this.editViewportId = null;
    this.canvas.style.cursor = '';
    this.notifyChange();
  }

  /** Double-click in the grid view: that sheet, alone and fitted. */
  openSheet(id: string): void {
    this.activeId = id;
    this.viewMode = 'single';
    this.fireSelection();
    this.notifyChange();
  }

  // ---- Notification ----

  /** Refreshes the sheets panel; the model panels are not told. */
  notifyChange(): void {
    this.changeCallbacks.emit();
  }

  onChange(cb: () => void): void {
    this.changeCallbacks.add(cb);
  }

  onSelectionChange(cb: () => void): void {
    this.selectionCallbacks.add(cb);
  }

  onToolChange(cb: () => void): void {
    this.toolCallbacks.add(cb);
  }

  fireSelection(): void {
    this.selectionCallbacks.emit();
  }

  fireToolChange(): void {
    this.toolCallbacks.emit();
  }
}
