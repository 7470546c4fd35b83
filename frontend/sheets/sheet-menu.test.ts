import { afterEach, describe, expect, test, vi } from 'vitest';
import { Editor } from '../editor/editor';
import { fakeCanvas } from '../editor/testing/fake-canvas';
import { createDefaultProject } from '../model/defaults';
import { newNamedSheet } from './sheet-edits';
import { SheetEditor } from './sheet-editor';
import { exportPdfAction, NO_SHEET_ALERT, sheetZoom100, sheetZoomToFit } from './sheet-menu';
import { fakeSheetCanvas } from './testing/sheet-canvas';

function context(sheets: number) {
  const project = createDefaultProject();
  project.sheets = Array.from({ length: sheets }, (_, k) => newNamedSheet(k));
  const editor = new Editor(fakeCanvas().canvas, project, { window: null, requestFrame: () => {}, autosave: () => {} });
  const se = new SheetEditor(fakeSheetCanvas(1150, 805).canvas, editor, { window: null });
  se.viewport.resize(1150, 805);
  const statusEl = { textContent: '', style: {} } as unknown as HTMLElement;
  return { se, editor, ctx: { editor, statusEl, switchTab: () => {}, sheetEditor: se } };
}

afterEach(() => vi.unstubAllGlobals());

describe('sheet menu entries', () => {
  test('Zoom to Fit and Zoom 100% act on the sheet view only on the Sheets tab', () => {
    const { se, editor, ctx } = context(2);
    editor.activeTab = 'geometry';
    expect(sheetZoomToFit(ctx)).toBe(false);
    editor.activeTab = 'sheets';
    expect(sheetZoomToFit(ctx)).toBe(true);
    expect(se.viewport.zoom).toBeCloseTo(805 / (1.15 * 210), 12);
    expect([se.viewport.offsetX, se.viewport.offsetY]).toEqual([148.5, -105]);
    se.viewMode = 'grid';
    se.viewport.zoom = 7;
    sheetZoomToFit(ctx);
    expect(se.viewport.zoom).toBeCloseTo(Math.min(1150 / (1.15 * 297), 805 / (1.15 * (420 + 20))), 12);
    expect(sheetZoom100(ctx)).toBe(true);
    expect(se.viewport.zoom).toBe(1);
    expect(se.viewport.offsetY).toBe(-(420 + 20) / 2);
  });

  test('Export PDF without any sheet alerts and loads nothing', async () => {
    const alert = vi.fn();
    vi.stubGlobal('alert', alert);
    const { ctx } = context(0);
    await exportPdfAction(ctx);
    expect(alert).toHaveBeenCalledWith(NO_SHEET_ALERT);
    expect(ctx.statusEl.textContent).toBe('');
  });
});
