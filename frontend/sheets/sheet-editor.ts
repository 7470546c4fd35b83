// The report-sheet editor on `sheet-canvas`: active sheet (held by id), selection, clipboard,
// single and grid views, pan and zoom, snapping, viewport edit mode, keys and the frame loop.
// Pointer input reaches the active tool (sheet-tools.ts) only in the single view.

import type { Draft } from 'immer';
import { Viewport } from '../editor/viewport';
import { getSheetPaperSize } from '../model/defaults';
import type { Point2D, Project, Sheet, SheetAnnotation, SheetViewport } from '../model/types';
import { copyElements, findSheet, pasteElements, removeElements, type SheetClipboard } from './sheet-edits';
import { nearestSnap, snapCandidates } from './sheet-hit';
import { fitBox, gridExtent, gridLayout, hitTestGrid, type GridLayout, type ViewFit } from './sheet-layout';
import { renderEditOverlay, renderGridFrame } from './sheet-overlays';
import { SheetAutosave, type SheetHost } from './sheet-host';
import { SheetRenderer } from './sheet-renderer';
import { setSheetTool, type SheetTool, type ToolContext } from './sheet-tools';

export type SheetViewMode = 'single' | 'grid';

const SNAP_RADIUS_PX = 5;

/** Key presses aimed at a field belong to the field (Backspace edits text, Ctrl+C copies it). */
export function isEditableTarget(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || typeof el.tagName !== 'string') return false;
  return ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName) || el.isContentEditable === true;
}

export interface SheetEditorOptions {
  /** Where key presses come from: the page's window by default, none in Node tests. */
  window?: EventTarget | null;
  autosave?: (project: Project) => void;
}

export class SheetEditor {
  readonly viewport = new Viewport();
  readonly renderer = new SheetRenderer();
  readonly autosave: SheetAutosave;
  activeTool = 'select';
  toolHandler: SheetTool;
  selectedIds: string[] = [];
  clipboard: SheetClipboard = { viewports: [], annotations: [] };
  snapIndicator: Point2D | null = null;
  visible = false;
  private activeId: string | null;
  private mode: SheetViewMode = 'single';
  private panning = false;
  private lastPointer = { x: 0, y: 0 };
  private spaceHeld = false;
  private editViewportId: string | null = null;
  private contentDragging = false;
  private frameRequest: number | null = null;
  private readonly changeCallbacks: (() => void)[] = [];
  private readonly selectionCallbacks: (() => void)[] = [];
  private readonly toolCallbacks: (() => void)[] = [];
  readonly ctx: CanvasRenderingContext2D | null;

