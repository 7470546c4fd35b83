// The Materials tab: every material the project can use, by category, and the custom-material
// prompts. The rows only inform; layers assign materials to regions.

import type { Material, Project } from '../../model/types';
import { makeDiv, makeElement, makeSpan } from '../../ui/elements';
import { LANGUAGE_EVENT, translate } from '../../ui/i18n';
import type { ProjectRecipe } from '../ops/types';
import { addMaterialRecipe, askCustomMaterial, materialsByCategory } from './materials-actions';
import './side-panels.css';

export interface MaterialsHost {
  readonly project: Project;
  updateProject(recipe: ProjectRecipe): void;
  onChange(callback: () => void): void;
}

/** The page's own dialogs by default; injectable so the prompts can be answered in tests. */
export interface MaterialDialogs {
  prompt(message: string, proposed?: string): string | null;
  alert(message: string): void;
}

const pageDialogs: MaterialDialogs = {
  prompt: (message, proposed) => window.prompt(message, proposed),
  alert: (message) => window.alert(message),
};

export class MaterialsPanel {
  constructor(
    private readonly container: HTMLElement,
    private readonly editor: MaterialsHost,
    private readonly dialogs: MaterialDialogs = pageDialogs,
  ) {
    this.render();
    editor.onChange(() => this.render());
    document.addEventListener(LANGUAGE_EVENT, () => this.render());
  }

  render(): void {
    const sections = materialsByCategory(this.editor.project).flatMap(({ category, materials }) => [
      makeDiv('mat-category', translate(`mat.${category}`)),
      ...materials.map((material) => materialRow(material)),
    ]);
    const add = makeElement('button', { type: 'button', class: 'mat-add-custom' }, [translate('mat.addCustom')]);
    add.addEventListener('click', () => this.addCustomMaterial());
    this.container.replaceChildren(makeDiv('materials-list', ...sections), add);
  }

  /** The five prompts; an answer given but unusable adds nothing and says which field was wrong. */
  addCustomMaterial(): void {
    const answer = askCustomMaterial(this.editor.project, (key, proposed) => this.dialogs.prompt(translate(key), proposed));
    if (answer.kind === 'cancelled') return;
    if (answer.kind === 'invalid') {
      // Fixed English, like the other checks of typed input.
      this.dialogs.alert(answer.message);
      return;
    }
    // No notification, as for the other custom-material and condition edits.
    this.editor.updateProject(addMaterialRecipe(answer.material));
    this.render();
  }
}

/** Names, numbers and colours from files and users go in as text and style values only. */
function materialRow(material: Material): HTMLDivElement {
  const swatch = makeSpan('mat-swatch');
  swatch.style.background = material.color;
  return makeDiv(
    'mat-row',
    swatch,
    makeSpan('mat-name', material.name),
    makeSpan('mat-value', `λ=${material.conductivity} W/mK`),
    makeSpan('mat-value', `ε=${material.emissivity}`),
  );
}
