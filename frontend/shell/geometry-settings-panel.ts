// The Geometry tab's settings: grid size and snap tolerance of the project,
// and the editor's dimension and unit display (stored between sessions).
// The controls follow the current project and editor, so New, Open, Undo and
// the "D" key show in them.
import type { EditorApi } from '../editor/editor-api';
import { makeDiv, makePropRow, makeSelect, makeSpan } from '../ui/elements';
import { LANGUAGE_EVENT, translate } from '../ui/i18n';
import { makeNumberField, showNumber } from '../ui/number-field';
import { readStored, writeStored } from '../ui/storage';
import { readTypedNumber } from '../ui/typed-number';

export const SHOW_DIMENSIONS_KEY = 'vandrel-showDimensions';
export const UNITS_DISPLAY_KEY = 'vandrel-unitsDisplay';

type SettingsEditor = Pick<EditorApi, 'project' | 'updateProject' | 'onChange' | 'showDimensions' | 'unitsDisplay'>;

export class GeometrySettingsPanel {
  private readonly gridInput: HTMLInputElement;
  private readonly snapInput: HTMLInputElement;
  private readonly dimsToggle: HTMLSpanElement;
  private readonly unitsSelect: HTMLSelectElement;

  constructor(container: HTMLElement, private readonly editor: SettingsEditor) {
    if (readStored(SHOW_DIMENSIONS_KEY) === 'true') editor.showDimensions = true;
    if (readStored(UNITS_DISPLAY_KEY) === 'm') editor.unitsDisplay = 'm';

    this.gridInput = this.numberInput('geo-grid-size', 0.5, (value) => {
      this.editor.updateProject((draft) => {
        draft.grid.size = value;
      });
    });
    this.snapInput = this.numberInput('geo-snap-tol', 0.1, (value) => {
      this.editor.updateProject((draft) => {
        draft.grid.snapTolerance = value;
      });
    });
    this.dimsToggle = makeSpan('results-toggle');
    this.dimsToggle.id = 'geo-show-dims';
    this.dimsToggle.addEventListener('click', () => {
      this.editor.showDimensions = !this.editor.showDimensions;
      writeStored(SHOW_DIMENSIONS_KEY, String(this.editor.showDimensions));
      this.refresh();
    });
    this.unitsSelect = makeSelect(
      [
        { value: 'mm', label: 'mm' },
        { value: 'm', label: 'm' },
      ],
      editor.unitsDisplay,
    );
    this.unitsSelect.id = 'geo-units';
    this.unitsSelect.addEventListener('change', () => {
      this.editor.unitsDisplay = this.unitsSelect.value === 'm' ? 'm' : 'mm';
      writeStored(UNITS_DISPLAY_KEY, this.editor.unitsDisplay);
    });

    const heading = makeDiv('panel-title settings-collapsible');
    const arrow = makeSpan('collapse-arrow', '▾');
    const headingText = makeSpan();
    heading.append(headingText, ' ', arrow);
    const rows: [string, Node][] = [
      ['geo.gridSize', this.gridInput],
      ['geo.snapTolerance', this.snapInput],
      ['geo.showDimensions', this.dimsToggle],
      ['geo.unitsDisplay', this.unitsSelect],
    ];
    const labels = rows.map(([, control]) => makePropRow('', control));
    const relabel = (): void => {
      headingText.textContent = `⚙ ${translate('common.settings')}`;
      rows.forEach(([key], i) => (labels[i].firstChild!.textContent = translate(key)));
      this.refresh();
    };
    container.append(makeDiv('panel geometry-settings-panel', heading, makeDiv('settings-body', ...labels)));
    relabel();

    editor.onChange(() => this.refresh());
    // The "D" key flips the dimensions in the editor's own key handler, which runs first.
    window.addEventListener('keydown', () => queueMicrotask(() => this.refresh()));
    document.addEventListener(LANGUAGE_EVENT, relabel);
  }

  private numberInput(id: string, step: number, apply: (value: number) => void): HTMLInputElement {
    const input = makeNumberField({ min: 0.1, step });
    input.id = id;
    input.style.width = '60px';
    input.addEventListener('change', () => {
      const value = readTypedNumber(input.value);
      if (Number.isFinite(value) && value > 0) apply(value);
      else this.refresh(true);
    });
    return input;
  }

  /** Shows the current values; a field being typed in is left alone unless `force`. */
  refresh(force = false): void {
    const { grid } = this.editor.project;
    showNumber(this.gridInput, grid.size, force);
    showNumber(this.snapInput, grid.snapTolerance, force);
    const on = this.editor.showDimensions;
    this.dimsToggle.textContent = translate(on ? 'common.on' : 'common.off');
    this.dimsToggle.style.color = on ? 'var(--green)' : 'var(--text-dim)';
    this.unitsSelect.value = this.editor.unitsDisplay;
  }
}
