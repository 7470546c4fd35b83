// The theme submenu: three fixed entries and a trigger that names the mode.
import { LANGUAGE_EVENT, translate } from '../../ui/i18n';
import { getThemeMode, setThemeMode, THEME_EVENT, type ThemeMode } from '../theme';

const MODE_KEYS: Readonly<Record<ThemeMode, string>> = {
  dark: 'menu.view.themeDark',
  light: 'menu.view.themeLight',
  auto: 'menu.view.themeAuto',
};

export const themeTriggerText = (): string => `${translate('menu.view.theme')}: ${translate(MODE_KEYS[getThemeMode()])}`;

export function setupThemeMenu(): void {
  const trigger = document.getElementById('btn-theme-menu');
  const refresh = (): void => {
    if (trigger) trigger.textContent = themeTriggerText();
  };
  for (const mode of ['dark', 'light', 'auto'] as const) {
    document.getElementById(`btn-theme-${mode}`)?.addEventListener('click', () => {
      setThemeMode(mode);
      refresh();
    });
  }
  document.addEventListener(THEME_EVENT, refresh);
  document.addEventListener(LANGUAGE_EVENT, refresh);
  refresh();
}
