// The Results tab: the figures of the current results, the result-layer
// switches, the baseline and its comparison, the summary and CSV exports and
// the compliance checks, re-rendered on every change notification.

import type { EditorApi } from '../../editor/editor-api';
import type { Results } from '../../model/types';
import { makeDiv, makeElement, makeSpan } from '../../ui/elements';
import { exportFile, showingExportFailure } from '../../model/export-file';
import { translate } from '../../ui/i18n';
import { keyedText, onLanguageChange } from '../../ui/keyed-text';
import { comparisonRows } from '../calc/baseline-comparison';
import { complianceIcon, complianceVerdict, runComplianceChecks, type ComplianceCheck } from '../calc/compliance';
import { resultsToCsv, RESULTS_CSV_FILE, RESULTS_CSV_TYPE } from '../calc/results-csv';
import { ResultsSettingsBlock } from './results-settings-block';
import { formatResultsSummary, resultRows } from '../calc/results-summary';
import { collectSolverModel } from '../solve/solver-model';
import './calc-panels.css';

export { resultsToCsv, formatResultsSummary, runComplianceChecks };

/** The CSV through the desktop's save dialog, or as a browser download; a failed write is shown, not lost. */
function exportCsv(text: string): void {
  void showingExportFailure(() => exportFile(text, RESULTS_CSV_FILE, 'CSV', ['csv'], RESULTS_CSV_TYPE));
}

type LayerSwitch = 'showTempMap' | 'showIsotherms' | 'showMesh' | 'showFlux' | 'showTempProbe';

const SWITCHES: readonly (readonly [string, LayerSwitch])[] = [
  ['results.tempMap', 'showTempMap'],
  ['results.isotherms', 'showIsotherms'],
  ['results.mesh', 'showMesh'],
  ['results.fluxVectors', 'showFlux'],
  ['results.tempProbe', 'showTempProbe'],
];

export class ResultsPanel {
  readonly container: HTMLDivElement;
  readonly contentEl: HTMLDivElement;
  readonly settingsEl: HTMLDivElement;

  constructor(
    parent: HTMLElement,
    private readonly editor: EditorApi,
  ) {
    this.contentEl = makeDiv('results-content');
    this.container = makeDiv('panel results-panel', keyedText(makeDiv('panel-title'), 'results.title'), this.contentEl);
    const settings = new ResultsSettingsBlock(editor, () => this.render());
    this.settingsEl = settings.body;
    parent.append(this.container, settings.element);
    this.render();
    editor.onChange(() => this.render());
    onLanguageChange(() => this.render());
  }

  render(): void {
    const results = this.editor.results;
    this.contentEl.replaceChildren();
    if (!results) {
      this.contentEl.append(makeDiv('prop-hint', translate('results.noResults')));
      return;
    }
    for (const row of resultRows(results, this.editor.project)) {
      if (row.color) this.addColoredReadonly(translate(row.key), row.text, `var(${row.color})`);
      else this.addReadonly(translate(row.key), row.text);
    }
    this.contentEl.append(makeDiv('results-separator'));
    for (const [key, name] of SWITCHES) {
      this.addToggle(translate(key), this.editor[name], (on) => {
        this.editor[name] = on;
      });
    }

    const baselineRow = makeDiv('results-buttons', this.button(translate('results.setBaseline'), () => this.editor.setBaseline()));
    if (this.editor.baselineResults) {
      baselineRow.append(this.button(translate('results.clearBaseline'), () => this.editor.clearBaseline(), 'results-btn-danger'));
    }
    this.contentEl.append(baselineRow);
    if (this.editor.baselineResults) {
      this.renderComparisonTable(results, this.editor.baselineResults, this.editor.project.resultsDisplay.decimalPlaces);
    }
    this.contentEl.append(
      makeDiv('results-buttons', this.button(translate('results.clearResults'), () => {
        this.editor.results = null;
        this.render();
      }, 'results-btn-danger')),
      makeDiv(
        'results-buttons',
        this.button(translate('results.copySummary'), () => {
          // A refused clipboard is not reported.
          navigator.clipboard?.writeText(formatResultsSummary(results, this.editor.project)).catch(() => {});
        }),
        this.button(translate('results.exportCsv'), () => exportCsv(resultsToCsv(results)), 'results-export-csv'),
      ),
    );
    this.renderCompliance();
  }

