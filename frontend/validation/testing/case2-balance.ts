// The heat balance of case A.2, checked the same way on every mesh: about
// 9.5 W/m in through the warm side, and as much out through the cold side.
import { expect } from 'vitest';
import { boundaryHeatFlow, type FlowInput } from '../../fe/heat-flow';
import type { buildCase2 } from '../cases';

export function expectCase2Balance(model: ReturnType<typeof buildCase2>, mesh: FlowInput['mesh'], temperatures: ArrayLike<number>): void {
  const input = { ...model, mesh, temperatures };
  const inflow = boundaryHeatFlow(input, [model.bcs[0]]).heatFlow;
  const outflow = boundaryHeatFlow(input, [model.bcs[1]]).heatFlow;
  expect(Math.abs(inflow - 9.5) / 9.5).toBeLessThan(0.01);
  expect(Math.abs(inflow + outflow) / inflow).toBeLessThan(1e-6);
}
