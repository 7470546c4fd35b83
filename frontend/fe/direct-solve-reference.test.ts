// The direct solve against the temperatures that the earlier TypeScript LDLᵀ
// (breadth-first order) gave on the two validation cases and the nine
// examples, meshed as a calculation meshes them. The reference holds every
// stride-th node's temperature with the U-factor, fRsi and heat flow.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { generateMesh } from '../mesh/generate';
import { useMesherSource } from '../mesh/loader';
import { builtMesherSource } from '../mesh/test-support';
import { refinementLevelToEdge } from '../mesh/refinement-level';
import { readProjectFile } from '../model/project-file-reader';
import { collectSolverModel } from '../results/solve/solver-model';
import { readThmx } from '../thmx/parse-thmx';
import { nodeXmlParser } from '../thmx/testing/node-xml';
import { buildCase1, buildCase2 } from '../validation/cases';
import { assembleSystem } from './assembly';
import { solveCholesky } from './cholesky';
import { computePostProcess } from './postprocess';
import type { SolverModel } from './types';
import reference from './testing/direct-solve-reference.json';

interface Reference {
  maxEdgeLength: number;
  nodes: number;
  stride: number;
  u_factor: number;
  frsi: number | null;
  total_heat_flow: number;
  temperatures: number[];
}

const EXAMPLES = resolve(import.meta.dirname, '../../examples');

/** The model and the mesh settings a calculation of it uses. */
function caseOf(name: string): { model: SolverModel; maxEdgeLength: number; minAngle: number; maxArea: number } {
  if (name === 'case A.1' || name === 'case A.2') {
    const model = name === 'case A.1' ? buildCase1() : buildCase2();
    return { model, maxEdgeLength: 5, minAngle: 20, maxArea: 0 };
  }
  const text = readFileSync(resolve(EXAMPLES, name), 'utf8');
  const project = name.endsWith('.thmx') ? readThmx(text, nodeXmlParser).project : readProjectFile(JSON.parse(text));
  const settings = project.meshSettings;
  return {
    model: collectSolverModel(project),
    maxEdgeLength: settings.maxEdgeLength ?? refinementLevelToEdge(settings.refinementLevel),
    minAngle: settings.minAngle ?? 20,
    maxArea: settings.maxArea ?? 0,
  };
}

beforeAll(() => useMesherSource(builtMesherSource()));

describe('the direct solve against the earlier solver', () => {
  it.each(Object.entries(reference as Record<string, Reference>))('%s', async (name, expected) => {
    const { model, maxEdgeLength, minAngle, maxArea } = caseOf(name);
    expect(maxEdgeLength).toBe(expected.maxEdgeLength);
    const mesh = await generateMesh(model.regions, maxEdgeLength, 0, minAngle, maxArea);
    // Another mesh would make the stored temperatures meaningless.
    expect(mesh.nodes.length, 'the mesh the reference was taken on').toBe(expected.nodes);
    const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
    const temperatures = solveCholesky(system.cooMap, system.F, system.N);
    let worst = 0;
    expected.temperatures.forEach((t, k) => (worst = Math.max(worst, Math.abs(temperatures[k * expected.stride] - t))));
    expect(worst).toBeLessThan(1e-9);

    const post = computePostProcess(model.regions, model.bcs, model.materials, mesh, temperatures);
    expect(Math.abs(post.u_factor - expected.u_factor)).toBeLessThan(1e-9);
    expect(Math.abs(post.total_heat_flow - expected.total_heat_flow)).toBeLessThan(1e-9);
    expect(post.frsi === null).toBe(expected.frsi === null);
    if (post.frsi !== null) expect(Math.abs(post.frsi - expected.frsi!)).toBeLessThan(1e-9);
    // What the results show, at the most decimals they can show.
    expect(post.u_factor.toFixed(4)).toBe(expected.u_factor.toFixed(4));
    if (post.frsi !== null) expect(post.frsi.toFixed(4)).toBe(expected.frsi!.toFixed(4));
  });
});
