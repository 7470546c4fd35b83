// The Geometry tab's list of imported groups: one card per group with its
// name, its result, its own ψ components and its actions. A group solve
// shares the one worker and never touches the main results.

import type { EditorApi } from '../../editor/editor-api';
import type { SolverWorkerClient } from '../../fe/worker-client';
import { createGroupResultsMap } from '../../model/results-file';
import type { Group, PsiComponent, Results } from '../../model/types';
import { confirmAction } from '../../ui/confirm';
import { makeDiv, makeElement, makeInput, makeSpan } from '../../ui/elements';
import { makeNumberField, showNumber } from '../../ui/number-field';
import { translate } from '../../ui/i18n';
import { keyedText, onLanguageChange } from '../../ui/keyed-text';
import { failureText, setStatus } from '../../ui/status';
import { groupCardLines, groupSolvingText, runGroupSolve, startGroupSolve, withName } from '../solve/group-solve';
import { newPsiComponent, parseGroupComponentNumber, removePsiComponent, updatePsiComponent, type PsiComponentPatch } from '../calc/psi';
import './calc-panels.css';

export class GroupPanel {
  readonly container: HTMLDivElement;
  readonly listEl: HTMLDivElement;
  /** Set while a field's own edit is announced: the cards stay as they are. */
  private keepCards = false;

  constructor(
    parent: HTMLElement,
    private readonly editor: EditorApi,
    private readonly statusEl: HTMLElement,
    private readonly getWorker: () => SolverWorkerClient,
  ) {
    this.listEl = makeDiv('group-list');
    this.container = makeDiv('panel group-panel', keyedText(makeDiv('panel-title'), 'group.title'), this.listEl);
    parent.append(this.container);
    this.render();
    editor.onChange(() => this.render());
    editor.onSelectionChange(() => this.render());
    onLanguageChange(() => this.render());
  }

  render(): void {
    if (this.keepCards) return;
    const groups = this.editor.project.groups;
    if (groups.length === 0) {
      this.listEl.replaceChildren(makeDiv('group-empty', translate('group.noGroups')));
      return;
    }
    this.listEl.replaceChildren(...groups.map((group) => this.card(group)));
  }

  makeBtn(label: string, onClick: () => void): HTMLButtonElement {
    const button = makeElement('button', { type: 'button', class: 'tool-btn group-btn' }, [label]);
    button.addEventListener('click', onClick);
    return button;
  }

  renderPsiComponents(group: Group): HTMLDivElement {
    const components = group.psiComponents ?? [];
    const line = makeDiv('group-psi-fold');
    const foldText = (open: boolean) => `${open ? '▾' : '▸'} ${translate('group.psiComponents')} (${components.length})`;
    line.textContent = foldText(false);
    const body = makeDiv('group-psi-body');
    body.style.display = 'none';
    line.addEventListener('click', () => {
      const open = body.style.display === 'none';
      body.style.display = open ? '' : 'none';
      line.textContent = foldText(open);
    });
    if (components.length > 0) {
      body.append(
        makeDiv('group-psi-row group-psi-head', makeSpan('', translate('group.componentName')), makeSpan('', 'U'), makeSpan('', 'L(mm)'), makeSpan('')),
      );
    }
    for (const component of components) body.append(this.componentRow(group.id, component));
    const add = makeElement('button', { type: 'button', class: 'tool-btn group-psi-add' }, [translate('group.addComponent')]);
    add.addEventListener('click', () => {
      this.editGroup(group.id, (draft) => {
        draft.psiComponents ??= [];
        draft.psiComponents.push(newPsiComponent(draft.psiComponents, Date.now(), translate('group.componentDefault')));
      });
    });
    body.append(add);
    return makeDiv('group-psi', line, body);
  }

  async solveGroup(groupId: string): Promise<void> {
    const start = startGroupSolve(this.editor.project, groupId);
    if (!start.ok) {
      if (start.status) setStatus(this.statusEl, start.status);
      return;
    }
    const { run } = start;
    const replacements = this.editor.replacementCount;
    const current = () => this.editor.replacementCount === replacements;
    setStatus(this.statusEl, groupSolvingText(run));
    let outcome: Awaited<ReturnType<typeof runGroupSolve>>;
    try {
      outcome = await runGroupSolve(
        run,
        { client: this.getWorker(), status: (text) => current() && setStatus(this.statusEl, text) },
        this.editor.project.resultsDisplay.decimalPlaces,
      );
    } catch (failure) {
      // A worker that cannot even be started.
      if (current()) setStatus(this.statusEl, failureText(failure));
      return;
    }
    // After a replacement the group belongs to a project that is gone.
    if (!current()) return;
    if (outcome.ok) {
      this.editor.groupResults = Object.assign(createGroupResultsMap<Results>(), this.editor.groupResults, { [run.groupId]: outcome.results });
      this.editor.notifyChange();
    }
    // After the notification, whose region count would otherwise cover the outcome.
    setStatus(this.statusEl, outcome.status);
  }

