import { describe, expect, it } from 'vitest';
import { isFormFieldTarget, isTextTarget } from './text-target';

const element = (tagName: string, extra: Record<string, unknown> = {}) => ({ tagName, ...extra });

// The model editor leaves only typed text to the field; the sheet editor leaves every form control.
describe.each([
  { name: 'text input', target: element('INPUT', { type: 'text' }), model: true, sheet: true },
  { name: 'number input', target: element('INPUT', { type: 'number' }), model: true, sheet: true },
  { name: 'input of no type', target: element('input', { type: '' }), model: true, sheet: true },
  { name: 'text area', target: element('TEXTAREA'), model: true, sheet: true },
  { name: 'drop-down list', target: element('SELECT'), model: true, sheet: true },
  { name: 'editable element', target: element('DIV', { isContentEditable: true }), model: true, sheet: true },
  { name: 'checkbox', target: element('INPUT', { type: 'checkbox' }), model: false, sheet: true },
  { name: 'radio button', target: element('INPUT', { type: 'radio' }), model: false, sheet: true },
  { name: 'colour picker', target: element('INPUT', { type: 'color' }), model: false, sheet: true },
  { name: 'input button', target: element('INPUT', { type: 'button' }), model: false, sheet: true },
  { name: 'range slider', target: element('INPUT', { type: 'RANGE' }), model: false, sheet: true },
  { name: 'button element', target: element('BUTTON'), model: false, sheet: false },
  { name: 'canvas', target: element('CANVAS'), model: false, sheet: false },
  { name: 'no target', target: null, model: false, sheet: false },
  { name: 'a tag that is no string', target: { tagName: 5 }, model: false, sheet: false },
])('a key aimed at a $name', ({ target, model, sheet }) => {
  it(`is the field's for the model editor: ${model}`, () => {
    expect(isTextTarget(target as EventTarget | null)).toBe(model);
  });
  it(`is the field's for the sheet editor: ${sheet}`, () => {
    expect(isFormFieldTarget(target as EventTarget | null)).toBe(sheet);
  });
});
