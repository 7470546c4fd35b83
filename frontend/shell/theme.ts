// Colour theme: "dark", "light" or "auto" (following the system), stored and
// mirrored on the root element's data-theme, where the style sheet picks the
// colour variables.
import { readStored, writeStored } from '../ui/storage';

export type ThemeMode = 'dark' | 'light' | 'auto';

export const THEME_KEY = 'vandrel-theme';
export const THEME_EVENT = 'themechange';

const isThemeMode = (value: unknown): value is ThemeMode => value === 'dark' || value === 'light' || value === 'auto';

export function getThemeMode(): ThemeMode {
  const stored = readStored(THEME_KEY);
  return isThemeMode(stored) ? stored : 'auto';
}

export function applyTheme(mode: ThemeMode = getThemeMode()): void {
  document.documentElement.setAttribute('data-theme', mode);
}

export function setThemeMode(mode: ThemeMode): void {
  const chosen = isThemeMode(mode) ? mode : 'auto';
  writeStored(THEME_KEY, chosen);
  applyTheme(chosen);
  document.dispatchEvent(new CustomEvent<ThemeMode>(THEME_EVENT, { detail: chosen }));
}

export function initTheme(): void {
  applyTheme();
  const query = globalThis.matchMedia?.('(prefers-color-scheme: dark)');
  query?.addEventListener('change', () => {
    if (getThemeMode() !== 'auto') return;
    applyTheme('auto');
    document.dispatchEvent(new CustomEvent<ThemeMode>(THEME_EVENT, { detail: 'auto' }));
  });
}
