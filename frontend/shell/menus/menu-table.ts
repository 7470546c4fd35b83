// The menu bar's entries: entry id → text key (and shortcut). The language
// toggle relabels through this one table; actions are registered by id.

export interface MenuEntry {
  id: string;
  key: string;
  shortcut?: string;
}

export const MENU_TITLE_KEYS: readonly string[] = ['menu.file', 'menu.edit', 'menu.view', 'menu.info'];

export const MENU_ENTRIES: readonly MenuEntry[] = [
  { id: 'btn-new', key: 'menu.file.new' },
  { id: 'btn-load', key: 'menu.file.open' },
  { id: 'btn-save', key: 'menu.file.save' },
  { id: 'btn-save-as', key: 'menu.file.saveAs' },
  { id: 'btn-import-thmx', key: 'menu.file.importThmx' },
  { id: 'btn-import-dxf', key: 'menu.file.importDxf' },
  { id: 'btn-import-dwg', key: 'menu.file.importDwg' },
  { id: 'btn-import-group', key: 'menu.file.importGroup' },
  { id: 'btn-export', key: 'menu.file.exportPng' },
  { id: 'btn-export-thmx', key: 'menu.file.exportThmx' },
  { id: 'btn-export-dxf', key: 'menu.file.exportDxf' },
  { id: 'btn-export-pdf', key: 'menu.file.exportPdf' },
  { id: 'btn-examples-menu', key: 'menu.file.examples' },
  { id: 'btn-undo', key: 'menu.edit.undo', shortcut: 'Ctrl+Z' },
  { id: 'btn-redo', key: 'menu.edit.redo', shortcut: 'Ctrl+Shift+Z' },
  { id: 'btn-delete', key: 'menu.edit.delete', shortcut: 'Del' },
  { id: 'btn-check-geometry', key: 'menu.edit.checkGeometry' },
  { id: 'btn-toggle-grid', key: 'menu.view.toggleGrid' },
  { id: 'btn-toggle-snap', key: 'menu.view.toggleSnap' },
  { id: 'btn-zoom-fit', key: 'menu.view.zoomFit' },
  { id: 'btn-zoom-100', key: 'menu.view.zoom100' },
  { id: 'btn-view-settings', key: 'menu.view.viewSettings' },
  { id: 'btn-about', key: 'menu.info.about' },
  { id: 'btn-shortcuts', key: 'menu.info.shortcuts' },
  { id: 'btn-dependencies', key: 'menu.info.dependencies' },
  { id: 'btn-validation', key: 'menu.info.validation' },
];

/** Entries whose clicks open a submenu rather than run an action. */
export const SUBMENU_IDS: ReadonlySet<string> = new Set(['btn-examples-menu', 'btn-theme-menu']);
