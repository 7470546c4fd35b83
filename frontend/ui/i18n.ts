// Interface language: the current code, the text lookup with its fall-back
// chain, and the stored choice. Imports nothing of the page, so every layer
// may look texts up.
import { en } from './texts/en';
import { pl } from './texts/pl';
import { readStored, writeStored } from './storage';

export type Language = 'en' | 'pl';

export const LANGUAGE_KEY = 'vandrel_lang';
export const LANGUAGE_EVENT = 'langchange';

export interface LanguageChangeDetail {
  lang: Language;
}

export const translations: Readonly<Record<Language, Readonly<Record<string, string>>>> = { en, pl };

let current: Language = 'en';

const isLanguage = (code: unknown): code is Language => code === 'en' || code === 'pl';

/**
 * The text of `key` in the current language, else in English, else the key
 * itself. "{0}", "{1}", … are replaced by the arguments in order.
 */
export function translate(key: string, ...args: unknown[]): string {
  const text = translations[current][key] ?? en[key] ?? key;
  if (args.length === 0) return text;
  return text.replace(/\{(\d+)\}/g, (whole, index: string) => {
    const n = Number(index);
    return n < args.length ? String(args[n]) : whole;
  });
}

export const getLanguage = (): Language => current;

/** Sets, stores and announces the language; announced also when unchanged. */
export function setLanguage(code: Language): void {
  current = isLanguage(code) ? code : 'en';
  writeStored(LANGUAGE_KEY, current);
  globalThis.document?.dispatchEvent(
    new CustomEvent<LanguageChangeDetail>(LANGUAGE_EVENT, { detail: { lang: current } }),
  );
}

/**
 * The start-up choice: a stored code (anything other than "en" or "pl" reads
 * as "en"), else Polish for a browser language starting with "pl", else
 * English.
 */
export function initLanguage(browserLanguage: string = globalThis.navigator?.language ?? ''): Language {
  const stored = readStored(LANGUAGE_KEY);
  if (stored !== null) current = isLanguage(stored) ? stored : 'en';
  else current = browserLanguage.toLowerCase().startsWith('pl') ? 'pl' : 'en';
  return current;
}
