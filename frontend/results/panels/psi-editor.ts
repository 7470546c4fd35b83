// The ψ component editor of the Calculate tab. Its rows are rebuilt from the
// current project on every change notification and address each component
// by its id, so after undo or a replaced project an edit reaches the
// component it shows, or nothing.

import type { EditorApi } from '../../editor/editor-api';
import { listAvailableMaterials } from '../../model/materials';
import type { PsiComponent, PsiDimensionSystem } from '../../model/types';
import { makeDiv, makeElement, makeInput, makePropRow, makeSelect, makeSpan } from '../../ui/elements';
import { makeNumberField } from '../../ui/number-field';
import { formatAppliedU, newPsiComponent, parseComponentNumber, removePsiComponent, updatePsiComponent, type PsiComponentPatch } from '../calc/psi';
import { UValueCalculatorDialog } from './u-value-dialog';

const DIMENSIONS: readonly { value: PsiDimensionSystem; label: string }[] = [
  { value: 'internal', label: 'Internal' },
  { value: 'external', label: 'External' },
  { value: 'overall', label: 'Overall' },
];

export class PsiEditor {
  private readonly body: HTMLDivElement;
  private readonly arrow: HTMLSpanElement;
  /** What the rows were built from: a rebuild is only needed when the project's list changed. */
  private shown: readonly PsiComponent[] | null = null;
  private shownDimension: string | null = null;

  constructor(
    container: HTMLElement,
    private readonly editor: EditorApi,
  ) {
    this.arrow = makeSpan('collapse-arrow', '▾');
    const header = makeDiv('panel-title settings-collapsible', 'ψ-value Components ', this.arrow);
    // Folded here; the shell's generic fold leaves it alone.
    header.dataset.fold = 'own';
    this.body = makeDiv('settings-body psi-editor-body');
    header.addEventListener('click', () => {
      const folded = this.body.style.display !== 'none';
      this.body.style.display = folded ? 'none' : '';
      this.arrow.textContent = folded ? '▸' : '▾';
    });
    container.append(makeDiv('panel psi-editor', header, this.body));
    this.render();
    editor.onChange(() => this.refresh());
  }

  /** Rebuilds when the project's list or dimension system is not the one shown (undo, replacement). */
  refresh(): void {
    const project = this.editor.project;
    if (project.psiComponents !== this.shown || project.psiDimensionSystem !== this.shownDimension) this.render();
  }

  render(): void {
    const project = this.editor.project;
    this.shown = project.psiComponents;
    this.shownDimension = project.psiDimensionSystem;
    const focused = document.activeElement instanceof HTMLElement ? document.activeElement.dataset.focusKey : undefined;

    const dimension = makeSelect(DIMENSIONS, project.psiDimensionSystem);
    dimension.className = 'prop-input calc-input-dim';
    dimension.addEventListener('change', () => {
      const value = dimension.value as PsiDimensionSystem;
      this.edit((draft) => {
        draft.psiDimensionSystem = value;
      });
    });

    const rows = project.psiComponents.map((component) => this.componentBlock(component));
    const add = makeElement('button', { type: 'button', class: 'tool-btn psi-add-btn' }, ['+ Add 1D Component']);
    add.addEventListener('click', () => {
      this.edit((draft) => {
        draft.psiComponents.push(newPsiComponent(draft.psiComponents, Date.now()));
      });
      this.render();
    });
    const hint = project.psiComponents.length === 0 ? [makeDiv('prop-hint psi-hint', 'Add adjoining 1D components to compute ψ-value')] : [];

    this.body.replaceChildren(makePropRow('Dimensions', dimension), ...rows, add, ...hint);
    this.body.style.display = '';
    this.arrow.textContent = '▾';
    if (focused) this.body.querySelector<HTMLElement>(`[data-focus-key="${CSS.escape(focused)}"]`)?.focus();
  }

  private componentBlock(component: PsiComponent): HTMLDivElement {
    const id = component.id;
    const focusable = (key: string, input: HTMLInputElement, ...classes: string[]) => {
      input.classList.add(...classes);
      input.dataset.focusKey = `${id}:${key}`;
      return input;
    };
    const number = (key: 'u' | 'length', value: number) =>
      focusable(key, makeNumberField({ value, min: 0, step: key === 'length' ? 1 : 0.01 }), 'prop-input', 'calc-input-u');
    const name = focusable('name', makeInput('text', { value: component.name }), 'prop-input', 'calc-input-name');
    name.addEventListener('change', () => this.patch(id, { name: name.value }));

    const u = number('u', component.uValue);
    u.addEventListener('change', () => {
      const value = parseComponentNumber(u.value);
      if (value !== null) this.patch(id, { uValue: value });
    });
    const calculator = makeElement('button', { type: 'button', class: 'tool-btn psi-calc-btn', title: 'Compute U from 1D layer build-up' }, ['🧮']);
    calculator.addEventListener('click', () => {
      new UValueCalculatorDialog(listAvailableMaterials(this.editor.project), (value) => {
        this.patch(id, { uValue: value });
        u.value = formatAppliedU(value);
      });
    });

    const length = number('length', component.length);
    length.addEventListener('change', () => {
      const value = parseComponentNumber(length.value);
      if (value !== null) this.patch(id, { length: value });
    });

    const remove = makeElement('button', { type: 'button', class: 'tool-btn psi-remove-btn' }, ['✕ Remove']);
    remove.addEventListener('click', () => {
      this.edit((draft) => {
        draft.psiComponents = [...removePsiComponent(draft.psiComponents, id)];
      });
      this.render();
    });

    const block = makeDiv(
      'psi-component',
      makePropRow('Name', name),
      makePropRow('U-value (W/m²K)', makeDiv('psi-u-cell', u, calculator)),
      makePropRow('Length (mm)', length),
      remove,
    );
    block.dataset.componentId = id;
    return block;
  }

  /** An edit of the component with this id in the current project; none when it is gone. */
  private patch(id: string, patch: PsiComponentPatch): void {
    this.edit((draft) => {
      const next = updatePsiComponent(draft.psiComponents, id, patch);
      if (next !== draft.psiComponents) draft.psiComponents = [...next];
    });
  }

  /** Recorded (undoable) without a change notification; the rows already show the edit. */
  private edit(recipe: Parameters<EditorApi['updateProject']>[0]): void {
    this.editor.updateProject(recipe);
    this.shown = this.editor.project.psiComponents;
    this.shownDimension = this.editor.project.psiDimensionSystem;
  }
}
