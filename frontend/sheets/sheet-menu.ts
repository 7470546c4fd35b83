// The menu entries the sheets own: Export PDF, and Zoom to Fit / Zoom 100% on the Sheets tab.
// The PDF code (jsPDF and the fonts) loads on the first export.

import type { EditorApi } from '../editor/editor-api';
import { setStatus } from '../ui/status';
import type { SheetEditor } from './sheet-editor';

export const NO_SHEET_ALERT = 'Switch to the Sheets tab and create a sheet layout first.';

/** What the sheet entries read of the menu's context. */
export interface SheetMenuContext {
  editor: EditorApi;
  statusEl: HTMLElement;
  /** Null until the sheet editor exists. */
  sheetEditor: SheetEditor | null;
}

type SheetMenuAction = (context: SheetMenuContext) => void | Promise<void>;

export async function exportPdfAction(context: SheetMenuContext): Promise<void> {
  const se = context.sheetEditor;
  const sheet = se?.activeSheet ?? null;
  if (!se || !sheet) {
    alert(NO_SHEET_ALERT);
    return;
  }
  const [{ exportAllSheetsToPdf, exportSheetToPdf }, { loadPdfFonts }] = await Promise.all([import('./pdf-export'), import('./pdf-fonts')]);
  const fonts = await loadPdfFonts();
  const sheets = se.editor.project.sheets;
  if (se.viewMode === 'grid' && sheets.length > 1) {
    exportAllSheetsToPdf(sheets, se.editor, fonts);
    setStatus(context.statusEl, `Exported ${sheets.length} sheets to PDF`);
  } else {
    // The sheet as the project holds it now, not as it was when the export was chosen.
    exportSheetToPdf(se.activeSheet ?? sheet, se.editor, fonts);
    setStatus(context.statusEl, 'Exported PDF');
  }
}

/** On the Sheets tab: the grid or the paper fitted. Answers whether it acted. */
export function sheetZoomToFit(context: SheetMenuContext): boolean {
  const se = context.sheetEditor;
  if (context.editor.activeTab !== 'sheets' || !se) return false;
  if (se.viewMode === 'grid') se.zoomToFitGrid();
  else se.zoomToFitPaper();
  return true;
}

/** On the Sheets tab: one pixel per sheet millimetre. Answers whether it acted. */
export function sheetZoom100(context: SheetMenuContext): boolean {
  const se = context.sheetEditor;
  if (context.editor.activeTab !== 'sheets' || !se) return false;
  se.zoom100();
  return true;
}

/** The shell's registry takes the entries; the sheets know nothing of its other ones. */
export function registerSheetMenuEntries(registerMenuAction: (id: string, action: SheetMenuAction) => void): void {
  registerMenuAction('btn-export-pdf', exportPdfAction);
  registerMenuAction('btn-zoom-fit', (context) => {
    if (!sheetZoomToFit(context)) context.editor.viewport.zoomToFit(context.editor.project.regions);
  });
  registerMenuAction('btn-zoom-100', (context) => {
    if (!sheetZoom100(context)) context.editor.viewport.resetZoom();
  });
}
