// Meshing benchmark: a window-frame-like detail (frame, thermal break, sash,
// glazing with spacer, gasket wedge, insulation with a sealant sliver, a steel
// insert) meshed at increasing refinement up to the 100000-vertex budget, by
// the native mesher and by the WebAssembly module in the same run.
// Run through bench/mesh.sh, which builds both first.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const ROOT = resolve(import.meta.dirname, '..');
const NATIVE_CLI = process.env.VANDREL_MESHER_CLI ?? resolve(ROOT, 'build/native/frontend/mesh/vandrel_mesher_cli');
const ASSETS = resolve(ROOT, 'frontend/public/assets');
const BUDGET = 100000;
const MIN_ANGLE = 20;
const MAX_AREAS = [20, 5, 1, 0.3, 0.1, 0.03];
// Each case runs this often in each build; the fastest run counts, which
// damps the noise of a shared machine.
const RUNS = 3;
// The host's engine options and the tiered set before them (bench/jsc-option-sets.sh).
const options = (name) => (process.env[name] ?? '').split(' ').filter(Boolean);
const HOST_JSC_OPTIONS = options('VANDREL_JSC_OPTIONS');
const TIERED_JSC_OPTIONS = options('VANDREL_JSC_TIERED_OPTIONS');

const poly = (...xy) => ({ vertices: xy.map(([x, y]) => ({ x, y })) });
const rect = (x0, y0, x1, y1) => poly([x0, y0], [x1, y0], [x1, y1], [x0, y1]);

const DETAIL = [
  poly([0, 0], [60, 0], [60, 8], [34, 8], [34, 60], [30, 64], [0, 64]), // frame
  rect(0, 64, 30, 66), // thermal break, a thin strip
  poly([0, 66], [30, 66], [30, 70], [44, 70], [44, 110], [0, 110]), // sash
  rect(44, 70, 48, 150), // outer pane
  rect(48, 70, 64, 74), // spacer
  rect(48, 74, 64, 150), // cavity
  rect(64, 70, 68, 150), // inner pane
  poly([68, 100], [78, 100], [68, 103]), // gasket wedge, 17° tip, T-junction on the pane
  rect(60, 0, 140, 8), // insulation
  poly([60, 8], [140, 8], [140, 12]), // sealant sliver, 3° where it meets the frame
  rect(10, 20, 14, 24), // steel insert inside the frame
];

function nativeRequest(maxArea) {
  const rings = DETAIL.map((r) => [r.vertices.length, ...r.vertices.flatMap((p) => [p.x, p.y])].join(' '));
  return [maxArea, MIN_ANGLE, BUDGET, DETAIL.length, ...rings].join('\n') + '\n';
}

function minAngleDeg(nodes, triangles) {
  let smallest = 180;
  for (const t of triangles) {
    const [a, b, c] = [nodes[t.n0], nodes[t.n1], nodes[t.n2]];
    const sides = [Math.hypot(c.x - b.x, c.y - b.y), Math.hypot(c.x - a.x, c.y - a.y), Math.hypot(b.x - a.x, b.y - a.y)];
    const [x, y, z] = sides.sort((p, q) => p - q);
    if (x === 0) return 0;
    const cos = (y * y + z * z - x * x) / (2 * y * z);
    smallest = Math.min(smallest, (Math.acos(Math.min(1, Math.max(-1, cos))) * 180) / Math.PI);
  }
  return smallest;
}

const { default: create } = await import(resolve(ASSETS, 'vandrel-mesher.mjs'));
const wasm = await create({ wasmBinary: readFileSync(resolve(ASSETS, 'vandrel-mesher.wasm')) });

// Warm both up (page faults, JIT tiers) on a mid-size case before measuring.
const warmUp = 1;
const requests = [warmUp, ...MAX_AREAS.flatMap((a) => Array(RUNS).fill(a))].map(nativeRequest).join('');
const nativeRuns = execFileSync(NATIVE_CLI, ['--summary'], { input: requests, encoding: 'utf8', maxBuffer: 1 << 26 })
  .trim()
  .split('\n')
  .map((line) => JSON.parse(line))
  .slice(1);
