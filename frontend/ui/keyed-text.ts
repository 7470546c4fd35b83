// Texts that follow the interface language. An element marked with its text's
// key is relabelled on every switch wherever it sits in the page; one that has
// left the page is no longer found, so nothing needs unhooking.
import { makeDiv, makeSpan } from './elements';
import { LANGUAGE_EVENT, translate } from './i18n';

const KEY_ATTRIBUTE = 'data-text-key';
let listening = false;

function relabelKeyedTexts(root: ParentNode): void {
  for (const element of root.querySelectorAll<HTMLElement>(`[${KEY_ATTRIBUTE}]`)) {
    element.textContent = translate(element.getAttribute(KEY_ATTRIBUTE) ?? '');
  }
}

/** The element, showing the text of `key` now and after every language switch. */
export function keyedText<T extends HTMLElement>(element: T, key: string): T {
  element.setAttribute(KEY_ATTRIBUTE, key);
  element.textContent = translate(key);
  if (!listening) {
    document.addEventListener(LANGUAGE_EVENT, () => relabelKeyedTexts(document));
    listening = true;
  }
  return element;
}

export const keyedSpan = (className: string, key: string): HTMLSpanElement => keyedText(makeSpan(className), key);

/** A property row whose label follows the language. */
export const keyedPropRow = (key: string, control: Node): HTMLDivElement => makeDiv('prop-row', keyedSpan('prop-label', key), control);

/** For content rebuilt on every render: the panel redraws after each switch. */
export function onLanguageChange(redraw: () => void): void {
  document.addEventListener(LANGUAGE_EVENT, redraw);
}
