// Puts the current language's texts on the menu titles and entries, keeping
// each entry's shortcut span.
import { translate } from '../i18n';
import { MENU_ENTRIES, MENU_TITLE_KEYS } from './menu-table';

export function relabelMenus(root: ParentNode = document): void {
  const triggers = root.querySelectorAll<HTMLElement>('.menu-bar > .menu-dropdown > .menu-trigger');
  triggers.forEach((trigger, index) => {
    const key = MENU_TITLE_KEYS[index];
    if (key) trigger.textContent = translate(key);
  });
  for (const entry of MENU_ENTRIES) {
    const element = root.querySelector<HTMLElement>(`#${entry.id}`);
    if (!element) continue;
    const shortcut = element.querySelector('.shortcut');
    element.textContent = translate(entry.key);
    if (shortcut) element.append(' ', shortcut);
  }
}
