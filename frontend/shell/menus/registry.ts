// Menu actions by entry id. Each subsystem registers its entries before
// `setupMenus` runs; an entry with no action stays disabled.
import type { TabId } from '../../model/types';
import type { EditorApi } from '../../editor/editor-api';

export interface MenuContext {
  editor: EditorApi;
  statusEl: HTMLElement;
  switchTab: (tabId: TabId) => void;
  /** The sheet editor once it exists; the shell itself does not use it. */
  sheetEditor: unknown;
}

export type MenuAction = (context: MenuContext, entry: HTMLElement) => void | Promise<void>;

const actions = new Map<string, MenuAction>();

export function registerMenuAction(id: string, action: MenuAction): void {
  actions.set(id, action);
}

export const menuAction = (id: string): MenuAction | undefined => actions.get(id);