  private card(group: Group): HTMLDivElement {
    const name = makeInput('text', { value: group.name });
    name.className = 'prop-input group-name';
    name.addEventListener('change', () => {
      this.editField(group.id, (draft) => {
        draft.name = name.value;
      });
    });
    const info = `${group.regionIds.length} regions, ${group.bcIds.length} BCs${group.sourceFile ? ` | ${group.sourceFile}` : ''}`;
    const card = makeDiv('group-card', name, makeDiv('group-info', info));
    card.dataset.groupId = group.id;

    const results = this.editor.groupResults[group.id];
    if (results) {
      const block = makeDiv('group-result');
      for (const line of groupCardLines(results, this.editor.project.resultsDisplay.decimalPlaces)) {
        const element = makeDiv(line.dim ? 'group-result-dim' : '');
        if (line.color) element.style.color = `var(${line.color})`;
        if (line.frsi) {
          // "fRsi = …": the "Rsi" written as a subscript.
          element.append('f', makeElement('sub', {}, ['Rsi']), line.text.slice('fRsi'.length));
        } else {
          element.textContent = line.text;
        }
        block.append(element);
      }
      card.append(block);
    }
    card.append(this.renderPsiComponents(group));

    const solve = this.makeBtn(translate('group.solveGroup'), () => void this.solveGroup(group.id));
    solve.classList.add('group-btn-solve');
    const remove = this.makeBtn(translate('group.delete'), () => void this.confirmDelete(group.id, group.name));
    remove.classList.add('group-btn-delete');
    card.append(
      makeDiv(
        'group-buttons',
        this.makeBtn(translate('group.select'), () => this.editor.selectGroup(group.id)),
        solve,
        this.makeBtn(translate('group.ungroup'), () => this.editor.ungroupGroup(group.id)),
        remove,
      ),
    );
    return card;
  }

  private async confirmDelete(groupId: string, name: string): Promise<void> {
    if (await confirmAction(withName(translate('group.confirmDelete'), name))) this.editor.deleteGroup(groupId);
  }

  private componentRow(groupId: string, component: PsiComponent): HTMLDivElement {
    const id = component.id;
    const patch = (change: PsiComponentPatch) =>
      this.editField(groupId, (draft) => {
        if (!draft.psiComponents) return;
        const next = updatePsiComponent(draft.psiComponents, id, change);
        if (next !== draft.psiComponents) draft.psiComponents = [...next];
      });
    const name = makeInput('text', { value: component.name, placeholder: translate('group.componentName') });
    name.className = 'group-psi-name';
    name.addEventListener('change', () => patch({ name: name.value }));
    const u = makeNumberField({ value: component.uValue, step: 0.01 });
    u.classList.add('group-psi-number');
    u.title = 'U [W/(m²·K)]';
    u.addEventListener('change', () => {
      const uValue = parseGroupComponentNumber(u.value);
      patch({ uValue });
      showNumber(u, uValue, true);
    });
    const length = makeNumberField({ value: component.length, step: 1 });
    length.classList.add('group-psi-number');
    length.title = 'Length [mm]';
    length.addEventListener('change', () => {
      const value = parseGroupComponentNumber(length.value);
      patch({ length: value });
      showNumber(length, value, true);
    });
    const remove = makeElement('button', { type: 'button', class: 'tool-btn group-psi-remove' }, ['×']);
    remove.addEventListener('click', () =>
      this.editGroup(groupId, (draft) => {
        if (draft.psiComponents) draft.psiComponents = [...removePsiComponent(draft.psiComponents, id)];
      }),
    );
    return makeDiv('group-psi-row', name, u, length, remove);
  }

  /**
   * A field's own edit, announced like any other, but the cards are not rebuilt under it: that
   * would fold the ψ list and drop the field a Tab is moving the focus to. The field shows what
   * was stored itself.
   */
  private editField(groupId: string, recipe: (group: Group) => void): void {
    this.keepCards = true;
    try {
      this.editGroup(groupId, recipe);
    } finally {
      this.keepCards = false;
    }
  }

  /** One recorded edit of the group in the current project (none when it is gone), then the panels refresh. */
  private editGroup(groupId: string, recipe: (group: Group) => void): void {
    if (!this.editor.project.groups.some((g) => g.id === groupId)) return;
    this.editor.updateProject((draft) => {
      const group = draft.groups.find((g) => g.id === groupId);
      if (group) recipe(group as Group);
    });
    this.editor.notifyChange();
  }
}
