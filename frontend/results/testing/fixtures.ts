// Small meshes, results and transforms for the result-layer tests.

import type { FluxVector, Point2D, Results } from '../../model/types';
import type { ThemeReader } from '../../ui/canvas/theme-colors';
import type { ViewTransform } from '../../ui/canvas/view-transform';

/** Model mm to pixels at `zoom`, model origin at the canvas centre, y flipped. */
export function fixedTransform(zoom = 1, width = 800, height = 600): ViewTransform {
  return {
    zoom,
    width,
    height,
    worldToScreen: (x, y) => ({ x: x * zoom + width / 2, y: -y * zoom + height / 2 }),
    screenToWorld: (sx, sy) => ({ x: (sx - width / 2) / zoom, y: -(sy - height / 2) / zoom }),
  };
}

export const noTheme: ThemeReader = { cssVar: () => '', isLight: () => false };

export function themeOf(vars: Record<string, string>, light = false): ThemeReader {
  return { cssVar: (name) => vars[name] ?? '', isLight: () => light };
}

/**
 * The square of side `size` mm, corners 0 (0,0), 1 (size,0), 2 (size,size), 3 (0,size),
 * as two counter-clockwise triangles: (0, 1, 2) below the diagonal, (0, 2, 3) above it.
 */
export function squareResults(temps: [number, number, number, number], size = 100, extra: Partial<Results> = {}): Results {
  const nodes: Point2D[] = [
    { x: 0, y: 0 },
    { x: size, y: 0 },
    { x: size, y: size },
    { x: 0, y: size },
  ];
  const heat_fluxes: FluxVector[] = [
    { qx: 10, qy: 0 },
    { qx: 0, qy: 5 },
  ];
  return {
    temperatures: [...temps],
    heat_fluxes,
    u_factor: 1,
    min_temp: Math.min(...temps),
    max_temp: Math.max(...temps),
    total_heat_flow: 1,
    mesh: {
      nodes,
      triangles: [
        { n0: 0, n1: 1, n2: 2, region_index: 0 },
        { n0: 0, n1: 2, n2: 3, region_index: 0 },
      ],
    },
    frsi: null,
    frsi_point: null,
    min_interior_surface_temp: null,
    psi_value: null,
    ...extra,
  };
}

/** A strip of `count` triangles along x, each with its own flux. */
export function stripResults(fluxes: FluxVector[]): Results {
  const nodes: Point2D[] = [];
  for (let i = 0; i <= fluxes.length; i++) nodes.push({ x: i * 10, y: 0 }, { x: i * 10, y: 10 });
  const triangles = fluxes.map((_, i) => ({ n0: 2 * i, n1: 2 * i + 2, n2: 2 * i + 1, region_index: 0 }));
  return {
    ...squareResults([0, 1, 1, 0]),
    mesh: { nodes, triangles },
    temperatures: nodes.map((p) => p.x),
    heat_fluxes: fluxes,
  };
}

