// The one-dimensional U-value calculator as data: a layer build-up with
// conventional surface resistances and unventilated air layers. The dialog
// keeps one `UValueState` and replaces it through these functions.

import type { Material } from '../../model/types';
import { readTypedNumber } from '../../ui/typed-number';

export type HeatFlowDirection = 'upwards' | 'horizontal' | 'downwards';

export interface UValueLayer {
  materialId: string;
  /** mm */
  thickness: number;
}

export interface UValueState {
  layers: UValueLayer[];
  direction: HeatFlowDirection;
  /** m²K/W */
  rsi: number;
  rse: number;
}

const INTERIOR_RESISTANCE: Readonly<Record<HeatFlowDirection, number>> = { upwards: 0.1, horizontal: 0.13, downwards: 0.17 };
const EXTERIOR_RESISTANCE = 0.04;

/** Conventional surface resistance, m²K/W. */
export function surfaceResistance(side: 'interior' | 'exterior', direction: HeatFlowDirection): number {
  return side === 'exterior' ? EXTERIOR_RESISTANCE : INTERIOR_RESISTANCE[direction];
}

// Unventilated air layers between high-emissivity surfaces (mm → m²K/W).
const AIR_THICKNESS = [0, 5, 7, 10, 15, 25, 50, 100, 300];
const AIR_RESISTANCE: Readonly<Record<HeatFlowDirection, readonly number[]>> = {
  upwards: [0, 0.11, 0.13, 0.15, 0.16, 0.16, 0.16, 0.16, 0.16],
  horizontal: [0, 0.11, 0.13, 0.15, 0.17, 0.18, 0.18, 0.18, 0.18],
  downwards: [0, 0.11, 0.13, 0.15, 0.17, 0.19, 0.21, 0.22, 0.23],
};

export function airLayerResistance(thickness: number, direction: HeatFlowDirection): number {
  const values = AIR_RESISTANCE[direction];
  if (!(thickness > 0)) return 0;
  if (thickness >= AIR_THICKNESS[AIR_THICKNESS.length - 1]) return values[values.length - 1];
  for (let i = 0; i + 1 < AIR_THICKNESS.length; i++) {
    const x0 = AIR_THICKNESS[i];
    const x1 = AIR_THICKNESS[i + 1];
    if (thickness >= x0 && thickness <= x1) return values[i] + ((thickness - x0) / (x1 - x0)) * (values[i + 1] - values[i]);
  }
  return values[values.length - 1];
}

const SELECTABLE_CATEGORIES: ReadonlySet<string> = new Set(['solid', 'insulation', 'glazing', 'gas']);

/** The materials a layer can be made of, in the given order. */
export function selectableMaterials(materials: readonly Material[]): Material[] {
  return materials.filter((m) => SELECTABLE_CATEGORIES.has(m.category));
}

/** "{name} (air layer)" for a gas, "{name} (λ={conductivity})" otherwise. */
export function materialOptionLabel(material: Material): string {
  return material.category === 'gas' ? `${material.name} (air layer)` : `${material.name} (λ=${material.conductivity})`;
}

/** m²K/W, or none when the layer cannot be evaluated. */
export function layerR(layer: UValueLayer, materials: readonly Material[], direction: HeatFlowDirection): number | null {
  const material = materials.find((m) => m.id === layer.materialId);
  if (!material || !(layer.thickness > 0)) return null;
  if (material.category === 'gas') return airLayerResistance(layer.thickness, direction);
  if (!(material.conductivity > 0)) return null;
  return layer.thickness / 1000 / material.conductivity;
}

/** W/(m²·K), or none when a layer cannot be evaluated or the total resistance is not positive. */
export function computeU(state: UValueState, materials: readonly Material[]): number | null {
  let total = state.rsi + state.rse;
  for (const layer of state.layers) {
    const r = layerR(layer, materials, state.direction);
    if (r === null) return null;
    total += r;
  }
  return total > 0 ? 1 / total : null;
}

const DEFAULT_THICKNESS = 100;

/** What the dialog opens with: one 100 mm layer of the first material, a wall. */
export function createUValueState(materials: readonly Material[]): UValueState {
  return {
    layers: [{ materialId: materials[0]?.id ?? '', thickness: DEFAULT_THICKNESS }],
    direction: 'horizontal',
    rsi: surfaceResistance('interior', 'horizontal'),
    rse: surfaceResistance('exterior', 'horizontal'),
  };
}

/** A new direction resets both surface resistances to its conventional values. */
export function withDirection(state: UValueState, direction: HeatFlowDirection): UValueState {
  return { ...state, direction, rsi: surfaceResistance('interior', direction), rse: surfaceResistance('exterior', direction) };
}

/** A typed resistance: finite values from 0 are taken, others leave the state as it is. */
export function withResistance(state: UValueState, side: 'rsi' | 'rse', text: string): UValueState {
  const value = readTypedNumber(text);
  return Number.isFinite(value) && value >= 0 ? { ...state, [side]: value } : state;
}

export function withAddedLayer(state: UValueState, materials: readonly Material[]): UValueState {
  const first = selectableMaterials(materials)[0];
  return { ...state, layers: [...state.layers, { materialId: first?.id ?? '', thickness: DEFAULT_THICKNESS }] };
}

/** The only layer is never removed. */
export function withoutLayer(state: UValueState, index: number): UValueState {
  if (state.layers.length <= 1 || index < 0 || index >= state.layers.length) return state;
  return { ...state, layers: state.layers.filter((_, i) => i !== index) };
}

export function withLayerMaterial(state: UValueState, index: number, materialId: string): UValueState {
  if (index < 0 || index >= state.layers.length) return state;
  return { ...state, layers: state.layers.map((layer, i) => (i === index ? { ...layer, materialId } : layer)) };
}

/** A typed thickness: finite values above 0 are taken, others leave the state as it is. */
export function withLayerThickness(state: UValueState, index: number, text: string): UValueState {
  const value = readTypedNumber(text);
  if (!(Number.isFinite(value) && value > 0) || index < 0 || index >= state.layers.length) return state;
  return { ...state, layers: state.layers.map((layer, i) => (i === index ? { ...layer, thickness: value } : layer)) };
}

/** "R=0.150" or "R=—" beside a layer, and "U = 0.3745 W/(m²·K)" or "—" for the build-up. */
export function layerRText(r: number | null): string {
  return r === null ? 'R=—' : `R=${r.toFixed(3)}`;
}

export function uText(u: number | null): string {
  return u === null ? '—' : `U = ${u.toFixed(4)} W/(m²·K)`;
}
