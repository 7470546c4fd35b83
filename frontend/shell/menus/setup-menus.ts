// Wires every menu entry that has an action; the others stay disabled until
// their subsystem registers one.
import type { TabId } from '../../model/types';
import type { EditorApi } from '../../editor/editor-api';
import { registerSheetMenuEntries, type SheetEditor } from '../../sheets';
import { registerDialogEntries } from './dialogs-menu';
import { registerEditMenu } from './edit-menu';
import { setupExampleEntries } from './examples';
import { exportPng } from './export-png';
import { registerFileMenu } from './file-menu';
import { registerFormatMenu } from './format-menu';
import { importAsGroup } from './group-import-menu';
import { registerInfoMenu } from './info-menu';
import { MENU_ENTRIES, SUBMENU_IDS } from './menu-table';
import { menuAction, registerMenuAction, type MenuContext } from './registry';
import { setupThemeMenu } from './theme-menu';
import { registerViewMenu } from './view-menu';

registerFileMenu();
registerFormatMenu();
registerMenuAction('btn-import-group', importAsGroup);
registerMenuAction('btn-export', exportPng);
registerEditMenu();
registerViewMenu();
registerDialogEntries();
registerInfoMenu();
registerSheetMenuEntries(registerMenuAction);

export function setupMenus(
  editor: EditorApi,
  statusEl: HTMLElement,
  switchTab: (tabId: TabId) => void,
  sheetEditor: SheetEditor,
): void {
  const context: MenuContext = { editor, statusEl, switchTab, sheetEditor };
  for (const { id } of MENU_ENTRIES) {
    if (SUBMENU_IDS.has(id)) continue;
    const element = document.getElementById(id) as HTMLButtonElement | null;
    if (!element) continue;
    const action = menuAction(id);
    element.disabled = !action;
    if (!action) continue;
    element.addEventListener('click', () => {
      void Promise.resolve(action(context, element)).catch((error: unknown) => console.error(error));
    });
  }
  setupExampleEntries(context);
  closeMenusAfterChoice();
  setupThemeMenu();
  setupCollapsibleHeadings();
}

/**
 * A menu also opens while one of its entries has the focus (keyboard use);
 * after a click the entry gives the focus up, so the menu closes behind the
 * action's dialog.
 */
function closeMenusAfterChoice(): void {
  for (const item of document.querySelectorAll<HTMLElement>('.menu-bar .menu-item:not(.submenu-trigger)')) {
    item.addEventListener('click', () => item.blur());
  }
}

/**
 * Gives the fold behaviour to the collapsible headings present now, except
 * those whose panels fold them already (marked data-fold="own").
 */
function setupCollapsibleHeadings(): void {
  for (const heading of document.querySelectorAll<HTMLElement>('.settings-collapsible')) {
    if (heading.dataset.fold === 'own' || heading.dataset.foldWired === 'true') continue;
    heading.dataset.foldWired = 'true';
    heading.addEventListener('click', () => {
      const body = heading.nextElementSibling;
      if (!(body instanceof HTMLElement) || !body.classList.contains('settings-body')) return;
      const open = body.style.display === 'none';
      body.style.display = open ? '' : 'none';
      const arrow = heading.querySelector('.collapse-arrow');
      if (arrow) arrow.textContent = open ? '▾' : '▸';
    });
  }
}
