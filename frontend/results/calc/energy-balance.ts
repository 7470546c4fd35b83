// Heat flow through boundary edges of a solved model and the balance between
// its interior and exterior sides. The flow comes from the numerics' own
// boundary flow, so fixed-temperature edges count by their reactions (the film
// law gives zero there) and adiabatic edges carry nothing.

import { boundaryHeatFlow, type FlowInput } from '../../fe/heat-flow';
import type { SolverBC, SolverModel } from '../../fe/types';
import type { Results } from '../../model/types';
import { taggedSides } from './tagged-sides';

/** Below this (W/m) both sides count as carrying no heat. */
const NO_FLOW = 1e-12;
/** Largest accepted relative difference of the two sides. */
const BALANCE_LIMIT = 0.01;

/**
 * W/m through the conditions' edges, positive into the section. `model` is the
 * model as meshed: its regions are the list that the mesh's `region_index` points into.
 */
export function computeBoundaryHeatFlow(
  bcs: readonly SolverBC[],
  results: Pick<Results, 'mesh' | 'temperatures'>,
  model: SolverModel,
): number {
  const input: FlowInput = { ...model, mesh: results.mesh, temperatures: results.temperatures };
  return boundaryHeatFlow(input, bcs).heatFlow;
}

export interface BalanceCheck {
  status: 'pass' | 'fail' | 'na';
  detail: string;
}

export function energyBalanceCheck(results: Pick<Results, 'mesh' | 'temperatures'>, model: SolverModel): BalanceCheck {
  const { interior, exterior } = taggedSides(model.bcs);
  const withEdges = (list: readonly SolverBC[]) => list.some((bc) => bc.edges.length > 0);
  if (!withEdges(interior) || !withEdges(exterior)) {
    return { status: 'na', detail: 'Requires both interior and exterior BCs with edges' };
  }
  const qi = Math.abs(computeBoundaryHeatFlow(interior, results, model));
  const qe = Math.abs(computeBoundaryHeatFlow(exterior, results, model));
  const largest = Math.max(qi, qe);
  if (largest < NO_FLOW) return { status: 'pass', detail: 'No heat flow (adiabatic)' };
  const ratio = Math.abs(qi - qe) / largest;
  if (ratio < BALANCE_LIMIT) {
    return {
      status: 'pass',
      detail: `|Q_int| = ${qi.toFixed(3)} W/m, |Q_ext| = ${qe.toFixed(3)} W/m (${(100 * ratio).toFixed(2)}% difference)`,
    };
  }
  return {
    status: 'fail',
    detail: `${(100 * ratio).toFixed(1)}% imbalance — |Q_int| = ${qi.toFixed(3)}, |Q_ext| = ${qe.toFixed(3)} W/m (must be < 1%)`,
  };
}
