// Whether a key press belongs to the focused element rather than to an editor's shortcuts.
// The two editors draw the line in different places: the model editor leaves only typed text
// to the field, so its shortcuts still act while a checkbox or button has the focus; the sheet
// editor leaves every form control alone, since its panel's checkboxes and colour pickers sit
// right beside the sheet and a Backspace or Ctrl+V there is never meant for the sheet. The
// panel-fold keys "[" and "]" keep to the sheet editor's line.

/** Input types that take no typed text. */
const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit']);

/** What the focused element does with keys: takes typed text, is another form control, or neither. */
function fieldKind(target: EventTarget | null): 'text' | 'control' | 'none' {
  const element = target as { tagName?: unknown; type?: unknown; isContentEditable?: unknown } | null;
  if (!element || typeof element.tagName !== 'string') return 'none';
  if (element.isContentEditable === true) return 'text';
  const tag = element.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT') return 'text';
  if (tag !== 'INPUT') return 'none';
  return NON_TEXT_INPUTS.has(String(element.type).toLowerCase()) ? 'control' : 'text';
}

/** The model editor's question: a text input, text area, drop-down list or editable element. */
export function isTextTarget(target: EventTarget | null): boolean {
  return fieldKind(target) === 'text';
}

/**
 * The sheet editor's question: an input of any kind (checkboxes, radio buttons, colour pickers
 * and input buttons included), a text area, a drop-down list or an editable element.
 */
export function isFormFieldTarget(target: EventTarget | null): boolean {
  return fieldKind(target) !== 'none';
}
