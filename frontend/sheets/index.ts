// The report sheets as the page's start-up wires them: the sheet editor on `sheet-canvas`, the
// Sheets tab's panel, the tab's show and hide, and the menu entries.

import type { Editor } from '../editor/editor';
import { SheetEditor } from './sheet-editor';
import { SheetsPanel } from './sheets-panel';

export { SheetEditor, SheetsPanel };
export { exportPdfAction, registerSheetMenuEntries, sheetZoom100, sheetZoomToFit, NO_SHEET_ALERT, type SheetMenuContext } from './sheet-menu';

export function createSheetEditor(canvas: HTMLCanvasElement, editor: Editor): SheetEditor {
  return new SheetEditor(canvas, editor);
}

/** Entering the tab shows the editor with the paper fitted and refreshes the panel. */
export function onSheetsTab(on: boolean, sheetEditor: SheetEditor): void {
  if (!on) {
    sheetEditor.hide();
    return;
  }
  sheetEditor.show();
  sheetEditor.notifyChange();
}
