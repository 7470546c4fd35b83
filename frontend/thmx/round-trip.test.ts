import { expect, it } from 'vitest';
import { exportThmx } from './export-thmx';
import { readThmx } from './parse-thmx';
import { nodeXmlParser } from './testing/node-xml';
import { twoRegionProject } from './testing/projects';

it('an exported project reads back with its geometry, materials, conditions, edges and refinement', () => {
  const project = twoRegionProject();
  const { project: back, skipped } = readThmx(exportThmx(project), nodeXmlParser);
  expect(skipped).toEqual({});
  expect(back.meshSettings.refinementLevel).toBe(4);

  expect(back.regions).toHaveLength(2);
  back.regions.forEach((region, i) => {
    const original = project.regions[i];
    expect(region.vertices).toHaveLength(original.vertices.length);
    region.vertices.forEach((v, k) => {
      expect(Math.abs(v.x - original.vertices[k].x)).toBeLessThanOrEqual(0.005 + 1e-9);
      expect(Math.abs(v.y - original.vertices[k].y)).toBeLessThanOrEqual(0.005 + 1e-9);
    });
  });

  // Own materials and the library "glass" the second region uses, each under the id of its name.
  const materialOf = (i: number) => back.materials.find((m) => m.id === back.regions[i].materialId)!;
  expect([materialOf(0), materialOf(1)].map((m) => [m.name, m.conductivity, m.emissivity])).toEqual([
    ['Pine & "Oak" <frame>', 0.13, 0.9],
    ['Glass', 1, 0.84],
  ]);
  expect(back.materials.find((m) => m.name === "Air's gap")).toMatchObject({ conductivity: 0.024, emissivity: 0, category: 'gas' });

  const regionIndex = new Map(back.regions.map((r, i) => [r.id, i]));
  const originalIndex = new Map(project.regions.map((r, i) => [r.id, i]));
  back.boundaryConditions.forEach((condition, i) => {
    const original = project.boundaryConditions[i];
    expect([condition.name, condition.type, condition.temperature, condition.filmCoefficient]).toEqual([
      original.name, original.type, original.temperature, original.filmCoefficient,
    ]);
    expect(condition.emissivity).toBe(original.emissivity || 0.9);
    const validEdges = original.edges.filter((e) => originalIndex.has(e.regionId) && e.edgeIndex < 4);
    expect(condition.edges.map((e) => [regionIndex.get(e.regionId), e.edgeIndex])).toEqual(
      validEdges.map((e) => [originalIndex.get(e.regionId), e.edgeIndex]),
    );
  });
});

it('a region of a library material the project does not own comes back with that material, not "Unknown"', () => {
  const project = twoRegionProject();
  project.regions.push({ id: 'r3', name: 'DXF Region 1', materialId: 'concrete', layerId: 'layer-1', vertices: [{ x: 0, y: 50 }, { x: 10, y: 50 }, { x: 10, y: 60 }] });
  const text = exportThmx(project);
  expect(text).not.toContain('"Unknown"');
  const back = readThmx(text, nodeXmlParser).project;
  expect(back.materials.find((m) => m.id === back.regions[2].materialId)).toMatchObject({ name: 'Concrete', conductivity: 1.8 });
});
