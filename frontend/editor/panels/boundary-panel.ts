// The Boundary tab: the project's conditions, the presets singly and in interior/exterior pairs,
// the active condition that edge clicks and boxes assign to, and the default-preset settings.
// None of its edits notify; the model view shows them on its next frame.

import { boundaryPresets, getBCColor } from '../../model/boundary';
import type { BoundaryCondition, EdgeRef, Project } from '../../model/types';
import { makeDiv, makeElement, makePropRow, makeSelect, makeSpan } from '../../ui/elements';
import { LANGUAGE_EVENT, translate } from '../../ui/i18n';
import { readStored, writeStored } from '../../ui/storage';
import type { ProjectRecipe } from '../ops/types';
import { BoundaryAssignment, ConditionColorEdit, formatBC, type ColorDragHost, type QuickPrefix } from './boundary-actions';
import './side-panels.css';

export const DEFAULT_INTERIOR_KEY = 'vandrel-defaultIntBC';
export const DEFAULT_EXTERIOR_KEY = 'vandrel-defaultExtBC';

export interface BoundaryHost extends ColorDragHost {
  readonly project: Project;
  updateProject(recipe: ProjectRecipe): void;
  onChange(callback: () => void): void;
  onSelectionChange(callback: () => void): void;
  onEdgeClick(callback: (regionId: string, edgeIndex: number, shift: boolean) => void): void;
  onEdgeBox(callback: (edges: readonly EdgeRef[]) => void): void;
}

export class BoundaryPanel {
  readonly assignment: BoundaryAssignment;
  readonly element: HTMLDivElement;
  private readonly content = makeDiv('boundary-content');
  private readonly colorEdit: ConditionColorEdit;

  constructor(
    container: HTMLElement,
    private readonly editor: BoundaryHost,
  ) {
    this.assignment = new BoundaryAssignment(editor);
    this.colorEdit = new ConditionColorEdit(editor);
    this.element = makeDiv('panel boundary-panel', makeDiv('panel-title', translate('panel.boundaryConditions')), this.content);
    container.append(this.element);
    this.render();
    editor.onSelectionChange(() => this.render());
    editor.onChange(() => this.render());
    document.addEventListener(LANGUAGE_EVENT, () => this.render());
    editor.onEdgeClick((regionId, edgeIndex, shift) => this.handleEdgeClick(regionId, edgeIndex, shift));
    editor.onEdgeBox((edges) => {
      if (this.assignment.assignBox(edges)) this.render();
    });
    container.append(settingsBlock());
  }

  get activeBcId(): string | null {
    return this.assignment.activeBcId;
  }

  handleEdgeClick(regionId: string, edgeIndex: number, shift: boolean): void {
    if (this.assignment.handleEdgeClick(regionId, edgeIndex, shift)) this.render();
  }

  addQuickPreset(prefix: QuickPrefix): void {
    this.assignment.addQuickPreset(prefix);
    this.render();
  }

  formatBC(condition: BoundaryCondition): string {
    return formatBC(condition, translate('bc.adiabatic'));
  }

  render(): void {
    const quick = makeDiv(
      'bc-quick',
      makeDiv('bc-quick-caption', translate('bc.quickSetup')),
      this.button(translate('bc.cenIntExt'), () => this.addQuickPreset('CEN')),
      this.button(translate('bc.nfrcIntExt'), () => this.addQuickPreset('NFRC')),
    );
    const items = this.editor.project.boundaryConditions.map((condition) => this.item(condition));
    const active = this.assignment.activeBcId !== null && this.editor.project.boundaryConditions.some((c) => c.id === this.assignment.activeBcId);
    const hint = makeDiv('bc-hint', translate(active ? 'bc.hintActiveAssign' : 'bc.hintInactive'));
    this.content.replaceChildren(quick, ...items, this.presetSelect(), hint);
  }

  private button(label: string, onClick: () => void): HTMLButtonElement {
    const button = makeElement('button', { type: 'button', class: 'bc-quick-btn' }, [label]);
    button.addEventListener('click', onClick);
    return button;
  }

  private item(condition: BoundaryCondition): HTMLDivElement {
    const active = condition.id === this.assignment.activeBcId;
    const picker = makeElement('input', { type: 'color', class: 'bc-color' });
    picker.value = getBCColor(condition);
    picker.addEventListener('click', (event) => event.stopPropagation());
    // Every value of one drag joins one pending entry; the picker's change records it.
    picker.addEventListener('input', () => this.colorEdit.input(condition.id, picker.value));
    picker.addEventListener('change', () => this.colorEdit.change(condition.id, picker.value));

    const remove = makeSpan('bc-delete', '✕');
    remove.addEventListener('click', (event) => {
      event.stopPropagation();
      this.assignment.deleteCondition(condition.id);
      this.render();
    });

    const item = makeDiv(
      active ? 'bc-item bc-active' : 'bc-item',
      makeDiv('bc-item-head', picker, makeSpan('bc-name', condition.name), remove),
      makeDiv('bc-detail', this.formatBC(condition)),
      makeDiv('bc-edges', `${condition.edges.length} ${translate('bc.edgesAssigned')}`),
    );
    if (active) item.append(makeDiv('bc-click-to-assign', translate('bc.clickToAssign')));
    item.dataset.bcId = condition.id;
    item.addEventListener('click', () => {
      this.assignment.toggleActive(condition.id);
      this.render();
    });
    return item;
  }

  private presetSelect(): HTMLSelectElement {
    const options = [{ value: '', label: translate('bc.addPreset') }, ...boundaryPresets.map((p, i) => ({ value: String(i), label: p.name }))];
    const select = makeSelect(options, '');
    select.className = 'bc-preset-select';
    select.addEventListener('change', () => {
      const preset = boundaryPresets[Number(select.value)];
      if (select.value === '' || !preset) return;
      this.assignment.addPreset(preset);
      this.render();
    });
    return select;
  }
}

/** The stored default presets; the menus' fold wiring opens and closes the body. */
function settingsBlock(): HTMLDivElement {
  const choice = (key: string, options: { value: string; label: string }[]): HTMLSelectElement => {
    const stored = readStored(key) ?? '';
    const select = makeSelect(options, options.some((o) => o.value === stored) ? stored : '');
    select.className = 'bc-default-select';
    select.addEventListener('change', () => writeStored(key, select.value));
    return select;
  };
  const interior = choice(DEFAULT_INTERIOR_KEY, [
    { value: '', label: translate('bc.custom') },
    { value: 'nfrc-int', label: translate('bc.nfrcInterior') },
    { value: 'cen-int', label: translate('bc.cenInterior') },
  ]);
  const exterior = choice(DEFAULT_EXTERIOR_KEY, [
    { value: '', label: translate('bc.custom') },
    { value: 'nfrc-ext', label: translate('bc.nfrcExterior') },
    { value: 'cen-ext', label: translate('bc.cenExterior') },
  ]);
  const heading = makeDiv('panel-title settings-collapsible', `⚙ ${translate('common.settings')} `, makeSpan('collapse-arrow', '▾'));
  const body = makeDiv(
    'settings-body',
    makePropRow(translate('bc.defaultInterior'), interior),
    makePropRow(translate('bc.defaultExterior'), exterior),
  );
  return makeDiv('panel bc-settings', heading, body);
}
