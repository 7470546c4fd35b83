// The materials panel's list and its custom-material prompts, free of the DOM: the panel passes
// a prompt function and shows the alert text of a refused answer.

import { listAvailableMaterials } from '../../model/materials';
import type { Material, MaterialCategory, Project } from '../../model/types';
import { readTypedNumber } from '../../ui/typed-number';
import type { ProjectRecipe } from '../ops/types';

export const MATERIAL_CATEGORIES: readonly MaterialCategory[] = ['solid', 'glazing', 'insulation', 'gas'];

/** The listed categories in display order, empty ones left out; other categories are not listed. */
export function materialsByCategory(project: Project): { category: MaterialCategory; materials: Material[] }[] {
  const available = listAvailableMaterials(project);
  return MATERIAL_CATEGORIES.map((category) => ({
    category,
    materials: available.filter((m) => m.category === category),
  })).filter((section) => section.materials.length > 0);
}

export type MaterialPromptKey =
  | 'mat.promptName'
  | 'mat.promptConductivity'
  | 'mat.promptEmissivity'
  | 'mat.promptCategory'
  | 'mat.promptColor';

/** Asks one question; null when the user cancels. */
export type AskFunction = (key: MaterialPromptKey, proposed?: string) => string | null;

export type CustomMaterialAnswer =
  | { kind: 'cancelled' }
  | { kind: 'invalid'; field: 'conductivity' | 'emissivity' | 'color'; message: string }
  | { kind: 'material'; material: Material };

const PROPOSED = { conductivity: '1.0', emissivity: '0.9', category: 'solid', color: '#888888' };
const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;

// A bad number would reach the solver as NaN and be saved as null; a bad colour would end up in
// the layer's "#RRGGBB". Such answers add nothing.
const INVALID = {
  conductivity: 'Material not added: the conductivity must be a number greater than 0.',
  emissivity: 'Material not added: the emissivity must be a number from 0 to 1.',
  color: 'Material not added: the color must be "#" followed by six hex digits.',
};

/** A custom id not used by the project, from the time of the click. */
function customMaterialId(project: Project, now: number): string {
  const taken = new Set(listAvailableMaterials(project).map((m) => m.id));
  let stamp = now;
  while (taken.has(`custom-${stamp}`)) stamp++;
  return `custom-${stamp}`;
}

/**
 * The five prompts in order. A blank or cancelled name stops at once; a blank or cancelled later
 * answer takes the proposed value.
 */
export function askCustomMaterial(project: Project, ask: AskFunction, now = Date.now()): CustomMaterialAnswer {
  const name = ask('mat.promptName');
  if (name === null || name.trim() === '') return { kind: 'cancelled' };
  const answer = (key: MaterialPromptKey, proposed: string): string => {
    const text = ask(key, proposed);
    return text === null || text.trim() === '' ? proposed : text.trim();
  };
  const conductivity = readTypedNumber(answer('mat.promptConductivity', PROPOSED.conductivity));
  const emissivity = readTypedNumber(answer('mat.promptEmissivity', PROPOSED.emissivity));
  const category = answer('mat.promptCategory', PROPOSED.category);
  const color = answer('mat.promptColor', PROPOSED.color);
  const invalid = (field: keyof typeof INVALID): CustomMaterialAnswer => ({ kind: 'invalid', field, message: INVALID[field] });
  if (!(Number.isFinite(conductivity) && conductivity > 0)) return invalid('conductivity');
  if (!(emissivity >= 0 && emissivity <= 1)) return invalid('emissivity');
  if (!HEX_COLOR.test(color)) return invalid('color');
  return {
    kind: 'material',
    material: { id: customMaterialId(project, now), name, conductivity, emissivity, category, color },
  };
}

export function addMaterialRecipe(material: Material): ProjectRecipe {
  return (draft) => {
    draft.materials.push({ ...material });
  };
}
