import { describe, expect, test } from 'vitest';
import { bcTagColors, boundaryPresets, createBCFromPreset, getBCColor } from './boundary';
import { listAvailableMaterials, materialLibrary } from './materials';
import type { Material } from './types';

describe('material library', () => {
  test('36 entries with unique ids, concrete first', () => {
    expect(materialLibrary).toHaveLength(36);
    expect(new Set(materialLibrary.map((m) => m.id)).size).toBe(36);
    expect(materialLibrary[0]).toEqual({ id: 'concrete', name: 'Concrete', conductivity: 1.8, emissivity: 0.9, category: 'solid', color: '#7A7A7A' });
    expect(materialLibrary[35]).toEqual({ id: 'rubber', name: 'Rubber', conductivity: 0.17, emissivity: 0.9, category: 'solid', color: '#1A1A1A' });
    expect(materialLibrary.filter((m) => m.category === 'gas').map((m) => m.id)).toEqual(['air', 'argon', 'krypton']);
  });

  test('a project without materials lists the library in order', () => {
    expect(listAvailableMaterials({ materials: [] })).toEqual(materialLibrary);
  });

  test('own materials come first and replace the library entry with their id', () => {
    const custom: Material = { id: 'custom-1', name: 'Mine', conductivity: 0.5, emissivity: 0.9, category: 'solid', color: '#123456' };
    const steel: Material = { ...materialLibrary[1], conductivity: 45 };
    const listed = listAvailableMaterials({ materials: [custom, steel] });
    expect(listed).toHaveLength(37);
    expect(listed.slice(0, 2)).toEqual([custom, steel]);
    expect(listed.filter((m) => m.id === 'steel')).toEqual([steel]);
    expect(listed.slice(2).map((m) => m.id)).toEqual(materialLibrary.filter((m) => m.id !== 'steel').map((m) => m.id));
  });
});

describe('boundary presets and colours', () => {
  test('five presets in panel order, all with emissivity 0', () => {
    expect(boundaryPresets.map((p) => [p.name, p.type, p.temperature, p.filmCoefficient, p.tag])).toEqual([
      ['NFRC Interior', 'convective', 21, 8.29, 'interior'],
      ['NFRC Exterior', 'convective', -18, 26, 'exterior'],
      ['CEN Interior', 'convective', 20, 7.69, 'interior'],
      ['CEN Exterior', 'convective', 0, 25, 'exterior'],
      ['Adiabatic', 'adiabatic', 0, 0, 'adiabatic'],
    ]);
    expect(boundaryPresets.every((p) => p.emissivity === 0)).toBe(true);
  });

  test('a condition made from a preset has a fresh id first, the six fields and no edges', () => {
    const a = createBCFromPreset(boundaryPresets[2]);
    const b = createBCFromPreset(boundaryPresets[2]);
    expect(Object.keys(a)).toEqual(['id', 'name', 'type', 'temperature', 'filmCoefficient', 'emissivity', 'tag', 'edges']);
    expect(a).toMatchObject({ name: 'CEN Interior', emissivity: 0, edges: [] });
    expect(a.id).toMatch(/^bc\d+$/);
    expect(b.id).not.toBe(a.id);
  });

  test.each([
    { color: '#00FF00', tag: 'exterior', expected: '#00FF00' },
    { color: undefined, tag: 'exterior', expected: bcTagColors.exterior },
    { color: '', tag: 'interior', expected: '#FF4444' },
    { color: undefined, tag: 'adiabatic', expected: '#888888' },
    { color: undefined, tag: '', expected: '#FFAA00' },
    { color: undefined, tag: 'toString', expected: '#FFAA00' },
  ])('getBCColor of colour $color, tag "$tag"', ({ color, tag, expected }) => {
    expect(getBCColor({ color, tag })).toBe(expected);
  });
});
