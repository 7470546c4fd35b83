import { describe, expect, it } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import type { Project } from '../model/types';
import { meshInfoRows, previewMeshRequest } from './preview-request';

const square = (id: string, layerId: string) => ({
  id, name: id, materialId: 'concrete', layerId, vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }],
});

describe('preview request', () => {
  it('meshes the active regions with the thumb lengths and the project angle and area', () => {
    const base = createDefaultProject();
    const project: Project = {
      ...base,
      layers: [base.layers[0], { ...base.layers[0], id: 'off', calcActive: false }],
      regions: [square('r1', 'off'), square('r2', base.layers[0].id)],
      meshSettings: { refinementLevel: 2, minAngle: 25, maxArea: 3, maxEdgeLength: 50, minEdgeLength: 50 },
    };
    expect(previewMeshRequest(project, { min: 30, max: 150 })).toEqual({
      type: 'mesh',
      regions: [{ id: 'r2', materialId: 'concrete', vertices: square('r2', '').vertices }],
      refinementLevel: 2,
      maxEdgeLength: 16,
      minEdgeLength: 1,
      minAngle: 25,
      maxArea: 3,
    });
  });

  it('lists counts, then quality figures with their decimals', () => {
    const quality = { minAngle: 21.46, maxAngle: 120, avgAngle: 60, maxAspectRatio: 1.236, badTriangles: 0, totalTriangles: 0 };
    expect(meshInfoRows({ nodeCount: 0, elementCount: 0, quality })).toEqual([
      { key: 'mesh.nodes', value: '0' },
      { key: 'mesh.elements', value: '0' },
      { key: 'mesh.minAngleResult', value: '21.5°', spaced: true },
      { key: 'mesh.maxAspectRatio', value: '1.24' },
      { key: 'mesh.badTriangles', value: '0' },
      { key: 'mesh.totalTriangles', value: '0' },
    ]);
  });
});
