import { describe, expect, it } from 'vitest';
import type { Material } from '../../model/types';
import {
  airLayerResistance,
  computeU,
  createUValueState,
  layerR,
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
} from './u-value';

const mat = (id: string, conductivity: number, category = 'solid'): Material => ({
  id, name: id[0].toUpperCase() + id.slice(1), conductivity, emissivity: 0.9, category, color: '#000',
});
const materials = [mat('insulation', 0.04, 'insulation'), mat('brick', 0.8), mat('air', 0.024, 'gas'), mat('broken', 0), mat('odd', 1, 'imported')];

describe('air layers', () => {
  it.each<[number, HeatFlowDirection, number]>([
    [20, 'horizontal', 0.175], [20, 'downwards', 0.18], [400, 'downwards', 0.23], [300, 'upwards', 0.16],
    [0, 'horizontal', 0], [-5, 'horizontal', 0], [5, 'upwards', 0.11], [6, 'horizontal', 0.12], [75, 'downwards', 0.215],
  ])('%s mm %s: %s m²K/W', (thickness, direction, r) => {
    expect(airLayerResistance(thickness, direction)).toBeCloseTo(r, 12);
  });

  it('uses the gas table whatever the gas conductivity', () => {
    expect(layerR({ materialId: 'air', thickness: 20 }, materials, 'horizontal')).toBeCloseTo(0.175, 12);
  });
});

describe('computeU', () => {
  it('gives 0.3745 for the default dialog with 100 mm of λ = 0.04', () => {
    const state = createUValueState(materials);
    expect(state).toEqual({ layers: [{ materialId: 'insulation', thickness: 100 }], direction: 'horizontal', rsi: 0.13, rse: 0.04 });
    expect(computeU(state, materials)).toBeCloseTo(1 / 2.67, 12);
    expect(uText(computeU(state, materials))).toBe('U = 0.3745 W/(m²·K)');
  });

  it('gives λ/d for one solid layer without surface resistances', () => {
    const state = { layers: [{ materialId: 'brick', thickness: 250 }], direction: 'horizontal' as const, rsi: 0, rse: 0 };
    expect(computeU(state, materials)).toBeCloseTo(0.8 / 0.25, 12);
  });

  it.each([
    ['an unknown material', { materialId: 'gone', thickness: 10 }],
    ['a conductivity of 0', { materialId: 'broken', thickness: 10 }],
    ['a thickness of 0', { materialId: 'brick', thickness: 0 }],
  ])('has no value with %s in the build-up', (_name, bad) => {
    const state = { ...createUValueState(materials), layers: [{ materialId: 'brick', thickness: 100 }, bad] };
    expect(computeU(state, materials)).toBeNull();
    expect(uText(null)).toBe('—');
  });

  it('has no value when nothing resists', () => {
    expect(computeU({ layers: [], direction: 'horizontal', rsi: 0, rse: 0 }, materials)).toBeNull();
  });
});

describe('dialog state', () => {
  it('resets the surface resistances when the direction changes, over typed values', () => {
    const typed = withResistance(withResistance(createUValueState(materials), 'rsi', '0.25'), 'rse', '0.1');
    expect(withDirection(typed, 'upwards')).toMatchObject({ rsi: 0.1, rse: 0.04 });
    expect(withDirection(typed, 'downwards')).toMatchObject({ rsi: 0.17, rse: 0.04 });
  });

  it('takes typed resistances and thicknesses key by key, ignoring what is not yet a value', () => {
    let state = createUValueState(materials);
    for (const prefix of ['0', '0.', '0.1', '0.13']) state = withResistance(state, 'rsi', prefix);
    expect(state.rsi).toBe(0.13);
    for (const bad of ['', '-', '-0.2', 'x']) expect(withResistance(state, 'rse', bad)).toBe(state);
    expect(withLayerThickness(state, 0, '0')).toBe(state);
    expect(withLayerThickness(state, 0, '24').layers[0].thickness).toBe(24);
    expect(withLayerThickness(state, 3, '24')).toBe(state);
  });

  it('adds layers of the first selectable material and refuses to remove the last one', () => {
    const state = createUValueState([mat('weird', 1, 'imported'), ...materials]);
    const two = withAddedLayer(state, [mat('weird', 1, 'imported'), ...materials]);
    expect(two.layers[1]).toEqual({ materialId: 'insulation', thickness: 100 });
    expect(withoutLayer(two, 0).layers).toEqual([two.layers[1]]);
    const one = withoutLayer(two, 0);
    expect(withoutLayer(one, 0)).toBe(one);
    expect(withLayerMaterial(one, 0, 'brick').layers[0].materialId).toBe('brick');
  });

  it('offers the four categories with gas named as an air layer', () => {
    expect(selectableMaterials(materials).map(materialOptionLabel)).toEqual([
      'Insulation (λ=0.04)', 'Brick (λ=0.8)', 'Air (air layer)', 'Broken (λ=0)',
    ]);
  });

  it('opens on an empty material id when there are no materials', () => {
    expect(createUValueState([]).layers).toEqual([{ materialId: '', thickness: 100 }]);
    expect(computeU(createUValueState([]), [])).toBeNull();
  });
});
