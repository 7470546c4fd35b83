// Mouse and keys of the sheet canvas: panning (middle button, or Space held), the content pan of
// viewport edit mode, the wheel zoom, double-clicks, and the editing keys. Presses, moves and
// releases reach the active tool only in the single view; the grid view just pans and zooms.

import type { SheetViewport } from '../model/types';
import type { SheetEditor } from './sheet-editor';
import { hitTestGrid } from './sheet-layout';
import { isFormFieldTarget } from '../ui/text-target';

const inside = (v: SheetViewport, x: number, y: number): boolean => x >= v.x && x <= v.x + v.width && y >= v.y && y <= v.y + v.height;

export function attachSheetInput(se: SheetEditor, win: EventTarget | null): void {
  const canvas = se.canvas;
  let panning = false;
  let spaceHeld = false;
  let contentDragging = false;
  let last = { x: 0, y: 0 };

  const sheetPoint = (e: MouseEvent) => {
    const rect = canvas.getBoundingClientRect();
    return se.screenToSheet(e.clientX - rect.left, e.clientY - rect.top);
  };

  canvas.addEventListener('mousedown', (e) => {
    last = { x: e.clientX, y: e.clientY };
    if (e.button === 1 || (e.button === 0 && spaceHeld)) {
      panning = true;
      e.preventDefault();
      return;
    }
    if (se.viewMode === 'grid' || e.button !== 0) return;
    if (se.editedViewportId !== null) {
      contentDragging = true;
      canvas.style.cursor = 'grabbing';
      return;
    }
    se.toolHandler.onMouseDown?.(se.getToolContext(e));
  });

  canvas.addEventListener('mousemove', (e) => {
    const dx = e.clientX - last.x;
    const dy = e.clientY - last.y;
    last = { x: e.clientX, y: e.clientY };
    if (panning) {
      se.viewport.offsetX -= dx / se.viewport.zoom;
      se.viewport.offsetY += dy / se.viewport.zoom;
    } else if (contentDragging) {
      panContent(se, dx, dy);
    } else if (se.viewMode === 'single') {
      se.toolHandler.onMouseMove?.(se.getToolContext(e));
    }
  });

  canvas.addEventListener('mouseup', (e) => {
    if (panning && (e.button === 0 || e.button === 1)) {
      panning = false;
    } else if (contentDragging) {
      contentDragging = false;
      canvas.style.cursor = se.editedViewportId !== null ? 'grab' : '';
      se.commitDrag();
    } else if (se.viewMode === 'single') {
      se.toolHandler.onMouseUp?.(se.getToolContext(e));
    }
  });

  canvas.addEventListener(
    'wheel',
    (e) => {
      e.preventDefault();
      const rect = canvas.getBoundingClientRect();
      se.viewport.zoomAt(e.clientX - rect.left, e.clientY - rect.top, e.deltaY < 0 ? 1.1 : 1 / 1.1);
    },
    { passive: false },
  );

  canvas.addEventListener('dblclick', (e) => {
    const p = sheetPoint(e);
    if (se.viewMode === 'grid') {
      const sheet = se.editor.project.sheets[hitTestGrid(se.getGridLayout(), p.x, p.y)];
      if (sheet) se.openSheet(sheet.id);
      return;
    }
    const sheet = se.activeSheet;
    if (!sheet) return;
    if (se.editedViewportId !== null) {
      const edited = sheet.viewports.find((v) => v.id === se.editedViewportId);
      if (!edited || !inside(edited, p.x, p.y)) se.exitViewportEditMode();
      return;
    }
    const vp = [...sheet.viewports].reverse().find((v) => inside(v, p.x, p.y));
    if (vp) se.enterViewportEditMode(vp.id);
  });

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  win?.addEventListener('keydown', (event) => {
    const e = event as KeyboardEvent;
    if (!se.visible || !se.activeSheet || isFormFieldTarget(e.target)) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const key = e.key.toLowerCase();
    if (e.key === ' ') {
      spaceHeld = true;
      e.preventDefault();
    } else if (e.key === 'Escape') {
      if (se.editedViewportId !== null) se.exitViewportEditMode();
      else {
        se.setSheetTool('select');
        se.fireToolChange();
      }
    } else if (ctrl && (key === 'c' || key === 'v' || key === 'd')) {
      e.preventDefault();
      if (key !== 'v') se.copySelected();
      if (key !== 'c') se.pasteClipboard();
    } else if ((e.key === 'Delete' || e.key === 'Backspace') && se.selectedIds.length > 0) {
      e.preventDefault();
      se.deleteSelected();
    }
  });
  win?.addEventListener('keyup', (e) => {
    if ((e as KeyboardEvent).key === ' ') spaceHeld = false;
  });
  // A Space released in another window never reports here.
  win?.addEventListener('blur', () => (spaceHeld = false));
}

/** The model follows the pointer: pixels over zoom and scale are model millimetres. */
function panContent(se: SheetEditor, dx: number, dy: number): void {
  const id = se.editedViewportId;
  se.dragSheet((sheet) => {
    const vp = sheet.viewports.find((v) => v.id === id);
    // The reader refuses scales <= 0; the guard keeps a drag from writing NaN all the same.
    if (!vp || !(vp.modelScale > 0)) return;
    const perPixel = 1 / (se.viewport.zoom * vp.modelScale);
    vp.modelCenter.x -= dx * perPixel;
    vp.modelCenter.y += dy * perPixel;
  });
}
