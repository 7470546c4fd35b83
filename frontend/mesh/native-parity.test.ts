// The WebAssembly build must mesh exactly like the native build that the C++
// tests check: same nodes, same triangles, same order, same errors.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, expect, it } from 'vitest';
import { seededRandom } from '../model/testing/seeded-random';
import { loadMesherModule, useMesherSource } from './loader';
import { builtMesherSource, rect } from './test-support';
import type { InputRegion, MesherModule } from './types';

const NATIVE_CLI =
  process.env.VANDREL_MESHER_CLI ?? resolve(import.meta.dirname, '../../build/native/frontend/mesh/vandrel_mesher_cli');

interface ParityCase {
  name: string;
  regions: InputRegion[];
  maxArea: number;
  minAngle: number;
  budget: number;
}

const sliver = { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 * Math.tan((5 * Math.PI) / 180) }] };
const cases: ParityCase[] = [
  { name: 'nested squares', regions: [rect(0, 0, 10, 10), rect(3, 3, 6, 6)], maxArea: 2, minAngle: 20, budget: 100000 },
  { name: 'T-junction', regions: [rect(0, 0, 10, 2), rect(3, 2, 6, 5)], maxArea: 0.8, minAngle: 25, budget: 100000 },
  { name: 'slanted sliver', regions: [sliver], maxArea: 0.5, minAngle: 20, budget: 100000 },
  {
    name: 'frame corner',
    regions: [
      { vertices: [{ x: 0, y: 0 }, { x: 60, y: 0 }, { x: 60, y: 7 }, { x: 7, y: 7 }, { x: 7, y: 45.3 }, { x: 0, y: 45.3 }] },
      { vertices: [{ x: 7, y: 7 }, { x: 60, y: 7 }, { x: 60, y: 9.1 }, { x: 9.1, y: 12.3 }, { x: 7, y: 45.3 }] },
    ],
    maxArea: 1.7,
    minAngle: 20,
    budget: 100000,
  },
  { name: 'budget runs out', regions: [rect(0, 0, 10, 10)], maxArea: 0.001, minAngle: 20, budget: 40 },
  { name: 'crossing outlines', regions: [rect(0, 0, 2, 2), rect(1, 1, 3, 3)], maxArea: 1, minAngle: 20, budget: 10 },
  {
    name: 'split point off its edge',
    regions: [{ vertices: [{ x: 26.5, y: 15.5 }, { x: 26.8, y: 23.6 }, { x: 15.3, y: 18.6 }, { x: 26.6, y: -18.9 }] }],
    maxArea: 0,
    minAngle: 20,
    budget: 100000,
  },
  ...seededStars(20261215, 120),
];

/** Stars at scales 1e-7 to 1e8, some with a near-duplicate vertex, at random limits. */
function seededStars(seed: number, count: number): ParityCase[] {
  const random = seededRandom(seed);
  return Array.from({ length: count }, (_, i) => {
    const scale = 10 ** (-7 + 15 * random());
    const n = 3 + Math.floor(random() * 10);
    const vertices: { x: number; y: number }[] = [];
    let angle = random() * 2 * Math.PI;
    for (let k = 0; k < n; k++) {
      const r = 30 * (0.15 + 0.85 * random());
      vertices.push({ x: r * Math.cos(angle) * scale, y: r * Math.sin(angle) * scale });
      angle += ((2 * Math.PI) / n) * (0.6 + 0.8 * random()) * ((n - 1) / n);
    }
    if (random() < 0.3) {
      const d = 10 ** (-10 + 3 * random()) * scale;
      vertices.splice(1, 0, { x: vertices[0]!.x + d, y: vertices[0]!.y - d });
    }
    const maxArea = random() < 0.3 ? 0 : (30 * scale) ** 2 * (0.001 + 0.05 * random());
    return { name: `seeded star ${i}`, regions: [{ vertices }], maxArea, minAngle: 34 * random(), budget: 3000 };
  });
}

function request(c: ParityCase): string {
  const rings = c.regions.map((r) => [r.vertices.length, ...r.vertices.flatMap((p) => [p.x, p.y])].join(' '));
  return [c.maxArea, c.minAngle, c.budget, c.regions.length, ...rings].join('\n');
}

let mesher: MesherModule;
beforeAll(async () => {
  useMesherSource(builtMesherSource());
  mesher = await loadMesherModule();
});

it('meshes like the native build', () => {
  expect(existsSync(NATIVE_CLI), `native mesher tool missing (build the native tree): ${NATIVE_CLI}`).toBe(true);
  const output = execFileSync(NATIVE_CLI, {
    input: cases.map(request).join('\n') + '\n',
    encoding: 'utf8',
    maxBuffer: 256 * 1024 * 1024,
  });
  const native = output.trim().split('\n').map((line) => JSON.parse(line) as Record<string, unknown>);
  expect(native).toHaveLength(cases.length);
  cases.forEach((c, i) => {
    const expected = native[i]!;
    let actual: Record<string, unknown>;
    try {
      const result = mesher.triangulate(c.regions, c.maxArea, c.minAngle, c.budget);
      actual = { ...result, nodeCount: result.nodes.length, triangleCount: result.triangles.length };
    } catch (error) {
      actual = { error: (error as Error).message };
    }
    delete expected.ms;
    expect(actual, c.name).toEqual(expected);
  });
});
