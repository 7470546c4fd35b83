// The Geometry tab's list of layers: visibility, calculation switch, default material, renaming,
// adding and deleting. Every row action is one recorded update from the layer recipes.

import { listAvailableMaterials } from '../../model/materials';
import type { Layer, Project } from '../../model/types';
import { makeDiv, makeElement, makeSelect, makeSpan } from '../../ui/elements';
import { LANGUAGE_EVENT, translate } from '../../ui/i18n';
import type { ProjectRecipe } from '../ops/types';
import {
  addLayerRecipe,
  deleteLayerRecipe,
  LayerRenameEdit,
  setActiveLayerRecipe,
  setLayerMaterialRecipe,
  toggleCalcActiveRecipe,
  toggleVisibilityRecipe,
} from './layers-actions';
import './side-panels.css';

/** What the panel needs of the editor. */
export interface LayersHost {
  readonly project: Project;
  updateProject(recipe: ProjectRecipe): void;
  notifyChange(): void;
  onChange(callback: () => void): void;
}

/** A control whose clicks stay off the row (the row's click makes its layer active). */
function ownClicks<T extends HTMLElement>(element: T, onClick?: () => void): T {
  element.addEventListener('click', (event) => {
    event.stopPropagation();
    onClick?.();
  });
  return element;
}

export class LayersPanel {
  private readonly rename = new LayerRenameEdit();

  constructor(
    private readonly container: HTMLElement,
    private readonly editor: LayersHost,
  ) {
    this.render();
    editor.onChange(() => this.render());
    document.addEventListener(LANGUAGE_EVENT, () => this.render());
  }

  render(): void {
    const { layers, activeLayerId } = this.editor.project;
    const add = ownClicks(makeElement('button', { type: 'button', class: 'layers-add', title: translate('layer.addLayer') }, ['+']), () =>
      this.addLayer(),
    );
    const header = makeDiv('layers-header', makeSpan('layers-title', translate('layer.title')), add);
    if (layers.length === 0) {
      this.container.replaceChildren(header, makeDiv('layers-empty', translate('layer.noLayers')));
      return;
    }
    this.container.replaceChildren(header, ...layers.map((layer) => this.row(layer, layer.id === activeLayerId)));
    this.container.querySelector<HTMLInputElement>('.layer-name-input')?.focus();
  }

  addLayer(): void {
    this.commit(addLayerRecipe(this.editor.project));
  }

  deleteLayer(id: string): void {
    this.commit(deleteLayerRecipe(this.editor.project, id));
  }

  toggleVisibility(layer: Layer): void {
    this.commit(toggleVisibilityRecipe(layer.id));
  }

  toggleCalcActive(layer: Layer): void {
    this.commit(toggleCalcActiveRecipe(layer.id));
  }

  setLayerMaterial(layer: Layer, materialId: string): void {
    this.commit(setLayerMaterialRecipe(this.editor.project, layer.id, materialId));
  }

  private commit(recipe: ProjectRecipe | null): void {
    if (!recipe) return;
    this.editor.updateProject(recipe);
    this.editor.notifyChange();
    this.render();
  }

  private row(layer: Layer, active: boolean): HTMLDivElement {
    const eye = ownClicks(makeSpan('layer-visibility', '👁'), () => this.toggleVisibility(layer));
    eye.title = translate(layer.visible ? 'layer.visible' : 'layer.hidden');
    eye.style.opacity = layer.visible ? '0.7' : '0.3';

    const swatch = makeSpan('layer-color');
    swatch.style.background = layer.color;

    const materials = listAvailableMaterials(this.editor.project).map((m) => ({ value: m.id, label: m.name }));
    const material = ownClicks(makeSelect(materials, layer.materialId));
    material.className = 'layer-material-select';
    material.title = translate('layer.material');
    material.addEventListener('change', () => this.setLayerMaterial(layer, material.value));

    const calc = ownClicks(makeSpan(`layer-calc ${layer.calcActive ? 'active' : 'inactive'}`, layer.calcActive ? '✓' : '✗'), () =>
      this.toggleCalcActive(layer),
    );
    calc.title = translate(layer.calcActive ? 'layer.calcIncluded' : 'layer.calcExcluded');

    const remove = ownClicks(makeSpan('layer-delete', '✕'), () => this.deleteLayer(layer.id));
    remove.title = translate('layer.deleteLayer');

    const row = makeDiv(active ? 'layer-row selected' : 'layer-row', eye, swatch, this.nameElement(layer), material, calc, remove);
    row.dataset.layerId = layer.id;
    row.addEventListener('click', () => {
      // Undoable and autosaved, but no notification: choosing where new regions go refreshes no
      // other panel. On the active row the update changes nothing and records nothing, and the
      // render still shows what changed without a notification, such as a custom material just added.
      this.editor.updateProject(setActiveLayerRecipe(layer.id));
      this.render();
    });
    return row;
  }

  private nameElement(layer: Layer): HTMLElement {
    if (this.rename.editingId !== layer.id) {
      // Names come from files and users: text, never mark-up.
      const name = makeSpan('layer-name', layer.name);
      name.title = layer.name;
      name.addEventListener('dblclick', () => {
        this.rename.start(layer.id);
        this.render();
      });
      return name;
    }
    const field = ownClicks(makeElement('input', { type: 'text', class: 'layer-name-input' }));
    field.value = layer.name;
    field.addEventListener('blur', () => {
      // Escape ended editing already; removing the focused field then fires this blur too.
      if (this.rename.editingId !== layer.id) return;
      const recipe = this.rename.finish(field.value);
      if (recipe) this.editor.updateProject(recipe);
      this.render();
    });
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        field.blur();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        this.rename.cancel();
        this.render();
      }
    });
    return field;
  }
}
