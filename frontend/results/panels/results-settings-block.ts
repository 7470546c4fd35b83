// The Results tab's foldable settings: colour scale, isotherms, flux arrows
// and decimal places of the project's result display. Edits are recorded
// without a change notification; the result layers read them next frame.

import type { EditorApi } from '../../editor/editor-api';
import type { ResultsDisplay } from '../../model/types';
import { makeDiv, makePropRow, makeSelect, makeSpan, makeToggle } from '../../ui/elements';
import { makeNumberField } from '../../ui/number-field';
import { translate } from '../../ui/i18n';
import { parseDecimalPlaces, parseIsothermCount, parseScaleLimit } from '../calc/results-settings';

export class ResultsSettingsBlock {
  readonly element: HTMLDivElement;
  readonly body: HTMLDivElement;
  private seenReplacements: number;

  constructor(
    private readonly editor: EditorApi,
    private readonly onDecimals: () => void,
  ) {
    const arrow = makeSpan('collapse-arrow', '▾');
    const header = makeDiv('panel-title settings-collapsible', `⚙ ${translate('results.settings')} `, arrow);
    // Folded here; the shell's generic fold leaves it alone.
    header.dataset.fold = 'own';
    this.body = makeDiv('settings-body results-settings');
    header.addEventListener('click', () => {
      const folded = this.body.style.display !== 'none';
      this.body.style.display = folded ? 'none' : '';
      arrow.textContent = folded ? '▸' : '▾';
    });
    this.element = makeDiv('panel results-settings-panel', header, this.body);
    this.seenReplacements = editor.replacementCount;
    this.fill();
    // A replaced project brings its own display settings.
    editor.onChange(() => {
      if (editor.replacementCount === this.seenReplacements) return;
      this.seenReplacements = editor.replacementCount;
      this.fill();
    });
  }

  private set<K extends keyof ResultsDisplay>(key: K, value: ResultsDisplay[K]): void {
    this.editor.updateProject((draft) => {
      draft.resultsDisplay[key] = value;
    });
  }

  private fill(): void {
    const display = this.editor.project.resultsDisplay;
    const select = (options: readonly (readonly [string, string])[], value: string, width: number, onChange: (value: string) => void) => {
      const element = makeSelect(options.map(([v, label]) => ({ value: v, label })), value);
      element.className = 'prop-input';
      element.style.width = `${width}px`;
      element.addEventListener('change', () => onChange(element.value));
      return element;
    };
    const number = (value: number, width: number, options: { min?: number; max?: number; step?: number }, onChange: (text: string) => void) => {
      const input = makeNumberField({ ...options, value });
      input.classList.add('prop-input');
      input.style.width = `${width}px`;
      input.addEventListener('change', () => onChange(input.value));
      return input;
    };

    const limitRows = [
      makePropRow('Min temp (°C)', number(display.minTemp, 70, { step: 1 }, (text) => {
        const value = parseScaleLimit(text);
        if (value !== null) this.set('minTemp', value);
      })),
      makePropRow('Max temp (°C)', number(display.maxTemp, 70, { step: 1 }, (text) => {
        const value = parseScaleLimit(text);
        if (value !== null) this.set('maxTemp', value);
      })),
    ];
    const showLimits = (mode: string) => limitRows.forEach((row) => (row.style.display = mode === 'manual' ? '' : 'none'));
    showLimits(display.colorScale);

    const scale = select([['auto', 'Auto'], ['manual', 'Manual']], display.colorScale, 80, (value) => {
      this.set('colorScale', value === 'manual' ? 'manual' : 'auto');
      showLimits(value);
    });
    const isotherms = number(display.isothermCount, 50, { min: 0, max: 50 }, (text) => {
      const value = parseIsothermCount(text);
      if (value !== null) this.set('isothermCount', value);
    });
    const arrowScale = select([['small', 'Small'], ['medium', 'Medium'], ['large', 'Large']], display.fluxArrowScale, 90, (value) =>
      this.set('fluxArrowScale', value as ResultsDisplay['fluxArrowScale']),
    );
    const density = select([['low', 'Low'], ['medium', 'Medium'], ['high', 'High']], display.fluxArrowDensity, 90, (value) =>
      this.set('fluxArrowDensity', value as ResultsDisplay['fluxArrowDensity']),
    );
    const decimals = select([['1', '1'], ['2', '2'], ['3', '3'], ['4', '4']], String(display.decimalPlaces), 50, (value) => {
      const places = parseDecimalPlaces(value);
      if (places === null) return;
      this.set('decimalPlaces', places);
      this.onDecimals();
    });
    decimals.classList.add('results-decimals');

    this.body.replaceChildren(
      makePropRow('Color scale', scale),
      ...limitRows,
      makePropRow('Isotherms', isotherms),
      makePropRow('Temp on isotherms', makeToggle(display.showIsothermValues, (on) => this.set('showIsothermValues', on))),
      makePropRow('Flux arrow scale', arrowScale),
      makePropRow('Flux arrow density', density),
      makePropRow('Decimal places', decimals),
    );
  }
}
