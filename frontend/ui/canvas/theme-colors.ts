// Theme colours are looked up at draw time, so a theme switch shows in the next
// frame. The lookup is injectable: Node tests have no document.

export interface ThemeReader {
  /** The trimmed value of a CSS custom property on the root element, '' when unset. */
  cssVar(name: string): string;
  /** True when the root element's computed `color-scheme` is "light". */
  isLight(): boolean;
}

export const documentTheme: ThemeReader = {
  cssVar(name) {
    if (typeof document === 'undefined') return '';
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  },
  isLight() {
    if (typeof document === 'undefined') return false;
    return getComputedStyle(document.documentElement).colorScheme.trim() === 'light';
  },
};

export function themeColor(theme: ThemeReader, name: string, fallback: string): string {
  return theme.cssVar(name) || fallback;
}
