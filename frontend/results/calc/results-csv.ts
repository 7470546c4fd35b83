// The node and element tables of a result as CSV text.

import { nodesInUse } from '../../mesh/nodes-in-use';
import type { Results } from '../../model/types';

export const RESULTS_CSV_FILE = 'vandrel-results.csv';
export const RESULTS_CSV_TYPE = 'text/csv;charset=utf-8;';

// String(n) is the shortest text that reads back as the same double, with
// exponents only below 1e-6 and from 1e21, "." as the decimal mark.
const num = (value: number) => String(value);

export function resultsToCsv(results: Pick<Results, 'mesh' | 'temperatures' | 'heat_fluxes'>): string {
  const lines = ['node_index,x_mm,y_mm,temperature_C'];
  // Line i stays node i, so the element table still points at it; a node no
  // triangle uses, or one whose temperature a file left out, has no value to write.
  const used = nodesInUse(results.mesh);
  results.mesh.nodes.forEach((node, i) => {
    const temperature = results.temperatures[i];
    const text = used[i] && Number.isFinite(temperature) ? num(temperature) : '';
    lines.push(`${i},${num(node.x)},${num(node.y)},${text}`);
  });
  lines.push('', 'element_index,n0,n1,n2,qx_W_m2,qy_W_m2,q_magnitude_W_m2');
  results.mesh.triangles.forEach((t, i) => {
    const flux = results.heat_fluxes[i];
    const qx = flux?.qx ?? 0;
    const qy = flux?.qy ?? 0;
    lines.push(`${i},${t.n0},${t.n1},${t.n2},${num(qx)},${num(qy)},${num(Math.sqrt(qx * qx + qy * qy))}`);
  });
  return lines.join('\n');
}
