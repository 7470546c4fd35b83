// Boundary-condition presets and display colours.

import { newBCId } from './ids';
import type { BoundaryCondition, BoundaryPreset, BoundaryTag } from './types';

const preset = (
  name: string,
  type: BoundaryPreset['type'],
  temperature: number,
  filmCoefficient: number,
  tag: BoundaryTag,
): BoundaryPreset => Object.freeze({ name, type, temperature, filmCoefficient, emissivity: 0, tag });

/** The boundary panel finds presets by name, so the names are keys as well as labels. */
export const boundaryPresets: readonly BoundaryPreset[] = Object.freeze([
  preset('NFRC Interior', 'convective', 21, 8.29, 'interior'),
  preset('NFRC Exterior', 'convective', -18, 26, 'exterior'),
  preset('CEN Interior', 'convective', 20, 7.69, 'interior'),
  preset('CEN Exterior', 'convective', 0, 25, 'exterior'),
  preset('Adiabatic', 'adiabatic', 0, 0, 'adiabatic'),
]);

export const bcTagColors: Readonly<Record<string, string>> = Object.freeze({
  interior: '#FF4444',
  exterior: '#4488FF',
  adiabatic: '#888888',
});

/** Colour of an empty tag or one outside the table. */
const UNTAGGED_BC_COLOR = '#FFAA00';

export function findBoundaryPreset(name: string): BoundaryPreset | undefined {
  return boundaryPresets.find((p) => p.name === name);
}

/** A fresh condition with the preset's six fields, a new id in front and no edges. */
export function createBCFromPreset(p: BoundaryPreset): BoundaryCondition {
  return {
    id: newBCId(),
    name: p.name,
    type: p.type,
    temperature: p.temperature,
    filmCoefficient: p.filmCoefficient,
    emissivity: p.emissivity,
    tag: p.tag,
    edges: [],
  };
}

export function getBCColor(bc: Pick<BoundaryCondition, 'color' | 'tag'>): string {
  if (typeof bc.color === 'string' && bc.color !== '') return bc.color;
  return Object.hasOwn(bcTagColors, bc.tag) ? bcTagColors[bc.tag] : UNTAGGED_BC_COLOR;
}
