// The View menu's grid and snap switches: one recorded change each. The zoom
// entries act on the Sheets tab too and are registered with the sheets.
import { registerMenuAction } from './registry';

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
}
