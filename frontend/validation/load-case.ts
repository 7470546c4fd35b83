// A reference case as a project of its own, and optionally its solution with
// the direct solver, ready for the editor to take as a whole-project
// replacement. The dialog asks, replaces and reports; this module only builds.

import { assembleSystem } from '../fe/assembly';
import { solveCholesky } from '../fe/cholesky';
import { computePostProcess } from '../fe/postprocess';
import type { SolvableMesh, SolverModel, SolverRegion } from '../fe/types';
import { inModuleTurn } from '../mesh/module-turn';
import { createDefaultProject } from '../model/defaults';
import type { BoundaryCondition, Material, Project, Region, Results } from '../model/types';
import { buildCase1, buildCase2 } from './cases';

/** Below this a temperature difference counts as none. */
const MIN_DIFFERENCE = 0.01;

/** "case2-mat-cork" → "Cork"; "case1-mat" → "Material". */
export function caseMaterialName(id: string): string {
  const words = id
    .replace(/^case\d+-mat-?/, '')
    .split('-')
    .filter((word) => word.length > 0)
    .map((word) => word[0].toUpperCase() + word.slice(1));
  return words.length > 0 ? words.join(' ') : 'Material';
}

const COLOUR_BY_CONDUCTIVITY: readonly (readonly [number, string])[] = [
  [1, '#7A7A7A'],
  [1.15, '#9E9E9E'],
  [0.12, '#8B6914'],
  [0.029, '#FFD700'],
  [230, '#A0B0C0'],
];

export function caseMaterialColor(conductivity: number): string {
  return COLOUR_BY_CONDUCTIVITY.find(([k]) => k === conductivity)?.[1] ?? '#A0A0A0';
}

export function buildCase(caseNumber: number): SolverModel {
  if (caseNumber === 1) return buildCase1();
  if (caseNumber === 2) return buildCase2();
  throw new Error(`No validation case ${caseNumber}`);
}

/** A new project holding only the case's materials, regions and conditions. */
export function caseProject(model: SolverModel): Project {
  const base = createDefaultProject();
  const layerId = base.layers[0]?.id ?? 'layer-1';
  const materials: Material[] = model.materials.map((m) => ({
    id: m.id,
    name: caseMaterialName(m.id),
    conductivity: m.conductivity,
    emissivity: 0.9,
    category: 'solid',
    color: caseMaterialColor(m.conductivity),
  }));
  const regions: Region[] = model.regions.map((r, i) => ({
    id: r.id,
    name: `Region ${i + 1}`,
    materialId: r.materialId,
    vertices: r.vertices.map(({ x, y }) => ({ x, y })),
    layerId,
  }));
  const boundaryConditions: BoundaryCondition[] = model.bcs.map((bc) => ({
    id: bc.id,
    name: bc.tag ? bc.tag[0].toUpperCase() + bc.tag.slice(1) : bc.tag,
    type: bc.type,
    temperature: bc.temperature,
    filmCoefficient: bc.filmCoefficient,
    emissivity: 0,
    tag: bc.tag,
    edges: bc.edges.map(({ regionId, edgeIndex }) => ({ regionId, edgeIndex })),
  }));
  return { ...base, materials, regions, boundaryConditions };
}

export interface CaseMesher {
  ensureTriangleReady(): Promise<void>;
  generateMesh(regions: readonly SolverRegion[], maxEdgeLength: number, minEdgeLength?: number, minAngle?: number, maxArea?: number): Promise<SolvableMesh>;
}

/** The case solved at 5 mm with the direct solver; ψ is the coupling coefficient Q/ΔT, no components taken off. */
export async function solveCase(model: SolverModel, mesher: CaseMesher): Promise<Results> {
  const { mesh, temperatures } = await inModuleTurn(async () => {
    await mesher.ensureTriangleReady();
    const mesh = await mesher.generateMesh(model.regions, 5, 0, 20, 0);
    const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
    return { mesh, temperatures: solveCholesky(system.cooMap, system.F, system.N) };
  });
  const post = computePostProcess(model.regions, model.bcs, model.materials, mesh, temperatures);
  const interior = model.bcs.find((bc) => bc.tag === 'interior');
  const exterior = model.bcs.find((bc) => bc.tag === 'exterior');
  const deltaT = interior && exterior ? interior.temperature - exterior.temperature : 0;
  return {
    temperatures: Array.from(temperatures),
    heat_fluxes: post.heat_fluxes,
    u_factor: post.u_factor,
    min_temp: post.min_temp,
    max_temp: post.max_temp,
    total_heat_flow: post.total_heat_flow,
    mesh: {
      nodes: mesh.nodes.map(({ x, y }) => ({ x, y })),
      triangles: mesh.triangles.map(({ n0, n1, n2, region_index }) => ({ n0, n1, n2, region_index })),
    },
    frsi: post.frsi ?? null,
    frsi_point: post.frsi_point ?? null,
    min_interior_surface_temp: post.min_interior_surface_temp ?? null,
    psi_value: Math.abs(deltaT) >= MIN_DIFFERENCE ? post.total_heat_flow / deltaT : null,
  };
}

export interface LoadedCase {
  project: Project;
  /** None when loaded without solving. */
  results: Results | null;
}

/** What loading a case puts on the editor. Rejects on any failure (the dialog alerts it). */
export async function loadCaseRecipe(caseNumber: number, solve: boolean, mesher: CaseMesher): Promise<LoadedCase> {
  const model = buildCase(caseNumber);
  const project = caseProject(model);
  return { project, results: solve ? await solveCase(model, mesher) : null };
}

/** Only a project with regions is worth a question before it is discarded. */
export function needsDiscardQuestion(project: Pick<Project, 'regions'>): boolean {
  return project.regions.length > 0;
}

/** The alert of a failed load: the translated lead, a blank and the message. */
export function loadFailedText(lead: string, failure: unknown): string {
  return `${lead} ${failure instanceof Error ? failure.message : String(failure)}`;
}