  renderCompliance(): void {
    const results = this.editor.results;
    if (!results) return;
    const report = runComplianceChecks(results, collectSolverModel(this.editor.project));
    const verdict = complianceVerdict(report);
    const arrow = makeSpan('collapse-arrow', '▸');
    const header = makeDiv('results-compliance-header settings-collapsible', `${verdict.icon} ${translate(verdict.key)} `, arrow);
    const body = makeDiv('results-compliance-body', ...report.checks.map((check) => this.checkRow(check)));
    body.style.display = 'none';
    header.addEventListener('click', () => {
      const open = body.style.display === 'none';
      body.style.display = open ? '' : 'none';
      arrow.textContent = open ? '▾' : '▸';
    });
    this.contentEl.append(makeDiv('results-compliance', header, body));
  }

  complianceIcon(check: ComplianceCheck): string {
    return complianceIcon(check);
  }

  renderComparisonTable(current: Results, baseline: Results, decimals: number): void {
    const cell = (tag: 'th' | 'td', text: string, className = '') => makeElement(tag, className ? { class: className } : {}, [text]);
    const rows = comparisonRows(current, baseline, decimals).map((row) =>
      makeElement('tr', {}, [
        cell('td', row.label),
        cell('td', row.baseline),
        cell('td', row.current),
        cell('td', row.delta, `results-delta results-delta--${row.trend}`),
      ]),
    );
    this.contentEl.append(
      makeDiv('results-vs-baseline', translate('results.vsBaseline')),
      makeElement('table', { class: 'results-comparison' }, [
        makeElement('thead', {}, [makeElement('tr', {}, ['Metric', 'Baseline', 'Current', 'Δ'].map((t) => cell('th', t)))]),
        makeElement('tbody', {}, rows),
      ]),
    );
  }

  addReadonly(label: string, text: string): HTMLDivElement {
    const row = makeDiv('prop-row', makeSpan('prop-label', label), makeSpan('prop-value', text));
    this.contentEl.append(row);
    return row;
  }

  addColoredReadonly(label: string, text: string, color: string): HTMLDivElement {
    const row = this.addReadonly(label, text);
    const value = row.lastElementChild as HTMLElement;
    value.style.color = color;
    value.style.fontWeight = 'bold';
    return row;
  }

  addToggle(label: string, value: boolean, onChange: (on: boolean) => void): HTMLDivElement {
    let state = value;
    const mark = makeSpan('results-toggle');
    const show = () => {
      mark.textContent = state ? 'ON' : 'OFF';
      mark.style.color = state ? 'var(--green)' : 'var(--text-dim)';
    };
    show();
    const row = makeDiv('prop-row results-toggle-row', makeSpan('prop-label', label), mark);
    row.addEventListener('click', () => {
      state = !state;
      show();
      onChange(state);
    });
    this.contentEl.append(row);
    return row;
  }

  private button(text: string, onClick: () => void, className = ''): HTMLButtonElement {
    const button = makeElement('button', { type: 'button', class: `tool-btn results-btn ${className}`.trim() }, [text]);
    button.addEventListener('click', onClick);
    return button;
  }

  private checkRow(check: ComplianceCheck): HTMLDivElement {
    const row = makeDiv('results-check', makeDiv('results-check-label', `${complianceIcon(check)} ${check.label}`), makeDiv('results-check-detail', check.detail));
    row.dataset.check = check.id;
    return row;
  }
}