  constructor(
    readonly canvas: HTMLCanvasElement,
    readonly editor: SheetHost,
    options: SheetEditorOptions = {},
  ) {
    this.ctx = canvas.getContext('2d');
    this.activeId = editor.project.sheets[0]?.id ?? null;
    this.autosave = new SheetAutosave(() => editor.project, options.autosave);
    this.toolHandler = setSheetTool(this, 'select');
    // Undo, redo and replaced projects change the sheets behind the panel's back.
    editor.onChange?.(() => {
      if (!this.visible) return;
      this.dropVanishedSelection();
      this.notifyChange();
    });
    const win = options.window === undefined ? (globalThis.window ?? null) : options.window;
    canvas.addEventListener('mousedown', (e) => this.onMouseDown(e));
    canvas.addEventListener('dblclick', (e) => this.onDoubleClick(e));
    canvas.addEventListener('mousemove', (e) => this.onMouseMove(e));
    canvas.addEventListener('mouseup', (e) => this.onMouseUp(e));
    canvas.addEventListener('wheel', (e) => this.onWheel(e), { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    win?.addEventListener('keydown', (e) => this.onKeyDown(e as KeyboardEvent));
    win?.addEventListener('keyup', (e) => {
      if ((e as KeyboardEvent).key === ' ') this.spaceHeld = false;
    });
    // A Space released in another window never reports here.
    win?.addEventListener('blur', () => (this.spaceHeld = false));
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

  /** One recorded update of the active sheet, then the autosave and the panel refresh. */
  updateSheet(recipe: (sheet: Draft<Sheet>, project: Draft<Project>) => void, refresh = true): void {
    const id = this.activeSheet?.id ?? null;
    if (id === null) return;
    this.editor.updateProject((draft) => {
      const sheet = findSheet(draft, id);
      if (sheet) recipe(sheet, draft);
    });
    this.sheetEdited(refresh);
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
    if (this.editor.undoRedo.commitDrag()) this.autosave.schedule();
    this.notifyChange();
  }

  sheetEdited(refresh = true): void {
    this.autosave.schedule();
    if (refresh) this.notifyChange();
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
    const box = this.canvas.parentElement?.getBoundingClientRect();
    if (!box) return;
    this.canvas.width = Math.max(0, Math.floor(box.width));
    this.canvas.height = Math.max(0, Math.floor(box.height));
    this.viewport.resize(this.canvas.width, this.canvas.height);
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

  // ---- Pointer ----

  private onMouseDown(e: MouseEvent): void {
    this.lastPointer = { x: e.clientX, y: e.clientY };
    if (e.button === 1 || (e.button === 0 && this.spaceHeld)) {
      this.panning = true;
      e.preventDefault();
      return;
    }
    if (this.mode === 'grid') return;
    if (this.editViewportId !== null && e.button === 0) {
      this.contentDragging = true;
      this.canvas.style.cursor = 'grabbing';
      return;
    }
    if (e.button === 0) this.toolHandler.onMouseDown?.(this.getToolContext(e));
  }

  private onMouseMove(e: MouseEvent): void {
    const dx = e.clientX - this.lastPointer.x;
    const dy = e.clientY - this.lastPointer.y;
    this.lastPointer = { x: e.clientX, y: e.clientY };
    if (this.panning) {
      this.viewport.offsetX -= dx / this.viewport.zoom;
      this.viewport.offsetY += dy / this.viewport.zoom;
      return;
    }
    if (this.contentDragging) {
      this.dragContent(dx, dy);
      return;
    }
    if (this.mode === 'grid') return;
    this.toolHandler.onMouseMove?.(this.getToolContext(e));
  }

  private dragContent(dx: number, dy: number): void {
    const id = this.editViewportId;
    this.dragSheet((sheet) => {
      const vp = sheet.viewports.find((v) => v.id === id);
      // The reader refuses scales <= 0; the guard keeps a drag from writing NaN all the same.
      if (!vp || !(vp.modelScale > 0)) return;
      const perPixel = 1 / (this.viewport.zoom * vp.modelScale);
      vp.modelCenter.x -= dx * perPixel;
      vp.modelCenter.y += dy * perPixel;
    });
  }

  private onMouseUp(e: MouseEvent): void {
    if (this.panning && (e.button === 0 || e.button === 1)) {
      this.panning = false;
      return;
    }
    if (this.contentDragging) {
      this.contentDragging = false;
      this.canvas.style.cursor = this.editViewportId !== null ? 'grab' : '';
      this.commitDrag();
      return;
    }
    if (this.mode === 'grid') return;
    this.toolHandler.onMouseUp?.(this.getToolContext(e));
  }

  private onWheel(e: WheelEvent): void {
    e.preventDefault();
    const rect = this.canvas.getBoundingClientRect();
    this.viewport.zoomAt(e.clientX - rect.left, e.clientY - rect.top, e.deltaY < 0 ? 1.1 : 1 / 1.1);
  }

  private onDoubleClick(e: MouseEvent): void {
    const rect = this.canvas.getBoundingClientRect();
    const p = this.screenToSheet(e.clientX - rect.left, e.clientY - rect.top);
    if (this.mode === 'grid') {
      const index = hitTestGrid(this.getGridLayout(), p.x, p.y);
      const sheet = this.editor.project.sheets[index];
      if (!sheet) return;
      this.activeId = sheet.id;
      this.viewMode = 'single';
      this.fireSelection();
      this.notifyChange();
      return;
    }
    const sheet = this.activeSheet;
    if (!sheet) return;
    const inside = (v: SheetViewport): boolean => p.x >= v.x && p.x <= v.x + v.width && p.y >= v.y && p.y <= v.y + v.height;
    if (this.editViewportId !== null) {
      const edited = sheet.viewports.find((v) => v.id === this.editViewportId);
      if (!edited || !inside(edited)) this.exitViewportEditMode();
      return;
    }
    const vp = [...sheet.viewports].reverse().find(inside);
    if (vp) {
      this.editViewportId = vp.id;
      this.canvas.style.cursor = 'grab';
      this.notifyChange();
    }
  }

  exitViewportEditMode(): void {
    this.editViewportId = null;
    this.contentDragging = false;
    this.canvas.style.cursor = '';
    this.notifyChange();
  }

  // ---- Keys ----

  private onKeyDown(e: KeyboardEvent): void {
    if (!this.visible || !this.activeSheet || isEditableTarget(e.target)) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const key = e.key.toLowerCase();
    if (e.key === ' ') {
      this.spaceHeld = true;
      e.preventDefault();
    } else if (e.key === 'Escape') {
      if (this.editViewportId !== null) this.exitViewportEditMode();
      else {
        this.setSheetTool('select');
        for (const cb of this.toolCallbacks) cb();
      }
    } else if (ctrl && (key === 'c' || key === 'v' || key === 'd')) {
      e.preventDefault();
      if (key !== 'v') this.copySelected();
      if (key !== 'c') this.pasteClipboard();
    } else if ((e.key === 'Delete' || e.key === 'Backspace') && this.selectedIds.length > 0) {
      e.preventDefault();
      this.deleteSelected();
    }
  }

  // ---- Notification ----

  /** Refreshes the sheets panel; the model panels are not told. */
  notifyChange(): void {
    for (const cb of this.changeCallbacks) cb();
  }

  onChange(cb: () => void): void {
    this.changeCallbacks.push(cb);
  }

  onSelectionChange(cb: () => void): void {
    this.selectionCallbacks.push(cb);
  }

  onToolChange(cb: () => void): void {
    this.toolCallbacks.push(cb);
  }

  private fireSelection(): void {
    for (const cb of this.selectionCallbacks) cb();
  }
}
