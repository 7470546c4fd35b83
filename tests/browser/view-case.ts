// Case A.2 of the validation set as a drawn project with its solution, meshed by
// the real mesher module in Node and solved directly: the scene of the model-view
// screenshots and the render benchmark.
import { assembleSystem } from '../../frontend/fe/assembly';
import { solveCholesky } from '../../frontend/fe/cholesky';
import { computePostProcess } from '../../frontend/fe/postprocess';
import { generateMesh } from '../../frontend/mesh/generate';
import { useMesherSource } from '../../frontend/mesh/loader';
import { computeTriangleMinAngles } from '../../frontend/mesh/quality';
import { builtMesherSource } from '../../frontend/mesh/test-support';
import type { PreviewMesh } from '../../frontend/mesh/types';
import { createDefaultProject } from '../../frontend/model/defaults';
import type { BoundaryCondition, Material, Project, Results } from '../../frontend/model/types';
import { buildCase2 } from '../../frontend/validation/cases';

const MATERIAL_LOOK: Record<string, [string, string]> = {
  'case2-mat-concrete': ['Concrete', '#9e9e9e'],
  'case2-mat-cork': ['Cork', '#d4a373'],
  'case2-mat-wood': ['Wood', '#8d5524'],
  'case2-mat-aluminum': ['Aluminium', '#b0bec5'],
};

export interface SolvedCase {
  project: Project;
  results: Results;
  preview: PreviewMesh;
}

export async function solvedCase2(maxEdgeLength: number): Promise<SolvedCase> {
  useMesherSource(builtMesherSource());
  const model = buildCase2();
  const mesh = await generateMesh(model.regions, maxEdgeLength, 0, 20, 0);
  const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
  const temperatures = solveCholesky(system.cooMap, system.F, system.N);
  const post = computePostProcess(model.regions, model.bcs, model.materials, mesh, temperatures);
  const results: Results = { ...post, mesh: { nodes: mesh.nodes, triangles: mesh.triangles }, psi_value: null };

  const project = createDefaultProject();
  const layerId = project.layers[0].id;
  project.regions = model.regions.map((r) => ({ id: r.id, name: r.id.replace('case2-', ''), materialId: r.materialId, vertices: r.vertices, layerId }));
  project.materials = model.materials.map(
    (m): Material => ({ id: m.id, name: MATERIAL_LOOK[m.id][0], conductivity: m.conductivity, emissivity: 0.9, category: 'solid', color: MATERIAL_LOOK[m.id][1] }),
  );
  project.boundaryConditions = model.bcs.map(
    (bc): BoundaryCondition => ({ ...bc, name: bc.tag === 'interior' ? 'Interior' : 'Exterior', emissivity: 0.9 }),
  );
  const preview: PreviewMesh = {
    nodes: mesh.nodes,
    triangles: mesh.triangles.map(({ n0, n1, n2 }) => ({ n0, n1, n2 })),
    triMinAngles: computeTriangleMinAngles(mesh.nodes, mesh.triangles),
  };
  return { project, results, preview };
}
