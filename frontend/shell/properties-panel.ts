// The Geometry tab's selection properties: name, layer, vertex count, area
// and vertex list of one selected region; a hint for none or several.
import type { EditorApi } from '../editor/editor-api';
import { polygonArea } from '../model/geometry';
import type { Region } from '../model/types';
import { makeDiv, makeInput, makePropRow, makeSelect, makeSpan } from '../ui/elements';
import { LANGUAGE_EVENT, translate } from '../ui/i18n';

type PropertiesEditor = Pick<EditorApi, 'project' | 'updateProject' | 'notifyChange' | 'onChange' | 'onSelectionChange' | 'getSelectedRegions'>;

/** No area can be told while a vertex is not a number. */
const NO_AREA = '–';

/** A coordinate that is not a number (a file's null) shows as nothing, as in a number field. */
const coordinateText = (value: number): string => (Number.isFinite(value) ? value.toFixed(1) : '');

export class PropertiesPanel {
  private readonly body: HTMLDivElement;

  constructor(container: HTMLElement, private readonly editor: PropertiesEditor) {
    const title = makeDiv('panel-title', translate('panel.properties'));
    this.body = makeDiv('properties-body');
    container.append(makeDiv('panel properties-panel', title, this.body));
    editor.onSelectionChange(() => this.render());
    editor.onChange(() => this.render());
    document.addEventListener(LANGUAGE_EVENT, () => {
      title.textContent = translate('panel.properties');
      this.render();
    });
    this.render();
  }

  render(): void {
    this.body.replaceChildren();
    const selected = this.editor.getSelectedRegions();
    if (selected.length === 0) {
      this.body.append(makeDiv('prop-hint', translate('prop.noSelection')));
      return;
    }
    if (selected.length > 1) {
      this.body.append(makeDiv('prop-hint', `${selected.length} ${translate('prop.regionsSelected')}`));
      return;
    }
    const region = selected[0];
    const units = this.editor.project.units;
    this.addField(translate('prop.name'), region.name, (name) => {
      this.editor.updateProject((draft) => {
        const target = draft.regions.find((r) => r.id === region.id);
        if (target) target.name = name;
      });
    });
    this.addLayerDropdown(region);
    this.body.append(makePropRow(translate('prop.vertices'), makeSpan('prop-value', String(region.vertices.length))));
    const area = polygonArea(region.vertices);
    const areaText = Number.isFinite(area) ? `${area.toFixed(2)} ${units}²` : NO_AREA;
    this.body.append(makePropRow(translate('prop.area'), makeSpan('prop-value', areaText)));
    this.body.append(makeDiv('prop-label prop-coords-title', translate('prop.vertexCoords')));
    const list = makeDiv('prop-coords');
    region.vertices.forEach((v, i) =>
      list.append(makeDiv('prop-value', `${i}: (${coordinateText(v.x)}, ${coordinateText(v.y)})`)),
    );
    this.body.append(list);
  }

  /** The region's layer; choosing one also gives the region that layer's material. */
  addLayerDropdown(region: Region): void {
    const layers = this.editor.project.layers;
    const select = makeSelect(
      layers.map((l) => ({ value: l.id, label: l.name })),
      region.layerId,
    );
    select.style.width = '110px';
    select.addEventListener('change', () => {
      const layer = this.editor.project.layers.find((l) => l.id === select.value);
      if (!layer) return;
      this.editor.updateProject((draft) => {
        const target = draft.regions.find((r) => r.id === region.id);
        if (!target) return;
        target.layerId = layer.id;
        target.materialId = layer.materialId;
      });
      this.editor.notifyChange();
    });
    this.body.append(makePropRow(translate('prop.layer'), select));
  }

  addField(label: string, value: string, onChange: (value: string) => void): void {
    const input = makeInput('text', { value });
    input.className = 'prop-input';
    input.addEventListener('change', () => onChange(input.value));
    this.body.append(makePropRow(label, input));
  }
}
