// Projects the interface scenarios open, derived from the shipped wall
// example so they follow its format:
//   node ui_fixtures.mjs <folder>
// writes wall.vandra.json (four decimal places, a coarse mesh), overlap.vandra.json (a
// second brick leaf across the first) and results.vandra.json (a three-node
// solution, plus a node no triangle uses, whose CSV export is known exactly,
// in results.csv).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [folder] = process.argv.slice(2);
const example = JSON.parse(readFileSync(new URL('../../examples/wall-section.vandra.json', import.meta.url), 'utf8'));
const write = (name, project) => writeFileSync(join(folder, name), JSON.stringify(project, null, 2));

const wall = structuredClone(example);
wall.resultsDisplay.decimalPlaces = 4;
// A coarse mesh keeps the emulated GPU's run short.
wall.meshSettings.refinementLevel = 1;
write('wall.vandra.json', wall);

const overlap = structuredClone(wall);
const [leaf] = overlap.regions;
overlap.regions.push({ ...leaf, id: 'r-across', name: 'Leaf across', polygon: leaf.polygon.map(([x, y]) => [x + 100, y]) });
write('overlap.vandra.json', overlap);

write('results.vandra.json', {
  ...wall,
  results: {
    temperatures: [20, 12.5, 1e-7, 0],
    heat_fluxes: [[3, -4]],
    u_factor: 1.5,
    min_temp: 1e-7,
    max_temp: 20,
    total_heat_flow: 6,
    frsi: null,
    frsi_point: null,
    min_interior_surface_temp: null,
    psi_value: null,
    mesh: { nodes: [[0, 0], [10.25, 0], [0, 0.1], [16, -150]], triangles: [[0, 1, 2, 0]] },
  },
});
writeFileSync(
  join(folder, 'results.csv'),
  [
    'node_index,x_mm,y_mm,temperature_C',
    '0,0,0,20',
    '1,10.25,0,12.5',
    '2,0,0.1,1e-7',
    // The solvers leave such a node at 0 °C; it has no temperature to export.
    '3,16,-150,',
    '',
    'element_index,n0,n1,n2,qx_W_m2,qy_W_m2,q_magnitude_W_m2',
    '0,0,1,2,3,-4,5',
  ].join('\n'),
);
