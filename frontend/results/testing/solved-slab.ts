// A solved slab for the tests of this folder: 100 mm wide, 50 mm thick, of
// conductivity λ (1 unless given), on a structured mesh, with conditions on
// its bottom (edge 0) and top (edge 2) faces. An inactive region of another
// material comes first in the project, so a model that does not follow the
// meshed region list shows it.

import { assembleSystem } from '../../fe/assembly';
import { solveCholesky } from '../../fe/cholesky';
import { computePostProcess } from '../../fe/postprocess';
import { loadBuiltModule } from '../../fe/testing/built-module';
import { graded, tensorMesh } from '../../fe/testing/grid-mesh';
import type { SolverModel } from '../../fe/types';
import { createDefaultProject } from '../../model/defaults';
import type { BoundaryCondition, Project, Results } from '../../model/types';
import { collectSolverModel } from '../solve/solver-model';

// The direct solve below needs the module; every test that imports this file gets it loaded first.
await loadBuiltModule();

export type Side = Pick<BoundaryCondition, 'type' | 'temperature' | 'filmCoefficient'>;

const rect = (x0: number, y0: number, x1: number, y1: number) => [
  { x: x0, y: y0 }, { x: x1, y: y0 }, { x: x1, y: y1 }, { x: x0, y: y1 },
];

export function slabProject(interior: Side, exterior: Side, conductivity = 1): Project {
  const base = createDefaultProject();
  const active = base.layers[0].id;
  const layers = [{ ...base.layers[0], calcActive: true }, { ...base.layers[0], id: 'off', calcActive: false }];
  const bc = (id: string, tag: string, side: Side, edgeIndex: number): BoundaryCondition => ({
    id, name: id, emissivity: 0.9, tag, ...side, edges: [{ regionId: 'slab', edgeIndex }],
  });
  return {
    ...base,
    layers,
    materials: [{ id: 'unit', name: 'Unit', conductivity, emissivity: 0.9, category: 'solid', color: '#777' }],
    regions: [
      { id: 'elsewhere', name: 'Elsewhere', materialId: 'eps', layerId: 'off', vertices: rect(500, 0, 600, 50) },
      { id: 'slab', name: 'Slab', materialId: 'unit', layerId: active, vertices: rect(0, 0, 100, 50) },
    ],
    boundaryConditions: [bc('bc-in', 'interior', interior, 0), bc('bc-out', 'exterior', exterior, 2)],
  };
}

/** Meshes and solves a project's calculation-active part as the worker would. */
export function solve(project: Project): { model: SolverModel; results: Results } {
  const model = collectSolverModel(project);
  const mesh = tensorMesh(graded([0, 100], 10), graded([0, 50], 5), model.regions);
  const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
  const temperatures = solveCholesky(system.cooMap, system.F, system.N);
  const post = computePostProcess(model.regions, model.bcs, model.materials, mesh, temperatures);
  return { model, results: { ...post, mesh: { nodes: mesh.nodes, triangles: mesh.triangles }, psi_value: null } };
}

export const convective = (temperature: number, filmCoefficient: number): Side => ({ type: 'convective', temperature, filmCoefficient });
export const fixed = (temperature: number): Side => ({ type: 'fixed_temp', temperature, filmCoefficient: 0 });
