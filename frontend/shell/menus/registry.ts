// Menu actions by entry id. Each subsystem registers its entries before
// `setupMenus` runs; an entry with no action stays disabled.
import type { TabId } from '../../model/types';
import type { SheetMenuContext } from '../../sheets';

export interface MenuContext extends SheetMenuContext {
  switchTab: (tabId: TabId) => void;
}

export type MenuAction = (context: MenuContext, entry: HTMLElement) => void | Promise<void>;

const actions = new Map<string, MenuAction>();

export function registerMenuAction(id: string, action: MenuAction): void {
  actions.set(id, action);
}

export const menuAction = (id: string): MenuAction | undefined => actions.get(id);
