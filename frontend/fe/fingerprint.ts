import type { SolverRegion } from './types';

export interface FingerprintSettings {
  refinementLevel?: number;
  maxEdgeLength?: number;
  minEdgeLength?: number;
  minAngle?: number;
  maxArea?: number;
}

/**
 * Cache key of a mesh: the regions' ids and vertices and the five mesh
 * settings, as compact JSON. A missing setting is left out, so settings that
 * were never set do not match settings that were.
 */
export function meshFingerprint(regions: readonly SolverRegion[], settings: FingerprintSettings): string {
  return JSON.stringify({
    geo: regions.map((region) => ({ id: region.id, vertices: region.vertices.map((v) => [v.x, v.y]) })),
    settings: {
      refinementLevel: settings.refinementLevel,
      maxEdgeLength: settings.maxEdgeLength,
      minEdgeLength: settings.minEdgeLength,
      minAngle: settings.minAngle,
      maxArea: settings.maxArea,
    },
  });
}
