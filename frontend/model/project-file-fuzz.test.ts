// Seeded damage to good project documents: the reader answers every one with a project or an
// "Invalid project file: …" error, and whatever it accepts is written, read and written again to
// the same text.
import { describe, expect, it } from 'vitest';
import { createDefaultProject } from './defaults';
import { readProjectFile } from './project-file-reader';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { readGroupResults, readResults } from './results-file';
import { seededIntegers } from './testing/seeded-random';
import type { Project, Results } from './types';

function nested(depth: number): unknown {
  let value: unknown = 1;
  for (let i = 0; i < depth; i++) value = [value];
  return value;
}

const JUNK: unknown[] = [
  null, true, false, 0, -0, -1, 0.5, 1e21, 1e-7, Infinity, -Infinity, NaN, '', 'x', '3', 'constructor', '__proto__',
  'toString', [], {}, [1, 2], [[0, 0]], { toString: 1 }, { x: 'a', y: 1 }, JSON.parse('{"__proto__": {"polluted": 1}}'),
  nested(70), nested(3000),
];

function solvedResults(): Results {
  return {
    temperatures: [20, 10, 0, 15],
    heat_fluxes: [{ qx: 1, qy: 2 }, { qx: -1, qy: 0.5 }],
    u_factor: 1.25,
    min_temp: 0,
    max_temp: 20,
    total_heat_flow: 25,
    mesh: {
      nodes: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 100 }, { x: 0, y: 100 }],
      triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }, { n0: 0, n1: 2, n2: 3, region_index: 0 }],
    },
    frsi: 0.75,
    frsi_point: { x: 0, y: 0 },
    min_interior_surface_temp: 15,
    psi_value: null,
  };
}

function sampleProject(): Project {
  const project = createDefaultProject();
  project.regions = [
    { id: 'r1', name: 'Wall', materialId: 'concrete', vertices: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 100 }, { x: 0, y: 100 }], layerId: 'layer-1' },
  ];
  project.boundaryConditions = [
    { id: 'bc1', name: 'Inside', type: 'convective', temperature: 20, filmCoefficient: 7.7, emissivity: 0.9, tag: 'interior', edges: [{ regionId: 'r1', edgeIndex: 3 }] },
    { id: 'bc2', name: 'Outside', type: 'convective', temperature: 0, filmCoefficient: 25, emissivity: 0.9, tag: 'exterior', edges: [{ regionId: 'r1', edgeIndex: 1 }] },
  ];
  project.psiComponents = [{ id: 'psi-1', name: 'Wall', uValue: 0.3, length: 1 }];
  project.sheets[0].viewports = [
    { id: 'vp_1', x: 10, y: 10, width: 100, height: 80, modelCenter: { x: 50, y: 50 }, modelScale: 0.5, showGeometry: true, showMaterialFills: true, showMesh: false, showTemperatureMap: true, showIsotherms: true, showFlux: false, showBCs: true, showBorder: true },
  ];
  project.sheets[0].annotations = [
    { id: 'ann_1', type: 'text', x: 5, y: 5, data: { text: 'Detail', fontSize: 12, bold: false, color: '#000000' } },
    { id: 'ann_2', type: 'arrow', x: 5, y: 5, data: { x2: 20, y2: 20, label: 'here' } },
  ];
  project.groups = [{ id: 'g1', name: 'Import', regionIds: ['r1'], bcIds: ['bc1'], origin: { x: 0, y: 0 }, sourceFile: 'a.thmx' }];
  return project;
}

const BASE = JSON.parse(formatProjectFile(writeProjectFile(sampleProject(), solvedResults(), { g1: solvedResults() })));

/** Every list and object in the document, with the keys that lead to it. */
function containers(value: unknown, out: object[] = [], depth = 0): object[] {
  if (typeof value !== 'object' || value === null || depth > 8) return out;
  out.push(value);
  for (const child of Object.values(value)) containers(child, out, depth + 1);
  return out;
}

function damaged(random: (limit: number) => number): unknown {
  const doc = structuredClone(BASE) as Record<string, unknown>;
  const edits = 1 + random(4);
  for (let e = 0; e < edits; e++) {
    const all = containers(doc);
    const target = all[random(all.length)] as Record<string, unknown>;
    const keys = Object.keys(target);
    const key = keys.length > 0 && random(5) > 0 ? keys[random(keys.length)] : ['id', 'tag', 'name', 'x', 'edges'][random(5)];
    if (random(6) === 0 && !Array.isArray(target)) delete target[key];
    else Object.defineProperty(target, key, { value: structuredClone(JUNK[random(JUNK.length)]), enumerable: true, writable: true, configurable: true });
  }
  return doc;
}

/** The saved text of a parsed document, or the error the reader threw. */
function saved(parsed: unknown): string {
  const project = readProjectFile(parsed);
  return formatProjectFile(writeProjectFile(project, readResults(parsed), readGroupResults(parsed)));
}

describe('damaged project documents', () => {
  it('answer with a project or an invalid-file error, and what is accepted saves stably', () => {
    const random = seededIntegers(20261215);
    let accepted = 0;
    for (let n = 0; n < 3000; n++) {
      const doc = damaged(random);
      let first: string;
      try {
        first = saved(doc);
      } catch (error) {
        expect(error, `document ${n}`).toBeInstanceOf(Error);
        expect((error as Error).message, `document ${n}`).toMatch(/^Invalid project file: /);
        continue;
      }
      accepted++;
      const second = saved(JSON.parse(first));
      if (second !== first) expect(second, `document ${n}: ${JSON.stringify(doc).slice(0, 400)}`).toBe(first);
    }
    expect(accepted).toBeGreaterThan(1500);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});
