// The Calculate tab: solver settings, the GPU option after a one-time probe,
// the ψ components and the run button. A run captures the project when it
// starts; its result is dropped when the project was replaced meanwhile.

import type { EditorApi } from '../../editor/editor-api';
import type { SolverWorkerClient } from '../../fe/worker-client';
import { detectOverlaps } from '../../model/geometry';
import { isDesktopApp } from '../../model/host-bridge';
import type { Results, SolverChoice, TabId } from '../../model/types';
import { activeRegions } from '../../mesh/active-regions';
import { confirmAction } from '../../ui/confirm';
import { makeDiv, makeElement, makeInput, makeSelect } from '../../ui/elements';
import { makeNumberField, numberText } from '../../ui/number-field';
import { keyedPropRow, keyedText } from '../../ui/keyed-text';
import { setStatus } from '../../ui/status';
import { calculationPreCheck, overlapDeclinedText, overlapQuestion } from '../solve/calc-checks';
import { pageGpuSolver, parseConvergenceTolerance, parseMaxIterations, runCalculation, startCalcRun } from '../solve/calc-run';
import { PsiEditor } from './psi-editor';
import { calculationStatusText } from '../calc/results-summary';
import {
  BROWSER_GPU_HINT,
  gpuOptionView,
  probeGpu,
  shownSolver,
  solverDescription,
  solverOptions,
  type GpuOption,
  type GpuProbes,
} from '../solve/solver-options';
import './calc-panels.css';

export { translateSolverError } from '../solve/solver-errors';
export { computePsiValue } from '../calc/psi';

const pageProbes: GpuProbes = {
  checkWebGPU: async () => (await import('../../gpu')).checkWebGPU(),
  isDesktopApp,
  checkNativeGPU: async () => (await import('../../gpu')).checkNativeGPU(),
};

export class CalculatePanel {
  readonly calcRunBtn: HTMLButtonElement;
  private _useNativeGPU = false;
  private gpu: GpuOption = { state: 'checking' };
  private readonly maxIterationsInput: HTMLInputElement;
  private readonly toleranceInput: HTMLInputElement;
  private readonly solverSelect: HTMLSelectElement;
  private readonly gpuLine: HTMLDivElement;
  private readonly browserHint: HTMLDivElement;
  private readonly description: HTMLDivElement;
  private seenReplacements: number;

  constructor(
    container: HTMLElement,
    private readonly editor: EditorApi,
    private readonly statusEl: HTMLElement,
    private readonly switchTab: (tabId: TabId) => void,
    private readonly getWorker: () => SolverWorkerClient,
    probes: GpuProbes = pageProbes,
  ) {
    const settings = editor.project.solverSettings;
    this.seenReplacements = editor.replacementCount;
    this.maxIterationsInput = makeNumberField({ min: 100, step: 1000, value: settings.maxIterations });
    this.maxIterationsInput.classList.add('prop-input', 'calc-input-narrow');
    this.maxIterationsInput.addEventListener('change', () => {
      const value = parseMaxIterations(this.maxIterationsInput.value);
      if (value === null) return;
      editor.updateProject((draft) => {
        draft.solverSettings.maxIterations = value;
      });
    });
    this.toleranceInput = makeInput('text', { value: numberText(settings.convergenceTolerance) });
    this.toleranceInput.className = 'prop-input calc-input-narrow';
    this.toleranceInput.addEventListener('change', () => {
      const value = parseConvergenceTolerance(this.toleranceInput.value);
      if (value === null) return;
      editor.updateProject((draft) => {
        draft.solverSettings.convergenceTolerance = value;
      });
    });
    this.solverSelect = makeSelect([]);
    this.solverSelect.className = 'prop-input calc-input-solver';
    this.solverSelect.addEventListener('change', () => {
      const solver = this.solverSelect.value as SolverChoice;
      editor.updateProject((draft) => {
        draft.solverSettings.solver = solver;
      });
      this.refreshDescription();
    });
    this.gpuLine = makeDiv('calc-gpu-info');
    this.browserHint = makeDiv('calc-browser-hint', BROWSER_GPU_HINT);
    this.browserHint.style.display = 'none';
    this.description = makeDiv('calc-solver-info');
    this.calcRunBtn = keyedText(makeElement('button', { type: 'button', class: 'calc-run-btn' }), 'calc.run');
    this.calcRunBtn.addEventListener('click', () => void this.doCalculate());

    container.append(
      makeDiv(
        'panel calc-panel',
        keyedPropRow('calc.maxIterations', this.maxIterationsInput),
        keyedPropRow('calc.convergenceTol', this.toleranceInput),
        keyedPropRow('calc.solver', this.solverSelect),
        this.gpuLine,
        this.browserHint,
        this.description,
        this.calcRunBtn,
      ),
    );
    this.showGpuOption();
    this.renderPsiEditor(container);
    editor.onChange(() => this.followReplacement());
    void probeGpu(probes).then((option) => {
      this.gpu = option;
      this._useNativeGPU = option.state === 'native';
      this.showGpuOption();
    });
  }

