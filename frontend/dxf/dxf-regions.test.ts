import { produce } from 'immer';
import { expect, it } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import { findLibraryMaterial } from '../model/materials';
import { appendImportedRegions } from './dxf-regions';
import { parseDxf } from './parse-dxf';
import { dxfText, square } from './testing/dxf-text';

it('appends imported regions on the active layer with a copy of the library material they use', () => {
  const base = { ...createDefaultProject(), activeLayerId: 'layer-2' };
  const { regions } = parseDxf(dxfText(square(), square(5, 20)));
  const once = produce(base, (draft) => appendImportedRegions(draft, regions));
  expect(once.regions.map((r) => [r.name, r.layerId, r.materialId])).toEqual([
    ['DXF Region 1', 'layer-2', 'concrete'],
    ['DXF Region 2', 'layer-2', 'concrete'],
  ]);
  expect(once.materials).toEqual([findLibraryMaterial('concrete')]);
  expect(once.materials[0]).not.toBe(findLibraryMaterial('concrete'));
  // A second import finds the material already owned and adds no copy.
  const twice = produce(once, (draft) => appendImportedRegions(draft, parseDxf(dxfText(square())).regions));
  expect(twice.materials).toHaveLength(1);
  expect(base.regions).toEqual([]);
});
