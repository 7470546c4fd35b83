// From node temperatures to the figures the results show: element fluxes,
// interior heat flow, U-factor, temperature range and fRsi.

import { nodesInUse } from '../mesh/nodes-in-use';
import type { FluxVector, PostProcessResult } from '../model/types';
import { elementGeometry, MIN_TRIANGLE_AREA } from './element';
import { boundaryHeatFlow, type FlowInput } from './heat-flow';
import type { SolvableMesh, SolverBC, SolverMaterial, SolverRegion } from './types';

/** Below this a temperature difference is treated as none. */
const MIN_DIFFERENCE = 0.01;

export interface SurfaceSides {
  interior: SolverBC[];
  exterior: SolverBC[];
}

/** Only these exchange heat with the surroundings; an adiabatic edge is no surface side. */
const carriesHeat = (bc: SolverBC): boolean => bc.type === 'convective' || bc.type === 'fixed_temp';

/**
 * Tagged heat-carrying conditions first; a side without them falls back to the
 * hottest (interior) or coldest (exterior) convective condition that has edges.
 */
export function surfaceSides(bcs: readonly SolverBC[]): SurfaceSides {
  const interior = bcs.filter((bc) => bc.tag === 'interior' && carriesHeat(bc));
  const exterior = bcs.filter((bc) => bc.tag === 'exterior' && carriesHeat(bc));
  if (interior.length === 0 || exterior.length === 0) {
    const convective = bcs.filter((bc) => bc.type === 'convective' && bc.edges.length > 0);
    if (convective.length >= 2) {
      const hottestFirst = [...convective].sort((a, b) => b.temperature - a.temperature);
      if (interior.length === 0) interior.push(hottestFirst[0]);
      if (exterior.length === 0) exterior.push(hottestFirst[hottestFirst.length - 1]);
    }
  }
  return { interior, exterior };
}

export function elementFluxes(
  regions: readonly SolverRegion[],
  materials: readonly SolverMaterial[],
  mesh: Pick<SolvableMesh, 'nodes' | 'triangles'>,
  temperatures: ArrayLike<number>,
): FluxVector[] {
  const conductivity = new Map<string, number>();
  for (const material of materials) conductivity.set(material.id, material.conductivity);
  return mesh.triangles.map((triangle) => {
    const { corners, area, b, c } = elementGeometry(mesh.nodes, triangle);
    if (area < MIN_TRIANGLE_AREA) return { qx: 0, qy: 0 };
    const k = conductivity.get(regions[triangle.region_index]?.materialId) ?? 1;
    const [t0, t1, t2] = corners.map((n) => temperatures[n]);
    const dTdx = (b[0] * t0 + b[1] * t1 + b[2] * t2) / (2 * area);
    const dTdy = (c[0] * t0 + c[1] * t1 + c[2] * t2) / (2 * area);
    return { qx: -k * dTdx, qy: -k * dTdy };
  });
}

function usedTemperatureRange(mesh: Pick<SolvableMesh, 'nodes' | 'triangles'>, temperatures: ArrayLike<number>) {
  const used = nodesInUse(mesh);
  let min = Infinity;
  let max = -Infinity;
  for (let node = 0; node < used.length; node++) {
    if (!used[node]) continue;
    const value = temperatures[node];
    if (value < min) min = value;
    if (value > max) max = value;
  }
  return min <= max ? { min, max } : { min: 0, max: 0 };
}

export function computePostProcess(
  regions: readonly SolverRegion[],
  bcs: readonly SolverBC[],
  materials: readonly SolverMaterial[],
  mesh: Pick<SolvableMesh, 'nodes' | 'triangles'>,
  temperatures: ArrayLike<number>,
): PostProcessResult {
  const input: FlowInput = { regions, bcs, materials, mesh, temperatures };
  const { interior, exterior } = surfaceSides(bcs);
  const bothSides = interior.length > 0 && exterior.length > 0;

  let deltaT = bothSides ? interior[0].temperature - exterior[0].temperature : 1;
  if (Math.abs(deltaT) < MIN_DIFFERENCE) deltaT = 1;

  const inflow = boundaryHeatFlow(input, interior);
  const u_factor = inflow.length > 0 ? Math.abs(inflow.heatFlow) / (inflow.length * Math.abs(deltaT)) : 0;
  const range = usedTemperatureRange(mesh, temperatures);

  let frsi: number | null = null;
  let frsi_point: PostProcessResult['frsi_point'] = null;
  let min_interior_surface_temp: number | null = null;
  if (bothSides && inflow.nodes.length > 0) {
    const ti = interior[0].temperature;
    const te = exterior[0].temperature;
    if (Math.abs(ti - te) > MIN_DIFFERENCE) {
      let coldest = inflow.nodes[0];
      for (const node of inflow.nodes) if (temperatures[node] < temperatures[coldest]) coldest = node;
      min_interior_surface_temp = temperatures[coldest];
      frsi = (min_interior_surface_temp - te) / (ti - te);
      frsi_point = { x: mesh.nodes[coldest].x, y: mesh.nodes[coldest].y };
    }
  }

  return {
    temperatures: Array.from(temperatures),
    heat_fluxes: elementFluxes(regions, materials, mesh, temperatures),
    u_factor,
    min_temp: range.min,
    max_temp: range.max,
    total_heat_flow: inflow.heatFlow,
    mesh: { nodes: mesh.nodes, triangles: mesh.triangles },
    frsi,
    frsi_point,
    min_interior_surface_temp,
  };
}
