// The seven sheet tools as small state machines. Each new tool object starts empty, so switching
// tools abandons a half-made dimension or arrow. Creations are one recorded update each; moves
// and resizes are drag steps that the release folds into one undo entry.

import type { Draft } from 'immer';
import { newAnnotationId, newViewportId } from '../model/ids';
import type { Point2D, Sheet, SheetAnnotation } from '../model/types';
import { hitTest, marqueeSelection, resizeHandleAt, resizeRect, viewportRect, type ResizeHandle, type SheetRect } from './sheet-hit';
import { modelCentroid, newViewport } from './sheet-layout';
import type { SheetEditor } from './sheet-editor';

export interface ToolContext {
  sheetPos: Point2D;
  snappedPos: Point2D;
  screenPos: Point2D;
  shiftKey: boolean;
  didSnap: boolean;
}

export interface SheetTool {
  onMouseDown?(ctx: ToolContext): void;
  onMouseMove?(ctx: ToolContext): void;
  onMouseUp?(ctx: ToolContext): void;
  renderOverlay?(ctx: CanvasRenderingContext2D): void;
}

export const SHEET_TOOL_NAMES = ['select', 'viewport', 'text', 'dimension', 'arrow', 'table', 'legend'] as const;
export type SheetToolName = (typeof SHEET_TOOL_NAMES)[number];

/** Viewports no larger than this either way are not created. */
const MIN_NEW_VIEWPORT = 5;

type Editor = SheetEditor;

/** Installs a fresh tool; an unknown name gets the select tool but keeps its name. */
export function setSheetTool(se: Editor, name: string): SheetTool {
  se.activeTool = name;
  const make = TOOLS[name as SheetToolName] ?? TOOLS.select;
  se.toolHandler = make(se);
  return se.toolHandler;
}

/** Appends one element, selects it and refreshes. */
function create(se: Editor, add: (sheet: Draft<Sheet>) => string): void {
  if (!se.activeSheet) return;
  let id = '';
  se.updateSheet((sheet) => (id = add(sheet)), false);
  se.selectedElementId = id;
  se.notifyChange();
}

function addAnnotation(se: Editor, annotation: Omit<SheetAnnotation, 'id'>): void {
  create(se, (sheet) => {
    const id = newAnnotationId();
    sheet.annotations.push({ ...annotation, id } as SheetAnnotation);
    return id;
  });
}

const toSheetPoint = (p: Point2D): Point2D => ({ x: p.x, y: p.y });

function accent(se: Editor): string {
  return se.renderer.accent();
}

function screenOf(se: Editor, p: Point2D): Point2D {
  return se.viewport.worldToScreen(p.x, -p.y);
}

function selectTool(se: Editor): SheetTool {
  let moving: { press: Point2D; starts: Map<string, Point2D> } | null = null;
  let resizing: { handle: ResizeHandle; press: Point2D; rect: SheetRect; id: string } | null = null;
  let marquee: { start: Point2D; end: Point2D; additive: boolean } | null = null;
  let pressedElement = false;

  return {
    onMouseDown({ sheetPos, shiftKey }) {
      const sheet = se.activeSheet;
      if (!sheet) return;
      const single = se.selectedIds.length === 1 ? se.getSelectedViewport() : null;
      const handle = single ? resizeHandleAt(viewportRect(single), sheetPos.x, sheetPos.y) : null;
      if (single && handle) {
        resizing = { handle, press: sheetPos, rect: viewportRect(single), id: single.id };
        pressedElement = true;
        return;
      }
      const hit = hitTest(sheet, sheetPos.x, sheetPos.y);
      if (hit) {
        if (shiftKey) se.toggleSelection(hit.id);
        else if (!se.isSelected(hit.id)) se.selectedElementId = hit.id;
        const starts = new Map<string, Point2D>();
        for (const el of [...sheet.viewports, ...sheet.annotations]) if (se.isSelected(el.id)) starts.set(el.id, { x: el.x, y: el.y });
        moving = { press: sheetPos, starts };
        pressedElement = true;
        return;
      }
      if (!shiftKey) se.selectedElementId = null;
      marquee = { start: sheetPos, end: sheetPos, additive: shiftKey };
    },
    onMouseMove({ sheetPos }) {
      if (marquee) {
        marquee.end = sheetPos;
      } else if (resizing) {
        const r = resizing;
        const next = resizeRect(r.rect, r.handle, sheetPos.x - r.press.x, sheetPos.y - r.press.y);
        se.dragSheet((sheet) => {
          const vp = sheet.viewports.find((v) => v.id === r.id);
          if (vp) Object.assign(vp, next);
        });
      } else if (moving) {
        const m = moving;
        const dx = sheetPos.x - m.press.x;
        const dy = sheetPos.y - m.press.y;
        se.dragSheet((sheet) => {
          for (const el of [...sheet.viewports, ...sheet.annotations]) {
            const start = m.starts.get(el.id);
            if (!start) continue;
            el.x = start.x + dx;
            el.y = start.y + dy;
          }
        });
      }
    },
    onMouseUp() {
      const sheet = se.activeSheet;
      if (marquee && sheet) {
        for (const id of marqueeSelection(sheet, marquee.start, marquee.end)) se.addToSelection(id);
      } else if (pressedElement) {
        se.commitDrag();
      }
      moving = null;
      resizing = null;
      marquee = null;
      pressedElement = false;
    },
    renderOverlay(ctx) {
      if (!marquee) return;
      const a = screenOf(se, marquee.start);
      const b = screenOf(se, marquee.end);
      const windowMode = marquee.end.x >= marquee.start.x;
      ctx.save();
      ctx.fillStyle = windowMode ? 'rgba(68, 136, 255, 0.15)' : 'rgba(68, 255, 136, 0.15)';
      ctx.strokeStyle = windowMode ? accent(se) : '#44ff88';
      ctx.lineWidth = 1;
      ctx.setLineDash(windowMode ? [] : [5, 3]);
      ctx.fillRect(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.abs(b.x - a.x), Math.abs(b.y - a.y));
      ctx.strokeRect(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.abs(b.x - a.x), Math.abs(b.y - a.y));
      ctx.restore();
    },
  };
}

