import { describe, expect, it } from 'vitest';
import {
  categoryFromName,
  colorFromName,
  colorFromRgb,
  conditionTag,
  conditionType,
  leadingNumber,
  meshLevelFromRefinement,
  refinementFromMeshLevel,
  slugOf,
  uniqueSlug,
} from './thmx-rules';

describe('number reading', () => {
  it.each([
    ['12.5mm', 12.5],
    [' -1e3', -1000],
    ['.5', 0.5],
    ['+3', 3],
    ['7.', 7],
    ['abc', null],
    ['', null],
    ['NaN', null],
    ['Infinity', null],
    ['1e999', null],
    ['-1e999', null],
    [null, null],
  ])('%j reads as %j', (text, value) => {
    expect(leadingNumber(text)).toBe(value);
  });
});

describe('mesh level', () => {
  it.each([[1, 1], [2, 1], [3, 2], [4, 2], [5, 3], [6, 3], [7, 4], [8, 4], [9, 5], [12, 5], [0, 1], [-4, 1]])(
    'THERM level %i gives refinement %i',
    (meshLevel, refinement) => expect(refinementFromMeshLevel(meshLevel)).toBe(refinement),
  );

  it.each([[1, 2], [2, 4], [3, 5], [4, 7], [5, 9], [0, 1], [8, 9], [NaN, 5]])('refinement %d is written as %i and comes back', (refinement, meshLevel) => {
    expect(meshLevelFromRefinement(refinement)).toBe(meshLevel);
    if (refinement >= 1 && refinement <= 5) expect(refinementFromMeshLevel(meshLevel)).toBe(refinement);
  });
});

describe('material colour, category and id from the name', () => {
  it.each([
    ['Fiberglass batt', '#FFD700', 'insulation'],
    ['Glass wool', '#88CCEE', 'glazing'],
    ['Repair mortar', '#D0E8FF', 'gas'],
    ['EPDM gasket', '#2A2A2A', 'gas'],
    ['Aluminium alloy', '#A0B0C0', 'solid'],
    ['Steel reinforced concrete', '#4A6A8A', 'solid'],
    ['Argon fill', '#C0D0FF', 'gas'],
    ['Frame Cavity', '#D0E8FF', 'gas'],
    ['Mineral Insulation', '#FFD700', 'insulation'],
    ['Low-E glazing unit', '#999999', 'glazing'],
    ['Oak', '#999999', 'solid'],
  ])('%s: colour %s, category %s', (name, color, category) => {
    expect(colorFromName(name)).toBe(color);
    expect(categoryFromName(name)).toBe(category);
  });

  it.each([
    ['0xff00aa', '#FF00AA'],
    ['#abcdef', '#ABCDEF'],
    ['0x12345', null],
    ['0x1234567', null],
    ['0xGG0000', null],
    ['red', null],
    [null, null],
  ])('RGBColor %j gives %j', (rgb, color) => expect(colorFromRgb(rgb)).toBe(color));

  it.each([
    ['Steel - Stainless (Oxidized)', 'steel_stainless_oxidized'],
    ['__a__', 'a'],
    ['PIR/PUR Foam', 'pir_pur_foam'],
    ['Ściana', 'ciana'],
    ['§§', ''],
  ])('slug of %j is %j', (name, slug) => expect(slugOf(name)).toBe(slug));

  it('keeps ids unique: later names of one slug get _2, _3; a name without letters or digits is "material"', () => {
    const taken = new Set<string>();
    expect(['Air Gap', 'air-gap', 'AIR GAP', '§', '—'].map((name) => uniqueSlug(name, taken))).toEqual([
      'air_gap',
      'air_gap_2',
      'air_gap_3',
      'material',
      'material_2',
    ]);
  });
});

describe('boundary condition type and tag', () => {
  // (Type attribute, name, H, T, heat flux) → (type, tag); undefined: no attribute, null: unreadable.
  it.each([
    [0, 'Adiabatic', 0, 0, 0, 'adiabatic', 'adiabatic'],
    [0, 'Fixed 5 C', 0, 5, 0, 'fixed_temp', ''],
    [7, 'Frame Cavity Surface', 0, 0, 0, 'adiabatic', 'adiabatic'],
    [null, 'Odd', 8, 20, 0, 'adiabatic', 'adiabatic'],
    [1, 'NFRC 100-2010 Exterior', 26, -18, 0, 'convective', 'exterior'],
    [1, 'Sash U-factor Inside Film', 8.3, 21, 0, 'convective', 'interior'],
    [1, 'Film', 8, 15, 0, 'convective', 'interior'],
    [1, 'Film', 8, 0, 0, 'convective', 'exterior'],
    [1, 'Film', 8, 5, 0, 'convective', ''],
    [undefined, 'my adiabatic edge', 8, 20, 0, 'adiabatic', 'adiabatic'],
    [undefined, 'Room', 8, 20, 0, 'convective', 'interior'],
    [undefined, 'Cold', 25, 0, 0, 'convective', 'exterior'],
    [undefined, 'Nothing', 0, 0, 0, 'adiabatic', 'adiabatic'],
    [undefined, 'Heated', 0, 40, 5, 'fixed_temp', ''],
    [undefined, 'internal face', 0, 0, 5, 'fixed_temp', 'interior'],
    [undefined, 'exterior inner', 25, 0, 0, 'convective', 'interior'],
    [undefined, 'external', 25, 5, 0, 'convective', 'exterior'],
    [undefined, 'paint surface', 25, 5, 0, 'convective', 'interior'],
  ])('Type %j, %j, H %d, T %d, q %d → %s / %j', (type, name, h, t, q, expectedType, expectedTag) => {
    const found = conditionType({ type, name, filmCoefficient: h, temperature: t, heatFlux: q });
    expect(found).toBe(expectedType);
    expect(conditionTag(name, found, t)).toBe(expectedTag);
  });
});
