import { beforeAll, describe, expect, it } from 'vitest';
import { generateMesh, targetArea, VERTEX_BUDGET } from './generate';
import { loadMesherModule, useMesherSource } from './loader';
import { builtMesherSource, rect } from './test-support';
import type { MesherModule } from './types';

let mesher: MesherModule;
beforeAll(async () => {
  useMesherSource(builtMesherSource());
  mesher = await loadMesherModule();
});

describe('generateMesh', () => {
  it.each([
    [5, 0, (Math.sqrt(3) / 4) * 25],
    [5, 7, 7],
    [100, 7, 7],
    [5, -1, (Math.sqrt(3) / 4) * 25],
  ])('edge %s and maxArea %s mesh to the target area %s', async (edge, maxArea, area) => {
    expect(targetArea(edge, maxArea)).toBeCloseTo(area, 12);
    const region = rect(0, 0, 40, 20);
    const mesh = await generateMesh([region], edge, 0, 20, maxArea);
    const direct = mesher.triangulate([region], area, 20, VERTEX_BUDGET);
    expect(mesh.nodes).toEqual(direct.nodes);
    expect(mesh.triangles).toEqual(direct.triangles);
  });

  it('keeps the angle limit within 0 to 34 degrees', async () => {
    const region = rect(0, 0, 20, 10);
    const at = (minAngle: number) => mesher.triangulate([region], targetArea(5, 0), minAngle, VERTEX_BUDGET);
    expect(await generateMesh([region], 5, 0, 60)).toMatchObject(at(34));
    expect(await generateMesh([region], 5, 0, -5)).toMatchObject(at(0));
    expect(await generateMesh([region], 5, 0, NaN)).toMatchObject(at(0));
    expect(await generateMesh([region], 5, 0, 25)).toMatchObject(at(25));
  });

  it('ignores the minimum edge length and keys of the regions other than vertices', async () => {
    const region = { ...rect(0, 0, 10, 10), id: 'r1', materialId: 'm' };
    const plain = await generateMesh([rect(0, 0, 10, 10)], 2);
    const withMinimum = await generateMesh([region], 2, 1.5);
    expect(withMinimum.nodes).toEqual(plain.nodes);
    expect(withMinimum.triangles).toEqual(plain.triangles);
  });

  it('finds nodes by rounded coordinates, including those the mesher merged', async () => {
    const mesh = await generateMesh(
      [
        { vertices: [{ x: 12.500000004, y: 0 }, { x: 20, y: 0 }, { x: 20, y: 5 }] },
        { vertices: [{ x: 0, y: 0 }, { x: -1e-9, y: -5 }, { x: 5, y: -5 }] },
        { vertices: [{ x: -1e-9, y: 0 }, { x: -5, y: 0 }, { x: -5, y: -5 }] },
      ],
      5,
    );
    expect(mesh.getNodeIndex(12.5, 0)).toBe(0);
    expect(mesh.getNodeIndex(12.500000004, 0)).toBe(0);
    expect(mesh.getNodeIndex(-1e-9, 0)).toBe(3);
    expect(mesh.getNodeIndex(0, -5)).toBe(4);
    expect(mesh.nodeMap.get('12.50000000,0.00000000')).toBe(0);
    expect(() => mesh.getNodeIndex(1, 2)).toThrow(new Error('Node not found at (1, 2)'));
    // The mesher's merge key maps NaN to 0; a lookup must not answer the node at the origin.
    expect(() => mesh.getNodeIndex(NaN, 0)).toThrow(new Error('Node not found at (NaN, 0)'));
  });

  it('passes mesher errors on unchanged and gives an empty mesh for no regions', async () => {
    await expect(generateMesh([rect(0, 0, 1, 1), { vertices: [] }], 1)).rejects.toThrow(
      new Error('Region 1 has fewer than 3 vertices'),
    );
    const empty = await generateMesh([], 1);
    expect(empty.nodes).toEqual([]);
    expect(empty.triangles).toEqual([]);
    expect(empty.budgetExhausted).toBe(false);
  });
});

describe('the mesher module', () => {
  it.each([
    ['a list', 'regions: expected a list of regions', 5],
    ['a record', 'regions[0]: expected a record', [7]],
    ['a vertex list', 'regions[0].vertices: expected a list of points', [{ vertices: {} }]],
    ['numeric x', 'regions[0].vertices[1].x: expected a number', [{ vertices: [{ x: 0, y: 0 }, { x: '1', y: 0 }] }]],
    ['numeric y', 'regions[1].vertices[0].y: expected a number', [rect(0, 0, 1, 1), { vertices: [{ x: 0 }] }]],
  ])('rejects input that is not %s', (_what, message, regions) => {
    expect(() => mesher.triangulate(regions as never, 1, 20, 10)).toThrow(new TypeError(message));
  });

  it('reports when the vertex budget ran out', () => {
    const stopped = mesher.triangulate([rect(0, 0, 10, 10)], 0.001, 20, 30);
    expect(stopped.budgetExhausted).toBe(true);
    expect(stopped.nodes.length).toBe(4 + 30);
    expect(mesher.triangulate([rect(0, 0, 10, 10)], 1, 20, 100000).budgetExhausted).toBe(false);
  });

  it('stays usable after a failed call', () => {
    const good = () => mesher.triangulate([rect(0, 0, 3, 2)], 0.5, 20, 1000);
    const before = good();
    expect(() => mesher.triangulate([rect(0, 0, 2, 2), rect(1, 1, 3, 3)], 0.5, 20, 1000)).toThrow(/^Region 1: /);
    expect(() => mesher.triangulate([{ vertices: [{ x: 0, y: 0 }, { x: NaN, y: 0 }, { x: 1, y: 1 }] }], 1, 20, 10))
      .toThrow(new Error('Region 0: constraint edges failed: NAN'));
    const tooClose = [rect(0, 0, 1, 1), { vertices: [{ x: -1.5e-8, y: 0 }, { x: 0, y: -1 }, { x: 1, y: -1 }, { x: 1, y: 0 }] }];
    expect(() => mesher.triangulate(tooClose, 0.1, 20, 100000)).toThrow(/^Mesh refinement failed: /);
    // Once a crash of the native build and a worker that never answered.
    const quadrilateral = { vertices: [{ x: 26.5, y: 15.5 }, { x: 26.8, y: 23.6 }, { x: 15.3, y: 18.6 }, { x: 26.6, y: -18.9 }] };
    const star = [
      [129784.0253323254, 223983.10572868295], [63721.929189077506, 174400.44457897448], [121307.00541216412, 149321.10316044156],
      [168394.76392091019, 146069.49984441514], [186018.23239503216, 187512.02444559315], [257483.9743304585, 146356.18279748046],
      [290073.77117772866, 165039.09428309056], [269841.0310957795, 233813.78859953603], [197561.82814892434, 231790.0075967749],
      [230150.63320767076, 284834.02580172947], [187835.8071485284, 250771.45011924522], [172130.1382945693, 257607.19120227441],
    ].map(([x, y]) => ({ x: x!, y: y! }));
    for (const [region, minAngle] of [[quadrilateral, 20], [{ vertices: star }, 24.42843762204134]] as const) {
      expect(() => mesher.triangulate([region], 0, minAngle, 100000)).toThrow(
        new Error('Mesh refinement failed: a vertex could not be placed within floating-point precision'),
      );
      expect(good()).toEqual(before);
    }
    expect(good()).toEqual(before);
  });
});
