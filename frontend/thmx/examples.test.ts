// The five THERM XML examples shipped in examples/: each reads completely and solves.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { assembleSystem } from '../fe/assembly';
import { solveCholesky } from '../fe/cholesky';
import { computePostProcess } from '../fe/postprocess';
import { generateMesh } from '../mesh/generate';
import { useMesherSource } from '../mesh/loader';
import { refinementLevelToEdge } from '../mesh/refinement-level';
import { builtMesherSource } from '../mesh/test-support';
import { detectOverlaps } from '../model/geometry';
import { collectSolverModel } from '../results/solve/solver-model';
import { readThmx } from './parse-thmx';
import { nodeXmlParser } from './testing/node-xml';

const EXAMPLES = ['sample-sill_CMA.thmx', 'sample-head_CMA.thmx', 'sample-jamb_CMA.thmx', 'Divider_CMA.thmx', 'Spacer_CMA.thmx'];
const read = (name: string) => readThmx(readFileSync(resolve(import.meta.dirname, '../../examples', name), 'utf8'), nodeXmlParser);

beforeAll(() => useMesherSource(builtMesherSource()));

describe.each(EXAMPLES)('example %s', (name) => {
  it('reads every polygon and segment, with the four named conditions as intended', () => {
    const { project, skipped } = read(name);
    expect(skipped).toEqual({});
    expect(project.meshSettings.refinementLevel).toBe(3);
    expect(detectOverlaps(project.regions)).toEqual([]);
    // Materials and conditions inside the glazing systems are not the model's.
    expect(project.materials.some((m) => m.name.startsWith('Not a'))).toBe(false);
    expect(project.boundaryConditions.map((c) => [c.name, c.type, c.tag, c.temperature])).toEqual([
      ['NFRC 100-2010 Exterior', 'convective', 'exterior', -18],
      ['Interior Frame U-factor Inside Film', 'convective', 'interior', 21],
      ['Adiabatic', 'adiabatic', 'adiabatic', 0],
      ['Frame Cavity Surface', 'adiabatic', 'adiabatic', 0],
    ]);
    expect(project.boundaryConditions[1].emissivity).toBe(0.9); // <Ei> 0.84, then every segment's Emissivity 0.9
    for (const condition of project.boundaryConditions) expect(condition.edges.length, condition.name).toBeGreaterThan(0);
  });

  it('meshes and solves to a finite U-factor between its interior and exterior', async () => {
    const { project } = read(name);
    const model = collectSolverModel(project);
    const mesh = await generateMesh(model.regions, refinementLevelToEdge(project.meshSettings.refinementLevel), 0, project.meshSettings.minAngle, 0);
    const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
    const temperatures = solveCholesky(system.cooMap, system.F, system.N);
    const post = computePostProcess(model.regions, model.bcs, model.materials, mesh, temperatures);
    expect(Number.isFinite(post.u_factor)).toBe(true);
    expect(post.u_factor).toBeGreaterThan(0);
    expect(post.min_temp).toBeGreaterThanOrEqual(-18 - 1e-6);
    expect(post.max_temp).toBeLessThanOrEqual(21 + 1e-6);
    expect(post.max_temp - post.min_temp).toBeGreaterThan(5);
  });
});