const native = MAX_AREAS.map((_, i) => {
  const runs = nativeRuns.slice(i * RUNS, (i + 1) * RUNS);
  const failed = runs.find((run) => run.error);
  if (failed) throw new Error(`native: ${failed.error}`);
  return { ...runs[0], ms: Math.min(...runs.map((run) => run.ms)) };
});
wasm.triangulate(DETAIL, warmUp, MIN_ANGLE, BUDGET);

// The same meshes in JavaScriptCore's shell, the host's engine: as the host
// runs it, with the tiered options before them, and with the engine's own settings.
function inJsc(options) {
  const dir = mkdtempSync(join(tmpdir(), 'vandrel-mesh-bench-'));
  try {
    const mesh = (maxArea) => ({ regions: DETAIL, maxArea, minAngle: MIN_ANGLE, budget: BUDGET });
    writeFileSync(join(dir, 'job.json'), JSON.stringify({ kind: 'mesh', runs: RUNS, warmUp: mesh(warmUp), cases: MAX_AREAS.map(mesh) }));
    const script = resolve(ROOT, 'bench/jsc-wasm-run.mjs');
    const out = execFileSync('jsc', [...options, '-m', script, '--', ASSETS, join(dir, 'job.json')], { encoding: 'utf8' });
    const [start, ...cases] = out.trim().split('\n').map((line) => JSON.parse(line));
    return { ...start, ms: cases.map((c) => Math.min(...c.ms)) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
const jscHost = inJsc(HOST_JSC_OPTIONS);
const jscTiered = inJsc(TIERED_JSC_OPTIONS);
const jscEngine = inJsc([]);

const rows = MAX_AREAS.map((maxArea, i) => {
  let mesh;
  let wasmMs = Infinity;
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    mesh = wasm.triangulate(DETAIL, maxArea, MIN_ANGLE, BUDGET);
    wasmMs = Math.min(wasmMs, performance.now() - start);
  }
  const n = native[i];
  if (n.nodeCount !== mesh.nodes.length || n.triangleCount !== mesh.triangles.length) {
    throw new Error(`native and WebAssembly meshes differ at maxArea ${maxArea}`);
  }
  const vps = (ms) => Math.round(mesh.nodes.length / (ms / 1000));
  return {
    'max area mm²': maxArea,
    nodes: mesh.nodes.length,
    triangles: mesh.triangles.length,
    'native ms': n.ms.toFixed(1),
    'wasm ms': wasmMs.toFixed(1),
    'native vert/s': vps(n.ms),
    'wasm vert/s': vps(wasmMs),
    'wasm/native': (wasmMs / n.ms).toFixed(2),
    'jsc ms': jscHost.ms[i].toFixed(1),
    'jsc tiered ms': jscTiered.ms[i].toFixed(1),
    'jsc default ms': jscEngine.ms[i].toFixed(1),
    'jsc/tiered': (jscHost.ms[i] / jscTiered.ms[i]).toFixed(2),
    'min angle °': minAngleDeg(mesh.nodes, mesh.triangles).toFixed(2),
    'budget hit': mesh.budgetExhausted ? 'yes' : 'no',
  };
});

const columns = Object.keys(rows[0]);
const widths = columns.map((c) => Math.max(c.length, ...rows.map((r) => String(r[c]).length)));
const line = (cells) => cells.map((cell, k) => String(cell).padStart(widths[k])).join('  ');
console.log(`Mesher benchmark: window-frame detail, ${DETAIL.length} regions, angle limit ${MIN_ANGLE}°, budget ${BUDGET}`);
console.log(`(fastest of ${RUNS} runs each; wasm ms includes reading the regions and building the result records)`);
console.log(line(columns));
for (const row of rows) console.log(line(columns.map((c) => row[c])));
const startUp = (key, digits) => [jscHost, jscTiered, jscEngine].map((run) => run[key].toFixed(digits)).join(' / ');
console.log(
  `jsc ms: JavaScriptCore's shell with the host's options (${HOST_JSC_OPTIONS.join(' ') || 'none'}); ` +
    `jsc tiered ms: the options before them (${TIERED_JSC_OPTIONS.join(' ')}); jsc default ms: without options. ` +
    `Start-up in jsc, host / tiered / default: instantiate ${startUp('instantiateMs', 0)} ms, ` +
    `first mesh (max area ${warmUp} mm²) ${startUp('firstMs', 0)} ms.`,
);
