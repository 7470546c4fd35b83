// What the layers panel's row actions do to the project, as recipes for one recorded update each.
// The panel keeps a layer from being hidden and calculation-active at once.

import { newLayerId } from '../../model/ids';
import { listAvailableMaterials } from '../../model/materials';
import type { Project } from '../../model/types';
import { dropConditionsWithoutEdges, dropEdgesWhere } from '../ops/condition-upkeep';
import type { ProjectRecipe } from '../ops/types';

/** Colour and material of a new layer when no material is available at all. */
const NEW_LAYER_FALLBACK = { color: '#7A7A7A', materialId: 'concrete' };

export function setActiveLayerRecipe(layerId: string): ProjectRecipe {
  return (draft) => {
    draft.activeLayerId = layerId;
  };
}

/** Hiding a calculation-active layer also takes it out of the calculation. */
export function toggleVisibilityRecipe(layerId: string): ProjectRecipe {
  return (draft) => {
    const layer = draft.layers.find((l) => l.id === layerId);
    if (!layer) return;
    layer.visible = !layer.visible;
    if (!layer.visible) layer.calcActive = false;
  };
}

/** Including a hidden layer in the calculation also shows it. */
export function toggleCalcActiveRecipe(layerId: string): ProjectRecipe {
  return (draft) => {
    const layer = draft.layers.find((l) => l.id === layerId);
    if (!layer) return;
    if (layer.calcActive) {
      layer.calcActive = false;
    } else {
      layer.visible = true;
      layer.calcActive = true;
    }
  };
}

/**
 * The layer takes the material and its colour, and so does every region on it. The project gets
 * its own copy of the material only when a region uses it. Null for an id no list offers.
 */
export function setLayerMaterialRecipe(project: Project, layerId: string, materialId: string): ProjectRecipe | null {
  const material = listAvailableMaterials(project).find((m) => m.id === materialId);
  if (!material) return null;
  return (draft) => {
    const layer = draft.layers.find((l) => l.id === layerId);
    if (!layer) return;
    layer.materialId = material.id;
    layer.color = material.color;
    let used = false;
    for (const region of draft.regions) {
      if (region.layerId !== layerId) continue;
      region.materialId = material.id;
      used = true;
    }
    if (used && !draft.materials.some((m) => m.id === material.id)) draft.materials.push({ ...material });
  };
}

/** Appends "Layer N" (N = count + 1, names may repeat) with the first available material, and activates it. */
export function addLayerRecipe(project: Project): ProjectRecipe {
  const material = listAvailableMaterials(project)[0];
  const layer = {
    id: newLayerId(),
    name: `Layer ${project.layers.length + 1}`,
    visible: true,
    calcActive: true,
    color: material?.color ?? NEW_LAYER_FALLBACK.color,
    materialId: material?.id ?? NEW_LAYER_FALLBACK.materialId,
  };
  return (draft) => {
    draft.layers.push(layer);
    draft.activeLayerId = layer.id;
  };
}

/**
 * Removes the layer with its regions, every edge reference to a region that no longer exists
 * (references left by earlier merges included) and the conditions left bare. Null for the last layer.
 */
export function deleteLayerRecipe(project: Project, layerId: string): ProjectRecipe | null {
  if (project.layers.length <= 1 || !project.layers.some((l) => l.id === layerId)) return null;
  return (draft) => {
    draft.regions = draft.regions.filter((r) => r.layerId !== layerId);
    const existing = new Set(draft.regions.map((r) => r.id));
    dropEdgesWhere(draft, (edge) => !existing.has(edge.regionId));
    dropConditionsWithoutEdges(draft);
    draft.layers = draft.layers.filter((l) => l.id !== layerId);
    if (draft.activeLayerId === layerId) draft.activeLayerId = draft.layers[0].id;
  };
}

/** Null for a blank text: the old name is kept. */
export function renameLayerRecipe(layerId: string, text: string): ProjectRecipe | null {
  if (text.trim() === '') return null;
  return (draft) => {
    const layer = draft.layers.find((l) => l.id === layerId);
    if (layer) layer.name = text;
  };
}

/**
 * The rename field's life: Enter leaves the field and so stores through the blur; Escape ends
 * editing first, so the blur fired by removing the focused field stores nothing.
 */
export class LayerRenameEdit {
  private layerId: string | null = null;

  get editingId(): string | null {
    return this.layerId;
  }

  start(layerId: string): void {
    this.layerId = layerId;
  }

  /** On blur: the recipe storing the text (null when blank or not editing); editing ends. */
  finish(text: string): ProjectRecipe | null {
    const layerId = this.layerId;
    this.layerId = null;
    return layerId === null ? null : renameLayerRecipe(layerId, text);
  }

  cancel(): void {
    this.layerId = null;
  }
}
