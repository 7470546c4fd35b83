// The solver validation dialog: a run of both reference cases with a chosen
// solver and its report, or one case loaded into the editor as the project,
// optionally solved with the direct solver.

import type { EditorApi } from '../editor/editor-api';
import { confirmAction } from '../ui/confirm';
import { makeDiv, makeElement, makeSelect, makeSpan } from '../ui/elements';
import { translate } from '../ui/i18n';
import { keyedSpan } from '../ui/keyed-text';
import { buildCase, caseProject, loadFailedText, needsDiscardQuestion, solveCase } from './load-case';
import { footerSolverMark, reportRowCells, reportStatus, runFailedText } from './report-view';
import type { ValidationCaseResult, ValidationReport } from './run';
import './validation-dialog.css';

const SOLVERS = [
  { value: 'cholesky', label: 'Cholesky (direct)' },
  { value: 'cg', label: 'CG (iterative)' },
  { value: 'cg-webgpu', label: 'CG (WebGPU)' },
];

export class ValidationPanel {
  readonly overlay: HTMLDivElement;
  private readonly content: HTMLDivElement;
  private readonly solverSelect: HTMLSelectElement;
  private readonly runBtn: HTMLButtonElement;
  private readonly onKey = (event: KeyboardEvent): void => {
    if (event.key === 'Escape') this.close();
  };

  constructor(private readonly editor?: EditorApi) {
    const closeBtn = makeElement('button', { type: 'button', class: 'dialog-close-btn', 'aria-label': 'Close' }, ['✕']);
    closeBtn.addEventListener('click', () => this.close());
    const header = makeDiv('dialog-header', keyedSpan('dialog-title', 'validation.title'), closeBtn);

    this.content = makeDiv('validation-content');
    this.content.id = 'validation-content';
    this.solverSelect = makeSelect(SOLVERS, 'cholesky');
    this.solverSelect.className = 'prop-input validation-solver-select';
    const solverRow = makeDiv('validation-solver-row', keyedSpan('validation-solver-label', 'validation.solver'), this.solverSelect);
    this.runBtn = makeElement('button', { type: 'button', class: 'validation-run-btn' }, [translate('validation.runValidation')]);
    this.runBtn.addEventListener('click', () => void this.run());

    const panel = makeDiv('dialog-panel dialog-panel--validation', header);
    panel.setAttribute('role', 'dialog');
    if (editor) panel.append(this.caseRow());
    panel.append(solverRow, this.runBtn, this.content);

    this.overlay = makeDiv('dialog-overlay', panel);
    this.overlay.addEventListener('click', (event) => {
      if (event.target === this.overlay) this.close();
    });
    window.addEventListener('keydown', this.onKey);
  }

  show(): void {
    document.body.append(this.overlay);
  }

  /** Nothing of the dialog stays behind, its key handler included. */
  close(): void {
    window.removeEventListener('keydown', this.onKey);
    this.overlay.remove();
  }

  /** Replaces the project with the case; failures are alerted, never thrown. */
  async loadCase(caseNumber: number, solve = false): Promise<void> {
    const editor = this.editor;
    if (!editor) return;
    if (needsDiscardQuestion(editor.project) && !(await confirmAction(translate('validation.discardAndLoad')))) return;
    try {
      const model = buildCase(caseNumber);
      editor.replaceProject(caseProject(model));
      editor.selectRegion(null);
      const replacements = editor.replacementCount;
      if (solve) {
        const mesher = await import('../mesh/generate');
        const results = await solveCase(model, mesher);
        // Another replacement while the mesher loaded: the case is no longer the project.
        if (editor.replacementCount !== replacements) return;
        editor.results = results;
      }
      editor.notifyChange();
      this.close();
    } catch (failure) {
      window.alert(loadFailedText(translate('validation.loadFailed'), failure));
    }
  }

  renderReport(container: HTMLElement, report: ValidationReport): void {
    const status = reportStatus(report);
    const head = [
      ['validation.case', ''],
      ['validation.value', 'text-right'],
      ['validation.reference', 'text-right'],
      ['', 'text-right'],
      ['validation.solverCol', 'text-right'],
      ['validation.nodes', 'text-right'],
      ['validation.elements', 'text-right'],
      ['validation.time', 'text-right'],
      ['validation.status', 'text-center'],
    ].map(([key, className]) => makeElement('th', className ? { class: className } : {}, [key ? translate(key) : 'Δ%']));
    const mark = footerSolverMark(report);
    container.replaceChildren(
      makeDiv(status.className, translate(status.key)),
      makeDiv(
        'validation-table-wrap',
        makeElement('table', { class: 'validation-table' }, [
          makeElement('thead', {}, [makeElement('tr', {}, head)]),
          makeElement('tbody', {}, report.results.map((result) => this.renderRow(result))),
        ]),
      ),
      makeDiv(
        'validation-footer',
        `${translate('validation.solverFooter')} `,
        makeSpan(mark.className, mark.text),
        ` · ${translate('validation.lastRun')} ${new Date(report.timestamp).toLocaleString()}`,
      ),
    );
  }

  /** One table row; every cell holds text, never mark-up. */
  renderRow(caseResult: ValidationCaseResult): HTMLTableRowElement {
    return makeElement(
      'tr',
      {},
      reportRowCells(caseResult).map((cell) => makeElement('td', { class: cell.className }, [cell.text])),
    );
  }

  private caseRow(): HTMLDivElement {
    const pair = (caseNumber: number) => {
      const main = makeElement('button', { type: 'button', class: 'validation-case-btn', title: translate('validation.importOnly') }, [
        translate('validation.importCase').replace('{0}', String(caseNumber)),
      ]);
      main.addEventListener('click', () => void this.loadCase(caseNumber, false));
      const solve = makeElement('button', { type: 'button', class: 'validation-case-solve', title: translate('validation.importAndSolve') }, ['▶']);
      solve.addEventListener('click', () => void this.loadCase(caseNumber, true));
      const group = makeDiv('validation-case-pair', main, solve);
      group.dataset.case = String(caseNumber);
      return group;
    };
    return makeDiv('validation-case-row', pair(1), pair(2));
  }

  private async run(): Promise<void> {
    this.runBtn.disabled = true;
    this.runBtn.textContent = translate('validation.running');
    this.content.replaceChildren(makeDiv('validation-running', translate('validation.runningCases')));
    try {
      const { runValidation } = await import('./index');
      this.renderReport(this.content, await runValidation(this.solverSelect.value));
    } catch (failure) {
      this.content.replaceChildren(makeDiv('validation-error', runFailedText(translate('validation.failed'), failure)));
    } finally {
      this.runBtn.disabled = false;
      this.runBtn.textContent = translate('validation.runValidation');
    }
  }
}
