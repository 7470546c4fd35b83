// Puts the current language's texts on the menu titles and entries, keeping
// each entry's shortcut span.
import { translate, translations } from '../../ui/i18n';
import { MENU_ENTRIES, MENU_TITLE_KEYS } from './menu-table';

const menuTitles = (root: ParentNode): NodeListOf<HTMLElement> =>
  root.querySelectorAll<HTMLElement>('.menu-bar > .menu-dropdown > .menu-trigger');

export function relabelMenus(root: ParentNode = document): void {
  menuTitles(root).forEach((trigger, index) => {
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

/**
 * Makes each menu title as wide as its longest text in any language, so that a language switch
 * moves nothing after the titles: the language buttons stay under the pointer that clicked one.
 */
export function fitMenuTitles(root: ParentNode = document): void {
  menuTitles(root).forEach((trigger, index) => {
    const key = MENU_TITLE_KEYS[index];
    if (!key) return;
    const shown = trigger.textContent;
    trigger.style.minWidth = '';
    const widths = Object.values(translations).map((texts) => {
      trigger.textContent = texts[key] ?? key;
      return trigger.getBoundingClientRect().width;
    });
    trigger.textContent = shown;
    trigger.style.minWidth = `${Math.ceil(Math.max(...widths))}px`;
  });
}
