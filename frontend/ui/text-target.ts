// Whether a key press belongs to the focused field. Both editors ask this before their
// shortcuts, so typing works in every field and the shortcuts still act on buttons,
// checkboxes and the other inputs that take no typed text.

/** Input types that take no typed text, so the shortcuts still act on them. */
const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit']);

/** True for a text input, text area, drop-down list or editable element. */
export function isTextTarget(target: EventTarget | null): boolean {
  const element = target as { tagName?: unknown; type?: unknown; isContentEditable?: unknown } | null;
  if (!element || typeof element.tagName !== 'string') return false;
  if (element.isContentEditable === true) return true;
  const tag = element.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  return tag === 'INPUT' && !NON_TEXT_INPUTS.has(String(element.type).toLowerCase());
}
