import { describe, expect, test } from 'vitest';
import { createDefaultProject } from './defaults';
import { buildGroupImport, groupNameOf } from './group-import';
import { resyncAllIds } from './ids';
import { condition, edge, rect, region } from './testing/fixtures';
import { seededRandom } from './testing/seeded-random';
import type { BoundaryCondition, Material, Project, Region } from './types';

const bc = (id: string, edges: [string, number][]): BoundaryCondition =>
  condition(id, edges.map(([regionId, edgeIndex]) => edge(regionId, edgeIndex)));
const material = (id: string, conductivity: number, extra: Partial<Material> = {}): Material => ({
  id,
  name: id,
  conductivity,
  emissivity: 0.9,
  category: 'solid',
  color: '#123456',
  ...extra,
});
const project = (parts: Partial<Project>): Project => ({ ...createDefaultProject(), ...parts });

/** The imported file: two regions, one condition on them, one on a region the file does not hold. */
const sill = () =>
  project({
    regions: [region('r1', rect(-20, 5, 30, 10), { layerId: 'layer-3' }), region('r2', rect(10, 5))],
    boundaryConditions: [bc('bc1', [['r1', 0], ['gone', 1], ['r2', 2]]), bc('bc2', [['gone', 0]])],
    activeLayerId: 'layer-3',
  });

/** The current model reaches x = 400 and uses ids up to r7 and bc3. */
const model = () =>
  project({
    regions: [region('r7', rect(300, 0, 100, 50))],
    boundaryConditions: [bc('bc3', [['r7', 0]])],
    activeLayerId: 'layer-2',
  });

/** As after reading the file: the counters stand at the file's numbers. */
function importing(current: Project, imported: Project, fileName = 'sill.vandra.json') {
  resyncAllIds(imported);
  return buildGroupImport(current, imported, fileName, 1_700_000_000_000);
}

const minX = (regions: Region[]) => Math.min(...regions.flatMap((r) => r.vertices.map((v) => v.x)));

describe('placement and ids', () => {
  test.each([
    { name: 'an empty project', current: project({}), left: 0 },
    { name: 'a project whose rightmost vertex is at 400 mm', current: model(), left: 450 },
  ])('into $name the left edge lands at $left mm, y unchanged', ({ current, left }) => {
    const { regions } = importing(current, sill());
    expect(minX(regions)).toBe(left);
    expect(regions[0].vertices.map((v) => v.y)).toEqual(rect(0, 5, 30, 10).map((v) => v.y));
    expect(regions[1].vertices[0].x - regions[0].vertices[0].x).toBe(30);
  });

  test('regions get fresh ids past the current project\'s, the active layer, and conditions re-pointed', () => {
    const { regions, boundaryConditions, group } = importing(model(), sill());
    expect(regions.map((r) => [r.id, r.layerId])).toEqual([['r8', 'layer-2'], ['r9', 'layer-2']]);
    // bc2 lay only on a region the file does not hold.
    expect(boundaryConditions.map((c) => c.id)).toEqual(['bc4']);
    expect(boundaryConditions[0].edges).toEqual([{ regionId: 'r8', edgeIndex: 0 }, { regionId: 'r9', edgeIndex: 2 }]);
    expect(group).toEqual({
      id: 'grp-1700000000000',
      name: 'sill',
      regionIds: ['r8', 'r9'],
      bcIds: ['bc4'],
      origin: { x: 450, y: 5 },
      sourceFile: 'sill.vandra.json',
    });
  });

  test('a file without regions gives no group', () => {
    const result = importing(model(), project({ boundaryConditions: [bc('bc1', [['r1', 0]])] }));
    expect(result.regions).toEqual([]);
    expect(result.boundaryConditions).toEqual([]);
    expect(result.group).toBeNull();
  });

  test('a group id already taken in the same millisecond is not repeated', () => {
    const current = { ...model(), groups: [{ ...importing(model(), sill()).group! }] };
    expect(importing(current, sill()).group?.id).toBe('grp-1700000000001');
  });

  test('merged regions\' children are shifted and re-layered at every depth, keeping their own ids', () => {
    const inner = region('r1', rect(0, 0), { isMerged: true, children: [region('r0', rect(0, 0, 5, 10))] });
    const merged = region('r3', rect(0, 0, 20, 10), { isMerged: true, children: [inner, region('r2', rect(10, 0))] });
    const { regions } = importing(model(), project({ regions: [merged] }));
    const walk = (r: Region): Region[] => [r, ...(r.children ?? []).flatMap(walk)];
    const all = walk(regions[0]);
    expect(all.map((r) => r.id)).toEqual(['r8', 'r1', 'r0', 'r2']);
    expect(all.every((r) => r.layerId === 'layer-2')).toBe(true);
    expect(all.map((r) => minX([r]))).toEqual([450, 450, 450, 460]);
  });
});

