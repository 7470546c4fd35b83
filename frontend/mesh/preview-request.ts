// The mesh panel's request for a preview and what it shows of the answer.

import type { MeshRequestBody, MeshResultReply } from '../fe/messages';
import type { Project } from '../model/types';
import { activeRegions, toSolverRegion } from './active-regions';
import type { PreviewMesh } from './types';
import { sliderToEdge, type ThumbPositions } from './panel-scale';

/** Regions of calculation-active layers, the thumbs' lengths and the project's other settings. */
export function previewMeshRequest(project: Project, thumbs: ThumbPositions): MeshRequestBody {
  return {
    type: 'mesh',
    regions: activeRegions(project).map(toSolverRegion),
    refinementLevel: project.meshSettings.refinementLevel,
    maxEdgeLength: sliderToEdge(thumbs.max),
    minEdgeLength: sliderToEdge(thumbs.min),
    minAngle: project.meshSettings.minAngle,
    maxArea: project.meshSettings.maxArea,
  };
}

export function previewFromReply(reply: MeshResultReply): PreviewMesh {
  return { nodes: reply.nodes, triangles: reply.triangles, triMinAngles: reply.triMinAngles };
}

export interface MeshInfoRow {
  /** Translation key of the label. */
  key: string;
  value: string;
  /** The first quality row stands a little apart. */
  spaced?: boolean;
}

export function meshInfoRows(reply: Pick<MeshResultReply, 'nodeCount' | 'elementCount' | 'quality'>): MeshInfoRow[] {
  const rows: MeshInfoRow[] = [
    { key: 'mesh.nodes', value: String(reply.nodeCount) },
    { key: 'mesh.elements', value: String(reply.elementCount) },
  ];
  const q = reply.quality;
  if (q) {
    rows.push(
      { key: 'mesh.minAngleResult', value: `${q.minAngle.toFixed(1)}°`, spaced: true },
      { key: 'mesh.maxAspectRatio', value: q.maxAspectRatio.toFixed(2) },
      { key: 'mesh.badTriangles', value: String(q.badTriangles) },
      { key: 'mesh.totalTriangles', value: String(q.totalTriangles) },
    );
  }
  return rows;
}