function viewportTool(se: Editor): SheetTool {
  let start: Point2D | null = null;
  let end: Point2D | null = null;
  return {
    onMouseDown({ snappedPos }) {
      start = toSheetPoint(snappedPos);
      end = start;
    },
    onMouseMove({ snappedPos }) {
      if (start) end = toSheetPoint(snappedPos);
    },
    onMouseUp({ snappedPos }) {
      const from = start;
      start = null;
      end = null;
      if (!from || !se.activeSheet) return;
      const x = Math.min(from.x, snappedPos.x);
      const y = Math.min(from.y, snappedPos.y);
      const width = Math.abs(snappedPos.x - from.x);
      const height = Math.abs(snappedPos.y - from.y);
      if (!(width > MIN_NEW_VIEWPORT && height > MIN_NEW_VIEWPORT)) return;
      const viewport = newViewport(newViewportId(), { x, y, width, height }, modelCentroid(se.editor.project.regions));
      create(se, (sheet) => {
        sheet.viewports.push(viewport);
        return viewport.id;
      });
    },
    renderOverlay(ctx) {
      if (!start || !end) return;
      const a = screenOf(se, start);
      const b = screenOf(se, end);
      ctx.save();
      ctx.strokeStyle = accent(se);
      ctx.lineWidth = 1;
      ctx.setLineDash([4, 4]);
      ctx.strokeRect(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.abs(b.x - a.x), Math.abs(b.y - a.y));
      ctx.restore();
    },
  };
}

/** Two presses: the first point is held (and marked) until the second makes the element. */
function twoPointTool(se: Editor, finish: (first: Point2D, second: Point2D) => void): SheetTool {
  let first: Point2D | null = null;
  return {
    onMouseDown({ snappedPos }) {
      if (!first) {
        first = toSheetPoint(snappedPos);
        return;
      }
      const from = first;
      first = null;
      if (se.activeSheet) finish(from, toSheetPoint(snappedPos));
    },
    renderOverlay(ctx) {
      if (!first) return;
      const p = screenOf(se, first);
      ctx.save();
      ctx.fillStyle = accent(se);
      ctx.beginPath();
      ctx.arc(p.x, p.y, 4, 0, Math.PI * 2);
      ctx.fill();
      ctx.restore();
    },
  };
}

const TOOLS: Record<SheetToolName, (se: Editor) => SheetTool> = {
  select: selectTool,
  viewport: viewportTool,
  text: (se) => ({
    onMouseDown({ snappedPos }) {
      if (!se.activeSheet) return;
      const text = globalThis.prompt('Enter text:', 'Label');
      if (!text) return;
      addAnnotation(se, { type: 'text', ...snappedPos, data: { text, fontSize: 12, bold: false, color: '#000000' } });
    },
  }),
  dimension: (se) =>
    twoPointTool(se, (a, b) => addAnnotation(se, { type: 'dimension', x: a.x, y: a.y, data: { x2: b.x, y2: b.y, offset: 5 } })),
  arrow: (se) =>
    twoPointTool(se, (a, b) => {
      const label = globalThis.prompt('Arrow label:', '') ?? '';
      addAnnotation(se, { type: 'arrow', x: a.x, y: a.y, data: { x2: b.x, y2: b.y, label } });
    }),
  table: (se) => ({
    onMouseDown({ snappedPos }) {
      addAnnotation(se, { type: 'table', ...toSheetPoint(snappedPos), data: { tableType: 'results' } });
    },
  }),
  legend: (se) => ({
    onMouseDown({ snappedPos }) {
      addAnnotation(se, { type: 'legend', ...toSheetPoint(snappedPos), data: { legendType: 'materials' } });
    },
  }),
};
