// Meshes a small two-region case; run both on the page and in a module worker
// by the browser test of the mesher module.
import { generateMesh } from '../generate';

export interface MeshCheck {
  nodes: number;
  triangles: number;
  regions: number[];
  firstNode: { x: number; y: number };
  error?: string;
}

export async function runMeshCheck(): Promise<MeshCheck> {
  try {
    const mesh = await generateMesh(
      [
        { vertices: [{ x: 0, y: 0 }, { x: 20, y: 0 }, { x: 20, y: 10 }, { x: 0, y: 10 }] },
        { vertices: [{ x: 20, y: 0 }, { x: 30, y: 0 }, { x: 30, y: 10 }, { x: 20, y: 10 }] },
      ],
      2,
    );
    return {
      nodes: mesh.nodes.length,
      triangles: mesh.triangles.length,
      regions: [...new Set(mesh.triangles.map((t) => t.region_index))].sort(),
      firstNode: mesh.nodes[0]!,
    };
  } catch (error) {
    return { nodes: 0, triangles: 0, regions: [], firstNode: { x: NaN, y: NaN }, error: String(error) };
  }
}
