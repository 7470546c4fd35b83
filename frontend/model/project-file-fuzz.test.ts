// Seeded damage to good project documents: the reader answers every one with a project or an
// "Invalid project file: …" error, whatever it accepts holds numbers where the model has numbers,
// and it is written, read and written again to the same text.
import { describe, expect, it } from 'vitest';
import { createDefaultProject } from './defaults';
import { readProjectFile } from './project-file-reader';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { readGroupResults, readResults } from './results-file';
import { seededIntegers } from './testing/seeded-random';
import type { Project, PsiComponent, Results } from './types';

function nested(depth: number): unknown {
  let value: unknown = 1;
  for (let i = 0; i < depth; i++) value = [value];
  return value;
}

const JUNK: unknown[] = [
  null, true, false, 0, -0, -1, 0.5, 1e21, 1e-7, Infinity, -Infinity, NaN, '', 'x', '3', 'constructor', '__proto__',
  'toString', [], {}, [1, 2], [[0, 0]], { toString: 1 }, { x: 'a', y: 1 }, JSON.parse('{"__proto__": {"polluted": 1}}'),
  nested(70), nested(3000),
  // Where a number belongs: numeric and number-like texts, and lists of one number.
  '12.5', '-0', ' 7 ', '1e400', 'NaN', 'Infinity', '0x10', [3], ['3'],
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

/** The read project and its saved text; throws what the reader threw. */
function saved(parsed: unknown): { project: Project; text: string } {
  const project = readProjectFile(parsed);
  return { project, text: formatProjectFile(writeProjectFile(project, readResults(parsed), readGroupResults(parsed))) };
}

/**
 * The numeric fields of a project that hold something else. Null (a number that was not finite,
 * as saved) and absence are the reader's to keep; a text or a list would reach the editor, the
 * mesh and the calculation.
 */
function notNumbers(project: Project): string[] {
  const at = (what: string, record: object, keys: string[]) =>
    keys.map((key): [string, unknown] => [`${what} ${key}`, (record as Record<string, unknown>)[key]]);
  const psi = (what: string, list: readonly PsiComponent[]) => list.flatMap((c, i) => at(`${what} ${i}`, c, ['uValue', 'length']));
  const fields = [
    ...at('grid', project.grid, ['size', 'snapTolerance']),
    ...at('mesh', project.meshSettings, ['refinementLevel', 'minAngle', 'maxArea']),
    ...at('solver', project.solverSettings, ['maxIterations', 'convergenceTolerance']),
    ...at('display', project.resultsDisplay, ['minTemp', 'maxTemp', 'isothermCount', 'decimalPlaces']),
    ...project.regions.flatMap((r, i) => r.vertices.flatMap((v, j) => at(`region ${i} vertex ${j}`, v, ['x', 'y']))),
    ...project.materials.flatMap((m, i) => at(`material ${i}`, m, ['conductivity', 'emissivity'])),
    ...project.boundaryConditions.flatMap((bc, i) => [
      ...at(`condition ${i}`, bc, ['temperature', 'filmCoefficient', 'emissivity']),
      ...bc.edges.flatMap((e, j) => at(`condition ${i} edge ${j}`, e, ['edgeIndex'])),
    ]),
    ...psi('psi', project.psiComponents),
    ...project.groups.flatMap((g, i) => [...at(`group ${i} origin`, g.origin, ['x', 'y']), ...psi(`group ${i} psi`, g.psiComponents ?? [])]),
    ...project.sheets.flatMap((s, i) => [
      ...s.viewports.flatMap((v, j) => [
        ...at(`sheet ${i} viewport ${j}`, v, ['x', 'y', 'width', 'height', 'modelScale']),
        ...at(`sheet ${i} viewport ${j} centre`, v.modelCenter, ['x', 'y']),
      ]),
      ...s.annotations.flatMap((a, j) => at(`sheet ${i} annotation ${j}`, a, ['x', 'y'])),
    ]),
  ];
  return fields.filter(([, value]) => value !== null && value !== undefined && typeof value !== 'number').map(([where]) => where);
}

describe('damaged project documents', () => {
  it('answer with a project or an invalid-file error; what is accepted holds numbers as numbers and saves stably', () => {
    const random = seededIntegers(20261215);
    let accepted = 0;
    for (let n = 0; n < 3000; n++) {
      const doc = damaged(random);
      let first: { project: Project; text: string };
      try {
        first = saved(doc);
      } catch (error) {
        expect(error, `document ${n}`).toBeInstanceOf(Error);
        expect((error as Error).message, `document ${n}`).toMatch(/^Invalid project file: /);
        continue;
      }
      accepted++;
      expect(notNumbers(first.project), `document ${n}`).toEqual([]);
      const second = saved(JSON.parse(first.text)).text;
      if (second !== first.text) expect(second, `document ${n}: ${JSON.stringify(doc).slice(0, 400)}`).toBe(first.text);
    }
    expect(accepted).toBeGreaterThan(1500);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});
