// The menu entries the sheets own: Export PDF, and Zoom to Fit / Zoom 100% on the Sheets tab.
// The PDF code (jsPDF and the fonts) loads on the first export.

import { registerMenuAction, type MenuContext } from '../shell/menus/registry';
import { setStatus } from '../shell/status';
import type { SheetEditor } from './sheet-editor';

export const NO_SHEET_ALERT = 'Switch to the Sheets tab and create a sheet layout first.';

const sheetEditorOf = (context: MenuContext): SheetEditor | null => (context.sheetEditor as SheetEditor | null) ?? null;

export async function exportPdfAction(context: MenuContext): Promise<void> {
  const se = sheetEditorOf(context);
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
export function sheetZoomToFit(context: MenuContext): boolean {
  const se = sheetEditorOf(context);
  if (context.editor.activeTab !== 'sheets' || !se) return false;
  if (se.viewMode === 'grid') se.zoomToFitGrid();
  else se.zoomToFitPaper();
  return true;
}

/** On the Sheets tab: one pixel per sheet millimetre. Answers whether it acted. */
export function sheetZoom100(context: MenuContext): boolean {
  const se = sheetEditorOf(context);
  if (context.editor.activeTab !== 'sheets' || !se) return false;
  se.zoom100();
  return true;
}

export function registerSheetMenuEntries(): void {
  registerMenuAction('btn-export-pdf', exportPdfAction);
  registerMenuAction('btn-zoom-fit', (context) => {
    if (!sheetZoomToFit(context)) context.editor.viewport.zoomToFit(context.editor.project.regions);
  });
  registerMenuAction('btn-zoom-100', (context) => {
    if (!sheetZoom100(context)) context.editor.viewport.resetZoom();
  });
}
