// Solutions as the project file stores them: fluxes, nodes and triangles as arrays on disk, records
// in memory. The readers never throw: a result that is malformed or does not fit its own mesh is
// dropped, so a damaged result can never stop a project from opening or crash a result view.

import { field, isFiniteNumber, isObject } from './json-value';
import type { FileResults, FluxVector, GroupResults, Point2D, Results } from './types';

export function resultsToFile(results: Results): FileResults {
  return {
    temperatures: Array.from(results.temperatures),
    heat_fluxes: results.heat_fluxes.map((f): [number, number] => [f.qx, f.qy]),
    u_factor: results.u_factor,
    min_temp: results.min_temp,
    max_temp: results.max_temp,
    total_heat_flow: results.total_heat_flow,
    frsi: results.frsi ?? null,
    frsi_point: results.frsi_point ? { x: results.frsi_point.x, y: results.frsi_point.y } : null,
    min_interior_surface_temp: results.min_interior_surface_temp ?? null,
    psi_value: results.psi_value ?? null,
    mesh: {
      nodes: results.mesh.nodes.map((n): [number, number] => [n.x, n.y]),
      triangles: results.mesh.triangles.map((t): [number, number, number, number] => [t.n0, t.n1, t.n2, t.region_index]),
    },
  };
}

/** Group results keyed by group id, in a map without prototype so no key can reach Object's members. */
export function createGroupResultsMap<T>(): Record<string, T> {
  return Object.create(null) as Record<string, T>;
}

// Non-finite numbers are written as null; they come back as null. One that a file holds (1e400
// parses as Infinity) is read as null at once, so a second read finds what the first one did.
const numberOrNull = (value: unknown): number | null => (isFiniteNumber(value) ? value : null);

const isNumberOrNull = (value: unknown): boolean => value === null || typeof value === 'number';

function pairOfNumbers(value: unknown, accept: (v: unknown) => boolean = isFiniteNumber): [number, number] | null {
  if (!Array.isArray(value) || value.length < 2) return null;
  const [a, b] = value as unknown[];
  return accept(a) && accept(b) ? [a as number, b as number] : null;
}

// A flux component that was not finite was written as null, like a temperature; it stays null.
function readFluxes(list: unknown[]): FluxVector[] | null {
  const fluxes: FluxVector[] = [];
  for (const entry of list) {
    const pair = pairOfNumbers(entry, isNumberOrNull);
    if (!pair) return null;
    fluxes.push({ qx: numberOrNull(pair[0]) as number, qy: numberOrNull(pair[1]) as number });
  }
  return fluxes;
}

function readNodes(list: unknown[]): Point2D[] | null {
  const nodes: Point2D[] = [];
  for (const entry of list) {
    const pair = pairOfNumbers(entry);
    if (!pair) return null;
    nodes.push({ x: pair[0], y: pair[1] });
  }
  return nodes;
}

const isIndexBelow = (value: unknown, limit: number): value is number =>
  Number.isInteger(value) && (value as number) >= 0 && (value as number) < limit;

function readTriangles(list: unknown[], nodeCount: number): Results['mesh']['triangles'] | null {
  const triangles: Results['mesh']['triangles'] = [];
  for (const entry of list) {
    if (!Array.isArray(entry) || entry.length < 4) return null;
    const [n0, n1, n2, regionIndex] = entry as unknown[];
    if (![n0, n1, n2].every((n) => isIndexBelow(n, nodeCount))) return null;
    if (!isIndexBelow(regionIndex, Number.MAX_SAFE_INTEGER)) return null;
    triangles.push({ n0: n0 as number, n1: n1 as number, n2: n2 as number, region_index: regionIndex });
  }
  return triangles;
}

function readFrsiPoint(value: unknown): Point2D | null {
  const x = field(value, 'x');
  const y = field(value, 'y');
  return isFiniteNumber(x) && isFiniteNumber(y) ? { x, y } : null;
}

/** One results object of a file, or null when it is malformed or its parts do not fit its mesh. */
function readResultsObject(value: unknown): Results | null {
  const temperatures = field(value, 'temperatures');
  const heatFluxes = field(value, 'heat_fluxes');
  const mesh = field(value, 'mesh');
  const nodeList = field(mesh, 'nodes');
  const triangleList = field(mesh, 'triangles');
  if (!Array.isArray(temperatures) || !Array.isArray(heatFluxes)) return null;
  if (!Array.isArray(nodeList) || !Array.isArray(triangleList)) return null;

  const nodes = readNodes(nodeList);
  if (!nodes || temperatures.length !== nodes.length) return null;
  if (!temperatures.every(isNumberOrNull)) return null;
  const triangles = readTriangles(triangleList, nodes.length);
  const fluxes = readFluxes(heatFluxes);
  if (!triangles || !fluxes || fluxes.length !== triangles.length) return null;

  // Scalars that were not finite were written as null; they stay null in memory.
  return {
    temperatures: temperatures.map(numberOrNull) as number[],
    heat_fluxes: fluxes,
    u_factor: numberOrNull(field(value, 'u_factor')) as number,
    min_temp: numberOrNull(field(value, 'min_temp')) as number,
    max_temp: numberOrNull(field(value, 'max_temp')) as number,
    total_heat_flow: numberOrNull(field(value, 'total_heat_flow')) as number,
    mesh: { nodes, triangles },
    frsi: numberOrNull(field(value, 'frsi')),
    frsi_point: readFrsiPoint(field(value, 'frsi_point')),
    min_interior_surface_temp: numberOrNull(field(value, 'min_interior_surface_temp')),
    psi_value: numberOrNull(field(value, 'psi_value')),
  };
}

/** The project's last solution stored in a parsed file, or null. Never throws. */
export function readResults(file: unknown): Results | null {
  try {
    return readResultsObject(field(file, 'results'));
  } catch {
    return null;
  }
}

/** The stored solutions of imported groups, or null when there are none. Never throws. */
export function readGroupResults(file: unknown): GroupResults | null {
  try {
    const stored = field(file, 'groupResults');
    if (!isObject(stored)) return null;
    const map = createGroupResultsMap<Results>();
    let count = 0;
    for (const key of Object.keys(stored)) {
      const results = readResultsObject(stored[key]);
      if (results) {
        map[key] = results;
        count++;
      }
    }
    return count > 0 ? map : null;
  } catch {
    return null;
  }
}
