// The EN/PL buttons in the menu bar, and the relabelling of the shell
// (menus, tabs, right-panel header) on every language switch.
import type { TabId } from '../model/types';
import { makeDiv, makeElement } from '../ui/elements';
import { getLanguage, LANGUAGE_EVENT, setLanguage, translate, type Language } from '../ui/i18n';
import { fitMenuTitles, relabelMenus } from './menus/relabel';
import { TAB_ICONS, tabLabel } from './tabs';

export function relabelTabs(): void {
  for (const button of document.querySelectorAll<HTMLElement>('.tab-bar .tab')) {
    const id = button.dataset.tab as TabId;
    if (id in TAB_ICONS) button.textContent = `${TAB_ICONS[id]} ${tabLabel(id)}`;
  }
}

export function setupLanguageToggle(editor: { activeTab: TabId }, switchTab: (tabId: TabId) => void): void {
  const spacer = document.querySelector('.menu-bar .spacer');
  if (!spacer) return;
  const languages: readonly Language[] = ['en', 'pl'];
  const buttons = languages.map((lang) => {
    const button = makeElement('button', { type: 'button', class: 'lang-btn', 'data-lang': lang });
    button.addEventListener('click', () => setLanguage(lang));
    return button;
  });
  spacer.before(makeDiv('lang-toggle', ...buttons));
  fitMenuTitles();

  const relabel = (): void => {
    buttons.forEach((button, index) => {
      const lang = languages[index];
      button.textContent = translate(`lang.${lang}`);
      button.classList.toggle('active', lang === getLanguage());
    });
    relabelMenus();
    relabelTabs();
    switchTab(editor.activeTab);
  };
  document.addEventListener(LANGUAGE_EVENT, relabel);
  relabel();
}
