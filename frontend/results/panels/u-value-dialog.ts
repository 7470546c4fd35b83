// The one-dimensional U-value calculator over the page. Typing into a
// resistance or a thickness keeps that input, its focus and its text: only
// the figures (each layer's R, U) and the Apply button are refreshed. Like
// the other dialogs it closes on Escape; a click on the backdrop leaves it
// open, so that a slip of the mouse loses no build-up.

import type { Material } from '../../model/types';
import { makeDiv, makeElement, makeSelect, makeSpan } from '../../ui/elements';
import { makeNumberField, numberText } from '../../ui/number-field';
import { translate } from '../../ui/i18n';
import {
  computeU,
  createUValueState,
  layerR,
  layerRText,
  materialOptionLabel,
  selectableMaterials,
  uText,
  withAddedLayer,
  withDirection,
  withLayerMaterial,
  withLayerThickness,
  withoutLayer,
  withResistance,
  type HeatFlowDirection,
  type UValueLayer,
  type UValueState,
} from '../calc/u-value';

const DIRECTIONS: readonly HeatFlowDirection[] = ['upwards', 'horizontal', 'downwards'];

export class UValueCalculatorDialog {
  readonly overlay: HTMLDivElement;
  private state: UValueState;
  private readonly layersEl: HTMLDivElement;
  private readonly rsiInput: HTMLInputElement;
  private readonly rseInput: HTMLInputElement;
  private readonly resultEl: HTMLDivElement;
  private readonly applyBtn: HTMLButtonElement;
  private readonly rTexts: HTMLSpanElement[] = [];
  private readonly onKey = (event: KeyboardEvent): void => {
    if (event.key === 'Escape') this.close();
  };

  constructor(
    private readonly materials: readonly Material[],
    private readonly onApply: (u: number) => void,
  ) {
    this.state = createUValueState(materials);

    const close = makeElement('button', { type: 'button', class: 'dialog-close-btn uvc-close', 'aria-label': 'Close' }, ['✕']);
    close.addEventListener('click', () => this.close());

    const direction = makeSelect(
      DIRECTIONS.map((value) => ({ value, label: translate(`uvalue.${value}`) })),
      this.state.direction,
    );
    direction.id = 'uvc-direction';
    direction.className = 'prop-input uvc-direction';
    direction.addEventListener('change', () => {
      this.state = withDirection(this.state, direction.value as HeatFlowDirection);
      this.rsiInput.value = numberText(this.state.rsi);
      this.rseInput.value = numberText(this.state.rse);
      this.refreshFigures();
    });

    const resistance = (id: string, side: 'rsi' | 'rse') => {
      const input = makeNumberField({ step: 0.01, min: 0, value: this.state[side] });
      input.id = id;
      input.classList.add('prop-input', 'uvc-resistance');
      input.addEventListener('input', () => this.update(withResistance(this.state, side, input.value)));
      return input;
    };
    this.rsiInput = resistance('uvc-rsi', 'rsi');
    this.rseInput = resistance('uvc-rse', 'rse');

    this.layersEl = makeDiv('uvc-layers');
    this.layersEl.id = 'uvc-layers';
    const add = makeElement('button', { type: 'button', class: 'tool-btn uvc-add', id: 'uvc-add' }, [translate('uvalue.addLayer')]);
    add.addEventListener('click', () => {
      this.state = withAddedLayer(this.state, this.materials);
      this.render();
    });
    this.resultEl = makeDiv('uvc-result');
    this.applyBtn = makeElement('button', { type: 'button', class: 'uvc-apply', id: 'uvc-apply' }, [translate('uvalue.applyUValue')]);
    this.applyBtn.addEventListener('click', () => {
      const u = this.computeU();
      if (u === null) return;
      this.onApply(u);
      this.close();
    });

    const box = makeDiv(
      'uvc-dialog',
      makeDiv('dialog-header', makeElement('span', { class: 'dialog-title' }, [translate('uvalue.title')]), close),
      makeDiv('uvc-label', translate('uvalue.heatFlowDirection')),
      direction,
      makeDiv('uvc-label', translate('uvalue.surfaceResistances')),
      makeDiv(
        'uvc-resistances',
        makeElement('label', {}, ['Rsi ', this.rsiInput]),
        makeElement('label', {}, ['Rse ', this.rseInput]),
      ),
      makeDiv('uvc-label', translate('uvalue.layers')),
      this.layersEl,
      add,
      this.resultEl,
      this.applyBtn,
    );
    box.setAttribute('role', 'dialog');
    this.overlay = makeDiv('modal-overlay uvc-overlay', box);
    document.body.append(this.overlay);
    document.addEventListener('keydown', this.onKey);
    this.render();
  }

  layerR(layer: UValueLayer): number | null {
    return layerR(layer, this.materials, this.state.direction);
  }

  computeU(): number | null {
    return computeU(this.state, this.materials);
  }

  /** Rebuilds the layer rows (after a layer is added or removed) and the figures. */
  render(): void {
    const options = selectableMaterials(this.materials).map((m) => ({ value: m.id, label: materialOptionLabel(m) }));
    this.rTexts.length = 0;
    this.layersEl.replaceChildren(
      ...this.state.layers.map((layer, index) => {
        const material = makeSelect(options, layer.materialId);
        material.className = 'prop-input uvc-mat';
        material.addEventListener('change', () => this.update(withLayerMaterial(this.state, index, material.value)));
        const thickness = makeNumberField({ min: 1, step: 1, value: layer.thickness });
        thickness.classList.add('prop-input', 'uvc-thick');
        thickness.title = translate('uvalue.thickness');
        thickness.addEventListener('input', () => this.update(withLayerThickness(this.state, index, thickness.value)));
        const r = makeSpan('uvc-r');
        r.title = 'R (m²K/W)';
        this.rTexts.push(r);
        const remove = makeElement('button', { type: 'button', class: 'tool-btn uvc-remove' }, ['✕']);
        remove.addEventListener('click', () => {
          const next = withoutLayer(this.state, index);
          if (next === this.state) return;
          this.state = next;
          this.render();
        });
        const row = makeDiv('uvc-layer', material, thickness, makeSpan('uvc-unit', 'mm'), r, remove);
        row.dataset.layer = String(index);
        return row;
      }),
    );
    this.refreshFigures();
  }

  /** Escape, ✕ and Apply close it; nothing of it stays behind, its key handler included. */
  close(): void {
    document.removeEventListener('keydown', this.onKey);
    this.overlay.remove();
  }

  /** A refused entry gives back the same state: nothing to refresh. */
  private update(next: UValueState): void {
    if (next === this.state) return;
    this.state = next;
    this.refreshFigures();
  }

  private refreshFigures(): void {
    this.state.layers.forEach((layer, index) => {
      const text = this.rTexts[index];
      if (text) text.textContent = layerRText(this.layerR(layer));
    });
    const u = this.computeU();
    this.resultEl.textContent = uText(u);
    this.applyBtn.disabled = u === null;
  }
}
