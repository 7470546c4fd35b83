// The View menu's grid, snap and zoom entries. On the Sheets tab the zoom
// entries act on the sheet editor's view once it offers them.
import { registerMenuAction, type MenuContext } from './registry';

/** What the zoom entries need of the sheet editor. */
export interface SheetZoom {
  readonly viewMode: string;
  zoomToFitGrid(): void;
  zoomToFitPaper(): void;
  /** One pixel per sheet millimetre, about the view's centre. */
  zoomToActualSize(): void;
}

function sheetZoom(context: MenuContext): SheetZoom | null {
  if (context.editor.activeTab !== 'sheets') return null;
  const sheet = context.sheetEditor as Partial<SheetZoom> | null;
  return sheet && typeof sheet.zoomToFitPaper === 'function' ? (sheet as SheetZoom) : null;
}

export function registerViewMenu(): void {
  registerMenuAction('btn-toggle-grid', ({ editor }) =>
    editor.updateProject((draft) => {
      draft.grid.visible = !draft.grid.visible;
    }),
  );
  registerMenuAction('btn-toggle-snap', ({ editor }) =>
    editor.updateProject((draft) => {
      draft.grid.snap = !draft.grid.snap;
    }),
  );
  registerMenuAction('btn-zoom-fit', (context) => {
    const sheet = sheetZoom(context);
    if (sheet) {
      if (sheet.viewMode === 'grid') sheet.zoomToFitGrid();
      else sheet.zoomToFitPaper();
      return;
    }
    if (context.editor.activeTab !== 'sheets') context.editor.viewport.zoomToFit(context.editor.project.regions);
  });
  registerMenuAction('btn-zoom-100', (context) => {
    const sheet = sheetZoom(context);
    if (sheet) sheet.zoomToActualSize();
    else if (context.editor.activeTab !== 'sheets') context.editor.viewport.resetZoom();
  });
}
