// The page's field for a typed number. A number input does not hand the page
// what was typed: Chromium drops a comma ("12,5" becomes 125) and WebKit
// empties the value, so the page would read ten times the thickness, or keep
// the last figure it could read while "12,5" stands in the field. This is a
// text field with the decimal keyboard instead; the arrow keys step it as a
// number input does, and text that reads as no number is marked invalid.
import { readTypedNumber } from './typed-number';

export interface NumberFieldOptions {
  /** Shown as `numberText` shows it. */
  value?: number | null;
  min?: number;
  max?: number;
  /** 'any' steps by 1, as a number input's arrow keys do. */
  step?: number | 'any';
}

type StepLimits = Omit<NumberFieldOptions, 'value'>;

/**
 * The text a field shows for a stored value, with a point. A project file
 * holds null where a number was not finite; that, or anything else that is
 * no finite number, shows as an empty field, as a number input showed it.
 */
export function numberText(value: number | null | undefined): string {
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

/** The user is typing in the field: it holds the focus. */
export function isTypingIn(field: Element): boolean {
  return field.ownerDocument.activeElement === field;
}

/**
 * Shows a stored value in a field, but leaves the field being typed in alone unless `force`:
 * writing into it, or rebuilding the panel around it, would take the typed text or the focus away
 * mid-entry ("0.2" on the way to "0.25"). So a field's own edit shows what it stored through this
 * rather than through a rebuild of its panel, which would also drop the field a Tab is moving to.
 */
export function showNumber(input: HTMLInputElement, value: number | null | undefined, force = false): void {
  if (force || !isTypingIn(input)) input.value = numberText(value);
}

/** Decimal places of a value as `String` writes it, so that 0.1 + 0.2 can be shown as 0.3. */
function decimalsOf(value: number): number {
  const [mantissa, exponent] = String(value).split('e');
  const fraction = mantissa.split('.')[1]?.length ?? 0;
  return Math.max(0, fraction - Number(exponent ?? 0));
}

/**
 * The value one arrow press gives, as a number input's spin does: off the
 * grid of `step` from `min` (or 0) it moves to the next grid value that way,
 * then it stays within `min` and `max`; null when it does not change (also
 * when a value beyond a limit would step further away from it).
 */
export function steppedValue(current: number, direction: 1 | -1, limits: StepLimits): number | null {
  const step = typeof limits.step === 'number' && limits.step > 0 ? limits.step : 1;
  const base = limits.min ?? 0;
  const before = Number.isNaN(current) ? 0 : current;
  const places = Math.min(20, Math.max(decimalsOf(step), decimalsOf(base), decimalsOf(before)));
  const round = (value: number) => Number(value.toFixed(places));
  // Steps from the base; within float residue of a whole number counts as on the grid.
  const steps = (before - base) / step;
  const nearest = Math.round(steps);
  const onGrid = Math.abs(steps - nearest) < 1e-9;
  const index = onGrid ? nearest + direction : direction > 0 ? Math.ceil(steps) : Math.floor(steps);
  let value = round(base + index * step);
  if (limits.min !== undefined && value < limits.min) value = limits.min;
  if (limits.max !== undefined && value > limits.max) value = round(base + Math.floor((limits.max - base) / step + 1e-9) * step);
  if (direction > 0 ? value < before : value > before) return null;
  return value === current ? null : value;
}

const attribute = (input: HTMLInputElement, name: string): number | undefined => {
  const text = input.getAttribute(name);
  return text === null ? undefined : Number(text);
};

/** Marks the field while its text reads as no number; an empty field is no mistake. */
function markReading(input: HTMLInputElement, text: string): void {
  const refused = text.trim() !== '' && Number.isNaN(readTypedNumber(text));
  if (refused) input.setAttribute('aria-invalid', 'true');
  else input.removeAttribute('aria-invalid');
}

/**
 * A text field (class `number-field`, decimal keyboard) that keeps the given
 * minimum, maximum and step as its attributes. ArrowUp and ArrowDown step the
 * value and fire "input" and "change", as a number input's arrow keys do.
 */
export function makeNumberField(options: NumberFieldOptions = {}): HTMLInputElement {
  const input = document.createElement('input');
  input.type = 'text';
  input.inputMode = 'decimal';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.classList.add('number-field');
  if (options.min !== undefined) input.setAttribute('min', String(options.min));
  if (options.max !== undefined) input.setAttribute('max', String(options.max));
  if (options.step !== undefined) input.setAttribute('step', String(options.step));
  // The panels show a stored value again by setting it (after a refused entry,
  // an undo or another project), which fires no event: the mark follows that too.
  const nativeValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!;
  Object.defineProperty(input, 'value', {
    configurable: true,
    get: () => nativeValue.get!.call(input) as string,
    set: (text: string) => {
      nativeValue.set!.call(input, text);
      markReading(input, text);
    },
  });
  input.value = numberText(options.value);

  input.addEventListener('keydown', (event) => {
    if ((event.key !== 'ArrowUp' && event.key !== 'ArrowDown') || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    // A step of "any" reads as no number, which steps by 1.
    const value = steppedValue(readTypedNumber(input.value), event.key === 'ArrowUp' ? 1 : -1, {
      min: attribute(input, 'min'),
      max: attribute(input, 'max'),
      step: attribute(input, 'step'),
    });
    if (value === null) return;
    input.value = String(value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  input.addEventListener('input', () => markReading(input, input.value));
  return input;
}
