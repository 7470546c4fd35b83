// Mesh quality figures for the Mesh tab. Angles in degrees.
import type { OutputPoint, OutputTriangle } from '../model/types';
import type { MeshQuality } from './types';

const BAD_ANGLE = 20;
const DEGREES = 180 / Math.PI;

function clampedAngle(adjacent1: number, adjacent2: number, opposite: number): number {
  const cos = (adjacent1 * adjacent1 + adjacent2 * adjacent2 - opposite * opposite) / (2 * adjacent1 * adjacent2);
  return Math.acos(Math.min(1, Math.max(-1, cos))) * DEGREES;
}

/**
 * The angles at n0, n1 and n2. A triangle that names one node twice has a side
 * of length 0; it counts as fully flat (0, 0, 180).
 */
function triangleAngles(nodes: readonly OutputPoint[], t: OutputTriangle): [number, number, number] {
  const a = nodes[t.n0]!;
  const b = nodes[t.n1]!;
  const c = nodes[t.n2]!;
  const bc = Math.hypot(c.x - b.x, c.y - b.y);
  const ac = Math.hypot(c.x - a.x, c.y - a.y);
  const ab = Math.hypot(b.x - a.x, b.y - a.y);
  if (bc === 0 || ac === 0 || ab === 0) return [0, 0, 180];
  const atA = clampedAngle(ac, ab, bc);
  const atB = clampedAngle(bc, ab, ac);
  return [atA, atB, 180 - atA - atB];
}

/** Circumradius over twice the inradius; 0 for a triangle without area. */
function aspectRatio(nodes: readonly OutputPoint[], t: OutputTriangle): number {
  const a = nodes[t.n0]!;
  const b = nodes[t.n1]!;
  const c = nodes[t.n2]!;
  const area = Math.abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  if (!(area > 0)) return 0;
  const sa = Math.hypot(c.x - b.x, c.y - b.y);
  const sb = Math.hypot(c.x - a.x, c.y - a.y);
  const sc = Math.hypot(b.x - a.x, b.y - a.y);
  const s = (sa + sb + sc) / 2;
  return (sa * sb * sc) / ((8 * area * area) / s);
}

export function computeMeshQuality(nodes: readonly OutputPoint[], triangles: readonly OutputTriangle[]): MeshQuality {
  if (triangles.length === 0) {
    return { minAngle: 0, maxAngle: 0, avgAngle: 0, maxAspectRatio: 0, badTriangles: 0, totalTriangles: 0 };
  }
  let minAngle = Infinity;
  let maxAngle = -Infinity;
  let sum = 0;
  let maxAspectRatio = 0;
  let badTriangles = 0;
  for (const t of triangles) {
    const angles = triangleAngles(nodes, t);
    const smallest = Math.min(...angles);
    minAngle = Math.min(minAngle, smallest);
    maxAngle = Math.max(maxAngle, ...angles);
    sum += angles[0] + angles[1] + angles[2];
    maxAspectRatio = Math.max(maxAspectRatio, aspectRatio(nodes, t));
    if (smallest < BAD_ANGLE) badTriangles++;
  }
  return {
    minAngle,
    maxAngle,
    avgAngle: sum / (3 * triangles.length),
    maxAspectRatio,
    badTriangles,
    totalTriangles: triangles.length,
  };
}

export function computeTriangleMinAngles(nodes: readonly OutputPoint[], triangles: readonly OutputTriangle[]): number[] {
  return triangles.map((t) => Math.min(...triangleAngles(nodes, t)));
}
