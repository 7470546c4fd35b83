// The small floating input of the rectangle tool: width and height typed in place of a drag.

import { makeElement, makeSpan } from '../../ui/elements';
import { makeNumberField } from '../../ui/number-field';
import { readTypedNumber } from '../../ui/typed-number';
import './tools.css';

export interface DimensionCallbacks {
  /** Each edit while both fields hold numbers above 0. */
  onChange(w: number, h: number): void;
  onConfirm(w: number, h: number): void;
  onCancel(): void;
}

/** Beside the press point, so the box does not cover where the rectangle starts. */
const OFFSET_PX = 16;

export class DimensionInput {
  readonly element: HTMLDivElement;
  readonly widthField: HTMLInputElement;
  readonly heightField: HTMLInputElement;

  /** `x`, `y`: the press point in window coordinates. */
  constructor(x: number, y: number, private readonly callbacks: DimensionCallbacks) {
    this.widthField = this.field('dim-w');
    this.heightField = this.field('dim-h');
    this.element = makeElement('div', { class: 'dimension-input-overlay' }, [
      makeSpan('dimension-input-label', 'W'),
      this.widthField,
      makeSpan('dimension-input-label', '×'),
      makeSpan('dimension-input-label', 'H'),
      this.heightField,
    ]);
    this.element.style.left = `${x + OFFSET_PX}px`;
    this.element.style.top = `${y + OFFSET_PX}px`;
    document.body.append(this.element);
    this.widthField.focus();
    // The canvas press that opened the input moves the focus to the page after its handlers ran.
    setTimeout(() => {
      if (this.element.isConnected) this.widthField.focus();
    }, 0);
  }

  close(): void {
    this.element.remove();
  }

  /** Both values when both are numbers above 0, else null. */
  private values(): [number, number] | null {
    const w = readTypedNumber(this.widthField.value);
    const h = readTypedNumber(this.heightField.value);
    return w > 0 && h > 0 ? [w, h] : null;
  }

  private field(id: string): HTMLInputElement {
    const input = makeNumberField({ min: 0, step: 'any' });
    input.id = id;
    input.classList.add('dimension-input-field');
    input.addEventListener('input', () => {
      const values = this.values();
      if (values) this.callbacks.onChange(...values);
    });
    // The editor's own keys listen on the window; these two stay with the input.
    input.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' && event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      if (event.key === 'Escape') {
        this.callbacks.onCancel();
        this.close();
        return;
      }
      const values = this.values();
      if (!values) return;
      this.callbacks.onConfirm(...values);
      this.close();
    });
    return input;
  }
}