test.each([
  { file: 'sill.vandra.json', name: 'sill' },
  { file: 'head_CMA.thmx', name: 'head_CMA' },
  { file: 'jamb.json', name: 'jamb' },
  { file: 'Frame.VANDRA.JSON', name: 'Frame' },
  { file: 'detail.v2.xml', name: 'detail.v2' },
  { file: 'noextension', name: 'noextension' },
])('group name of $file is $name', ({ file, name }) => {
  expect(groupNameOf(file)).toBe(name);
});

describe('materials', () => {
  const withMaterials = (materials: Material[], materialId: string) =>
    project({ materials, regions: [region('r1', rect(0, 0), { materialId, children: [region('r0', rect(0, 0), { materialId })] })] });

  test('materials the project lacks come in; ones it holds with the same values do not', () => {
    const shared = material('custom-1', 0.5);
    const current = project({ materials: [shared] });
    const result = importing(current, project({ materials: [shared, material('custom-2', 0.3)], regions: [region('r1', rect(0, 0), { materialId: 'custom-1' })] }));
    expect(result.materials).toEqual([material('custom-2', 0.3)]);
    expect(result.regions[0].materialId).toBe('custom-1');
  });

  test('a material the project holds with other values comes in under a new id for its regions', () => {
    const current = project({ materials: [material('custom-1', 0.5), material('custom-1-2', 9)] });
    const result = importing(current, withMaterials([material('custom-1', 0.04)], 'custom-1'));
    expect(result.materials).toEqual([{ ...material('custom-1', 0.04), id: 'custom-1-3' }]);
    expect(result.regions[0].materialId).toBe('custom-1-3');
    expect(result.regions[0].children?.[0].materialId).toBe('custom-1-3');
  });

  test('an imported override of a library id that the project uses from the library is renamed too', () => {
    const result = importing(project({}), withMaterials([material('concrete', 2.3)], 'concrete'));
    expect(result.materials.map((m) => [m.id, m.conductivity])).toEqual([['concrete-2', 2.3]]);
    expect(result.regions[0].materialId).toBe('concrete-2');
  });

  test('a library material the file uses unowned, which the project owns differently, comes in as a library copy', () => {
    const current = project({ materials: [material('glass', 0.5)] });
    const result = importing(current, withMaterials([], 'glass'));
    expect(result.materials).toEqual([{ id: 'glass-2', name: 'Glass', conductivity: 1, emissivity: 0.84, category: 'glazing', color: '#88CCEE' }]);
    expect(result.regions[0].materialId).toBe('glass-2');
  });

  test('library materials used on both sides unowned need nothing', () => {
    const result = importing(project({}), withMaterials([], 'glass'));
    expect(result.materials).toEqual([]);
    expect(result.regions[0].materialId).toBe('glass');
  });
});

describe('seeded projects of odd shape', () => {
  test('every import keeps its references inside itself and its ids fresh', () => {
    const random = seededRandom(20261215);
    const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
    const ids = ['r1', 'r2', 'r3', 'r99999999999999999999', 'x', '', '__proto__', 'constructor'];
    const materialIds = ['wood', 'glass', 'custom-1', 'custom-1-2', 'concrete', 'nowhere'];
    for (let round = 0; round < 300; round++) {
      const n = Math.floor(random() * 4);
      const regions = Array.from({ length: n }, () =>
        region(pick(ids), rect(random() * 2000 - 1000, random() * 100, random() * 50, 10), { materialId: pick(materialIds) }),
      );
      const conditions = Array.from({ length: Math.floor(random() * 3) }, (_, i) =>
        bc(`bc${i + 1}`, Array.from({ length: Math.floor(random() * 4) }, () => [pick(ids), Math.floor(random() * 4)] as [string, number])),
      );
      const mats = Array.from({ length: Math.floor(random() * 3) }, () => material(pick(materialIds), pick([0.04, 0.5, 1.8])));
      const current = project({ regions: round % 2 ? [region('r5', rect(0, 0))] : [], materials: [material('custom-1', 0.5)] });
      const result = importing(current, project({ regions, boundaryConditions: conditions, materials: mats }));

      const newIds = new Set(result.regions.map((r) => r.id));
      expect(newIds.size).toBe(n);
      for (const r of current.regions) expect(newIds.has(r.id)).toBe(false);
      for (const c of result.boundaryConditions) {
        expect(c.edges.length).toBeGreaterThan(0);
        for (const e of c.edges) expect(newIds.has(e.regionId)).toBe(true);
      }
      const merged = [...current.materials, ...result.materials];
      expect(new Set(merged.map((m) => m.id)).size).toBe(merged.length);
      if (n > 0) expect(minX(result.regions)).toBeCloseTo(round % 2 ? 60 : 0, 9);
      expect(result.group === null).toBe(n === 0);
    }
  });
});
