import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { TAB_IDS } from '../model/defaults';
import { getLanguage, initLanguage, LANGUAGE_KEY, setLanguage, translate } from './i18n';
import { memoryStorage, throwingStorage } from './testing/memory-storage';
import { en } from './texts/en';
import { pl } from './texts/pl';
import { VIEW_FLAGS } from '../shell/view-settings';

afterEach(() => {
  vi.unstubAllGlobals();
  setLanguage('en');
});

describe('text tables', () => {
  test('English and Polish hold the same keys, every text non-empty', () => {
    expect(Object.keys(pl).sort()).toEqual(Object.keys(en).sort());
    for (const table of [en, pl]) for (const text of Object.values(table)) expect(text.length).toBeGreaterThan(0);
  });

  test('the fixed families hold their number of keys', () => {
    const counts: Record<string, number> = {};
    for (const key of Object.keys(en)) {
      const family = key.slice(0, key.indexOf('.'));
      counts[family] = (counts[family] ?? 0) + 1;
    }
    // tool: 7 labels + 6 sheet-tool labels + 13 tips; group, toolbar, regionOp, import and export have no fixed table.
    expect(counts).toEqual({
      tab: 7, sheet: 23, menu: 34, viewSettings: 15, results: 29, calc: 4, status: 3, lang: 2, tool: 26,
      common: 3, alert: 5, panel: 2, geo: 4, bc: 16, prop: 7, mat: 10, layer: 9, shortcuts: 19, mesh: 17,
      error: 10, recovery: 3, validation: 23, uvalue: 10, group: 16, toolbar: 1, regionOp: 4, import: 7, export: 2,
    });
    expect(Object.keys(en).length).toBe(262 + 36 + 4 + 7 + 2);
  });

  test.each([
    ['recovery.unsavedSession', '🔄 Unsaved session found — ', '🔄 Znaleziono niezapisaną sesję — '],
    ['error.solverPrefix', 'Solver error: ', 'Błąd solvera: '],
    ['validation.importCase', '📥 Import Case A.{0}', '📥 Importuj przypadek A.{0}'],
    ['menu.view.themeLight', '☀️ Light', '☀️ Jasny'],
  ])('%s keeps its blanks, symbols and placeholder', (key, english, polish) => {
    expect(en[key]).toBe(english);
    expect(pl[key]).toBe(polish);
  });

  test('a two-line alert holds exactly one line break', () => {
    for (const table of [en, pl]) expect(table['alert.selectRegionFirst'].split('\n')).toHaveLength(2);
  });
});

describe('translate', () => {
  test('current language, then English, then the key; an empty text counts as found', () => {
    const english = en as Record<string, string>;
    const polish = pl as Record<string, string>;
    english['test.onlyEnglish'] = 'only English';
    english['test.empty'] = 'not this';
    polish['test.empty'] = '';
    try {
      setLanguage('pl');
      expect(translate('menu.file')).toBe('Plik');
      expect(translate('test.onlyEnglish')).toBe('only English');
      expect(translate('test.empty')).toBe('');
      expect(translate('no.such.key')).toBe('no.such.key');
    } finally {
      delete english['test.onlyEnglish'];
      delete english['test.empty'];
      delete polish['test.empty'];
    }
  });

  test('placeholders take the arguments in order; missing ones stay', () => {
    expect(translate('validation.importCase', 2)).toBe('📥 Import Case A.2');
    expect(translate('group.solving', 'Sill', 'extra')).toBe('Solving group "Sill"...');
    expect(translate('validation.importCase')).toBe('📥 Import Case A.{0}');
  });
});

describe('initLanguage', () => {
  test.each([
    ['nothing stored, pl-PL', null, 'pl-PL', 'pl'],
    ['nothing stored, en-GB', null, 'en-GB', 'en'],
    ['nothing stored, de', null, 'de', 'en'],
    ['nothing stored, no browser language', null, '', 'en'],
    ['"en" stored, Polish browser', 'en', 'pl-PL', 'en'],
    ['"pl" stored, English browser', 'pl', 'en-US', 'pl'],
    ['an unknown code stored', 'de', 'pl-PL', 'en'],
    ['an empty code stored', '', 'pl-PL', 'en'],
  ])('%s → %s', (_case, stored, browser, expected) => {
    vi.stubGlobal('localStorage', memoryStorage(stored === null ? {} : { [LANGUAGE_KEY]: stored }));
    expect(initLanguage(browser)).toBe(expected);
    expect(getLanguage()).toBe(expected);
  });

  test('a store that throws reads as nothing stored, and a switch still works', () => {
    vi.stubGlobal('localStorage', throwingStorage());
    expect(initLanguage('pl')).toBe('pl');
    setLanguage('en');
    expect(getLanguage()).toBe('en');
  });

  test('setLanguage stores the code', () => {
    const store = memoryStorage();
    vi.stubGlobal('localStorage', store);
    setLanguage('pl');
    expect(store.getItem(LANGUAGE_KEY)).toBe('pl');
  });
});

// Every key the page asks for, written out or built from a prefix, must be in both tables.
describe('keys used by the page', () => {
  const root = resolve(import.meta.dirname, '..');
  const families = new Set(Object.keys(en).map((key) => key.slice(0, key.indexOf('.'))));

  function sourceFiles(dir: string): string[] {
    return readdirSync(dir).flatMap((name) => {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) return name === 'public' || name === 'texts' ? [] : sourceFiles(path);
      return /\.ts$/.test(name) && !/\.test\.ts$/.test(name) ? [path] : [];
    });
  }

  const sources = sourceFiles(root).map((path) => ({ path, text: readFileSync(path, 'utf8') }));
  const builtPrefixes: Record<string, readonly string[]> = {
    'tab.': TAB_IDS,
    'viewSettings.': VIEW_FLAGS,
    'lang.': ['en', 'pl'],
    'uvalue.': ['upwards', 'horizontal', 'downwards'],
  };

  test('written-out keys', () => {
    const missing: string[] = [];
    for (const { path, text } of sources) {
      for (const match of text.matchAll(/['"`]([a-z][A-Za-z]*\.[A-Za-z][A-Za-z0-9.]*)['"`]/g)) {
        const key = match[1];
        if (!families.has(key.slice(0, key.indexOf('.')))) continue;
        if (!(key in en) || !(key in pl)) missing.push(`${key} (${path.slice(root.length + 1)})`);
      }
    }
    expect(missing).toEqual([]);
  });

  test('keys built from a prefix', () => {
    const unknown: string[] = [];
    for (const { path, text } of sources) {
      for (const match of text.matchAll(/translate\(\s*(?:`([a-zA-Z.]+)\$\{|'([a-zA-Z.]+)'\s*\+)/g)) {
        const prefix = match[1] ?? match[2];
        const endings = builtPrefixes[prefix];
        if (!endings) {
          // A prefix not listed above: at least its family must have texts.
          if (!Object.keys(en).some((key) => key.startsWith(prefix))) unknown.push(`${prefix} (${path.slice(root.length + 1)})`);
          continue;
        }
        for (const ending of endings) {
          expect(en[prefix + ending], prefix + ending).toBeDefined();
          expect(pl[prefix + ending], prefix + ending).toBeDefined();
        }
      }
    }
    expect(unknown).toEqual([]);
  });
});
