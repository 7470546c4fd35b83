import { beforeAll, describe, expect, it } from 'vitest';
import { solveCG } from '../fe/cg';
import { graded, tensorMesh } from '../fe/testing/grid-mesh';
import { ensureTriangleReady, generateMesh } from '../mesh/generate';
import { useMesherSource } from '../mesh/loader';
import { builtMesherSource } from '../mesh/test-support';
import { createDefaultProject } from '../model/defaults';
import { buildCase1 } from './cases';
import {
  caseMaterialColor,
  caseMaterialName,
  caseProject,
  loadCaseRecipe,
  loadFailedText,
  needsDiscardQuestion,
  solveCase,
  type CaseMesher,
} from './load-case';
import { runValidationIn } from './run';

const realMesher: CaseMesher = { ensureTriangleReady, generateMesh };

beforeAll(() => useMesherSource(builtMesherSource()));

describe('a case as a project', () => {
  it.each([
    ['case1-mat', 'Material'], ['case2-mat-cork', 'Cork'], ['case2-mat-aluminum', 'Aluminum'],
    ['case2-mat-light-weight-concrete', 'Light Weight Concrete'], ['case12-mat--x', 'X'], ['plain-id', 'Plain Id'],
  ])('names material %s "%s"', (id, name) => expect(caseMaterialName(id)).toBe(name));

  it.each([[1, '#7A7A7A'], [1.15, '#9E9E9E'], [0.12, '#8B6914'], [0.029, '#FFD700'], [230, '#A0B0C0'], [0.5, '#A0A0A0']])(
    'colours conductivity %s %s',
    (k, colour) => expect(caseMaterialColor(k)).toBe(colour),
  );

  it('builds case A.2 on the first layer of a new project', async () => {
    const { project, results } = await loadCaseRecipe(2, false, realMesher);
    const fresh = createDefaultProject();
    expect(results).toBeNull();
    expect(project.regions.map((r) => r.name).slice(0, 3)).toEqual(['Region 1', 'Region 2', 'Region 3']);
    expect(project.regions).toHaveLength(10);
    expect(new Set(project.regions.map((r) => r.layerId))).toEqual(new Set([fresh.layers[0].id]));
    expect(Object.fromEntries(project.materials.map((m) => [m.name, m.color]))).toEqual({
      Concrete: '#9E9E9E', Cork: '#FFD700', Wood: '#8B6914', Aluminum: '#A0B0C0',
    });
    expect(project.materials.every((m) => m.category === 'solid' && m.emissivity === 0.9)).toBe(true);
    expect(project.boundaryConditions.map((b) => [b.name, b.emissivity, b.edges.length])).toEqual([['Interior', 0, 2], ['Exterior', 0, 2]]);
  });

  it('copies the case records, so editing the project leaves a fresh case untouched', () => {
    const model = buildCase1();
    const project = caseProject(model);
    expect(project.regions[0].vertices).not.toBe(model.regions[0].vertices);
    expect(project.boundaryConditions[0].edges).not.toBe(model.bcs[0].edges);
  });

  it('rejects a case number it does not know', async () => {
    await expect(loadCaseRecipe(3, false, realMesher)).rejects.toThrow('No validation case 3');
  });

  it('asks before discarding only a project with regions, and words a failure', () => {
    expect(needsDiscardQuestion(createDefaultProject())).toBe(false);
    expect(needsDiscardQuestion(caseProject(buildCase1()))).toBe(true);
    expect(loadFailedText('Failed to load case:', new Error('mesher gone'))).toBe('Failed to load case: mesher gone');
    expect(loadFailedText('Failed to load case:', 'bare')).toBe('Failed to load case: bare');
  });
});

describe('a solved case', () => {
  it.each([[1], [2]])('case A.%i gives ψ = Q/20 and a plain results record', async (caseNumber) => {
    const { results } = await loadCaseRecipe(caseNumber, true, realMesher);
    expect(results).not.toBeNull();
    expect(results!.psi_value).toBeCloseTo(results!.total_heat_flow / 20, 12);
    expect(Array.isArray(results!.temperatures)).toBe(true);
    expect(results!.mesh.nodes.length).toBe(results!.temperatures.length);
    expect(Object.keys(results!.mesh.nodes[0])).toEqual(['x', 'y']);
    expect(Object.keys(results!.mesh.triangles[0])).toEqual(['n0', 'n1', 'n2', 'region_index']);
  });

  it('gives case A.1 its analytical L2D', async () => {
    const results = await solveCase(buildCase1(), realMesher);
    expect(Math.abs(results.psi_value! - 16 / 23) / (16 / 23)).toBeLessThan(0.005);
    expect(results.frsi).not.toBeNull();
  });

  it('has no ψ without a temperature difference', async () => {
    const model = buildCase1();
    model.bcs[1].temperature = model.bcs[0].temperature;
    expect((await solveCase(model, realMesher)).psi_value).toBeNull();
  });
});

describe('the nearest-node rule of the validation run', () => {
  it('passes case A.1 on L2D alone when no node lies within 1 mm of the mid-slab point', async () => {
    // A linear profile is exact on any tensor mesh; rows at y = 0, 50, 150, 200 leave y = 100 bare.
    const env = {
      ensureTriangleReady: async () => {},
      generateMesh: async (regions: Parameters<CaseMesher['generateMesh']>[0]) =>
        regions.length === 1 ? tensorMesh(graded([0, 400], 50), [0, 50, 150, 200], regions) : generateMesh(regions, 5, 0, 20, 0),
      checkWebGPU: async () => ({ available: false }),
      loadWebGPUSolver: () => Promise.reject(new Error('no WebGPU')),
      loadCGSolver: async () => solveCG,
    };
    const [case1] = (await runValidationIn(env, 'cholesky')).results;
    const mid = case1.temperaturePoints.find((p) => p.label === 'T_mid (y=100)')!;
    expect(mid.computed).toBeUndefined();
    expect(mid.pass).toBe(false);
    expect(case1.pass).toBe(true);
  });
});