  renderPsiEditor(container: HTMLElement): void {
    new PsiEditor(container, this.editor);
  }

  /** The run button's action: checks, the overlap question, then the run on the road the solver choice takes. */
  async doCalculate(): Promise<void> {
    const project = this.editor.project;
    const failed = calculationPreCheck(project);
    if (failed) {
      setStatus(this.statusEl, failed.text);
      this.switchTab(failed.tab);
      return;
    }
    const overlaps = detectOverlaps(activeRegions(project));
    if (overlaps.length > 0) {
      this.editor.overlaps = overlaps;
      this.calcRunBtn.disabled = true;
      const ok = await confirmAction(overlapQuestion(overlaps, project.regions));
      this.calcRunBtn.disabled = false;
      if (!ok) {
        setStatus(this.statusEl, overlapDeclinedText(overlaps.length), 'overlap');
        this.switchTab('geometry');
        return;
      }
    }

    setStatus(this.statusEl, '⏳ Starting solver...');
    this.calcRunBtn.disabled = true;
    const replacements = this.editor.replacementCount;
    // The project as it was when the question was answered: the run sends only this.
    const run = startCalcRun(this.editor.project);
    const status = (text: string) => {
      if (this.editor.replacementCount === replacements) setStatus(this.statusEl, text);
    };
    try {
      const outcome = await runCalculation(run, { client: this.getWorker(), status }, pageGpuSolver(this._useNativeGPU));
      if (this.editor.replacementCount !== replacements) return;
      if (!outcome.ok) {
        setStatus(this.statusEl, outcome.status);
        return;
      }
      this.displayResults(outcome.results);
    } catch (failure) {
      console.error('Calculation failed:', failure);
      status(`⚠ ${failure instanceof Error ? failure.message : String(failure)}`);
    } finally {
      this.calcRunBtn.disabled = false;
    }
  }

  /** A run's results become the editor's (the panels that show them follow); the status line tells, then the Results tab. */
  displayResults(results: Results): void {
    this.editor.results = results;
    setStatus(this.statusEl, calculationStatusText(results, this.editor.project.resultsDisplay.decimalPlaces));
    this.switchTab('results');
  }

  private showGpuOption(): void {
    const chosen = shownSolver(this.editor.project.solverSettings.solver, this.gpu);
    this.solverSelect.replaceChildren(
      ...solverOptions(this.gpu).map((option) => {
        const element = makeElement('option', { value: option.id }, [option.label]);
        element.disabled = !option.enabled;
        return element;
      }),
    );
    this.solverSelect.value = chosen;
    const view = gpuOptionView(this.gpu);
    this.gpuLine.textContent = view.gpuLine ?? '';
    this.gpuLine.style.display = view.gpuLine === null ? 'none' : 'block';
    this.browserHint.style.display = view.showBrowserHint ? '' : 'none';
    this.refreshDescription();
  }

  private refreshDescription(): void {
    const adapter = this.gpu.state === 'webgpu' || this.gpu.state === 'native' ? this.gpu.adapterName : undefined;
    this.description.replaceChildren(
      ...solverDescription(this.solverSelect.value, adapter).map((line) => makeDiv(line.className ?? '', line.text)),
    );
  }

  /** A replaced project brings its own settings; the controls show them. */
  private followReplacement(): void {
    if (this.editor.replacementCount === this.seenReplacements) return;
    this.seenReplacements = this.editor.replacementCount;
    const settings = this.editor.project.solverSettings;
    this.maxIterationsInput.value = numberText(settings.maxIterations);
    this.toleranceInput.value = numberText(settings.convergenceTolerance);
    this.showGpuOption();
  }
}
