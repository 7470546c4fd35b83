// Element builders shared by every panel. Texts always enter as text nodes,
// so a region, file or user name can never become mark-up.

export type Child = Node | string;

export function makeElement<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  attributes: Record<string, string> = {},
  children: readonly Child[] = [],
): HTMLElementTagNameMap[K] {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  element.append(...children);
  return element;
}

export function makeDiv(className?: string, ...children: Child[]): HTMLDivElement {
  const div = document.createElement('div');
  if (className) div.className = className;
  div.append(...children);
  return div;
}

export function makeSpan(className?: string, text?: string): HTMLSpanElement {
  const span = document.createElement('span');
  if (className) span.className = className;
  if (text !== undefined) span.textContent = text;
  return span;
}

export interface InputOptions {
  value?: string | number;
  min?: string | number;
  max?: string | number;
  step?: string | number;
  placeholder?: string;
}

/** Each option is set only when given; 0 and the empty text count as given. */
export function makeInput(type: string, options: InputOptions = {}): HTMLInputElement {
  const input = document.createElement('input');
  input.type = type;
  if (options.min !== undefined) input.min = String(options.min);
  if (options.max !== undefined) input.max = String(options.max);
  if (options.step !== undefined) input.step = String(options.step);
  if (options.placeholder !== undefined) input.placeholder = options.placeholder;
  // After min/max/step, so that a number input keeps the value as given.
  if (options.value !== undefined) input.value = String(options.value);
  return input;
}

export interface SelectOption {
  value: string;
  label: string;
}

export function makeSelect(options: readonly SelectOption[], selected?: string): HTMLSelectElement {
  const select = document.createElement('select');
  for (const option of options) {
    const element = document.createElement('option');
    element.value = option.value;
    element.textContent = option.label;
    select.append(element);
  }
  if (selected !== undefined) select.value = selected;
  return select;
}

export function makePropRow(label: string, control: Node): HTMLDivElement {
  return makeDiv('prop-row', makeSpan('prop-label', label), control);
}

export function makeToggle(initial: boolean, onChange: (state: boolean) => void): HTMLSpanElement {
  const toggle = makeSpan();
  let state = initial;
  const show = (): void => {
    toggle.className = `toggle ${state ? 'toggle-on' : 'toggle-off'}`;
    toggle.textContent = state ? 'ON' : 'OFF';
  };
  show();
  toggle.style.cursor = 'pointer';
  toggle.addEventListener('click', () => {
    state = !state;
    show();
    onChange(state);
  });
  return toggle;
}
