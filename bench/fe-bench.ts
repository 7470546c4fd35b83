// Finite-element benchmark: conduction systems of about 10 000, 50 000 and
// 100 000 nodes (the EN ISO 10211 case A.2 detail and the window-frame
// example, meshed by the real mesher module), assembled and solved by the
// page's direct path (assembly, then order and LDLᵀ and solve in the module),
// against Eigen's SimplicialLDLT with its AMD order natively, interleaved in
// one run, several repeats, min and median.
//
// Run through bench/fe-bench.sh, which builds this file and the native reference.

import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { assembleSystem } from '../frontend/fe/assembly';
import { factorCholesky, upperTriples } from '../frontend/fe/cholesky';
import type { SolvableMesh, SolverModel } from '../frontend/fe/types';
import { generateMesh } from '../frontend/mesh/generate';
import { MESHER_BINARY_FILE, MESHER_SCRIPT_FILE, useMesherSource } from '../frontend/mesh/loader';
import { readProjectFile } from '../frontend/model/project-file-reader';
import { collectSolverModel } from '../frontend/results/solve/solver-model';
import { buildCase2 } from '../frontend/validation/cases';
import { WINDOW_FRAME_FILE, WINDOW_FRAME_SIZES } from './window-frame-sizes';

const [, , workDir, referenceBinary, assetDir, examplesDir] = process.argv;
const TARGETS = [10_000, 50_000, 100_000];
const REPEATS = Number(process.env.VANDREL_FE_REPEATS ?? 5);
// The host's engine options and the tiered set before them (bench/jsc-option-sets.sh).
const options = (name: string) => (process.env[name] ?? '').split(' ').filter(Boolean);
const HOST_JSC_OPTIONS = options('VANDREL_JSC_OPTIONS');
const TIERED_JSC_OPTIONS = options('VANDREL_JSC_TIERED_OPTIONS');

/** Case A.2's detail meshed to about `target` nodes (the edge length found in two tries). */
async function case2Mesh(target: number): Promise<SolvableMesh> {
  const { regions } = buildCase2();
  let edge = Math.sqrt((500 * 47.5 * 2) / (Math.sqrt(3) * target));
  let mesh = await generateMesh(regions, edge, 0, 20, 0);
  for (let attempt = 0; attempt < 2 && Math.abs(mesh.nodes.length / target - 1) > 0.1; attempt++) {
    edge *= Math.sqrt(mesh.nodes.length / target);
    mesh = await generateMesh(regions, edge, 0, 20, 0);
  }
  return mesh;
}

function time<T>(run: () => T): [T, number] {
  const start = performance.now();
  const value = run();
  return [value, performance.now() - start];
}

function writeSystem(path: string, triples: ReturnType<typeof upperTriples>, F: Float64Array): void {
  const N = F.length;
  const nnz = triples.length;
  const buffer = Buffer.alloc(8 + nnz * 16 + N * 8);
  let at = buffer.writeInt32LE(N, 0);
  at = buffer.writeInt32LE(nnz, at);
  for (const [row] of triples) at = buffer.writeInt32LE(row, at);
  for (const [, col] of triples) at = buffer.writeInt32LE(col, at);
  for (const [, , value] of triples) at = buffer.writeDoubleLE(value, at);
  for (const value of F) at = buffer.writeDoubleLE(value, at);
  writeFileSync(path, buffer);
}

interface Bench {
  name: string;
  model: SolverModel;
  mesh: SolvableMesh;
  systemPath: string;
  page: { assemble: number[]; factor: number[]; solve: number[]; fill: number; x?: Float64Array };
  native: { factor: number[]; solve: number[]; fill: number; x?: Float64Array };
}

useMesherSource({
  scriptUrl: pathToFileURL(join(assetDir, MESHER_SCRIPT_FILE)).href,
  wasmBinary: () => readFile(join(assetDir, MESHER_BINARY_FILE)),
});

const benches: Bench[] = [];
async function addBench(name: string, model: SolverModel, mesh: SolvableMesh): Promise<void> {
  const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
  const systemPath = join(workDir, `system-${benches.length}.bin`);
  writeSystem(systemPath, upperTriples(system.cooMap), system.F);
  benches.push({ name, model, mesh, systemPath, page: { assemble: [], factor: [], solve: [], fill: 0 }, native: { factor: [], solve: [], fill: 0 } });
}
for (const target of TARGETS) await addBench('case A.2', buildCase2(), await case2Mesh(target));
const frame = collectSolverModel(readProjectFile(JSON.parse(readFileSync(join(examplesDir, WINDOW_FRAME_FILE), 'utf8'))));
for (const size of WINDOW_FRAME_SIZES) await addBench('window frame', frame, await generateMesh(frame.regions, size.maxEdgeLength, 0, 20, size.maxArea));

for (let repeat = 0; repeat < REPEATS; repeat++) {
  for (const bench of benches) {
    const { model, mesh } = bench;
    const [system, assembleMs] = time(() => assembleSystem(model.regions, model.bcs, model.materials, mesh));
    const [factor, factorMs] = time(() => factorCholesky(system.cooMap, system.N));
    const [x, solveMs] = time(() => factor.solve(system.F));
    factor.release();
    bench.page.assemble.push(assembleMs);
    bench.page.factor.push(factorMs);
    bench.page.solve.push(solveMs);
    bench.page.fill = factor.fill;
    bench.page.x = x;

    const solutionPath = `${bench.systemPath}.x`;
    const native = JSON.parse(execFileSync(referenceBinary, [bench.systemPath, solutionPath], { encoding: 'utf8' }));
    bench.native.factor.push(native.factor_ms);
    bench.native.solve.push(native.solve_ms);
    bench.native.fill = native.fill;
    bench.native.x = new Float64Array(readFileSync(solutionPath).buffer.slice(0));
  }
}

/** Order, LDLᵀ and solve of every system in JavaScriptCore's shell, the host's engine, with the given options. */
function inJsc(options: string[]): { factorMs: number[]; solveMs: number[] }[] {
  const jobPath = join(workDir, 'jsc-job.json');
  const systems = benches.map((bench) => resolve(bench.systemPath));
  writeFileSync(jobPath, JSON.stringify({ kind: 'ldl', repeats: REPEATS, systems }));
  // Run from the repository's root by bench/fe-bench.sh.
  const script = resolve('bench/jsc-wasm-run.mjs');
  const out = execFileSync('jsc', [...options, '-m', script, '--', resolve(assetDir), jobPath], {
    encoding: 'utf8',
    maxBuffer: 1 << 26,
  });
  return out.trim().split('\n').map((line) => JSON.parse(line) as { factorMs: number[]; solveMs: number[] });
}
const jscHost = inJsc(HOST_JSC_OPTIONS);
const jscTiered = inJsc(TIERED_JSC_OPTIONS);
const jscEngine = inJsc([]);

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const minMedian = (values: number[]) => `${Math.min(...values).toFixed(0)} / ${median(values).toFixed(0)}`;

const rows = benches.map((bench, b) => {
  const { page, native } = bench;
  let maxDiff = 0;
  for (let i = 0; i < page.x!.length; i++) maxDiff = Math.max(maxDiff, Math.abs(page.x![i] - native.x![i]));
  return [
    bench.name,
    String(bench.mesh.nodes.length),
    minMedian(page.assemble),
    minMedian(page.factor),
    minMedian(page.solve),
    (page.fill / 1e6).toFixed(2),
    minMedian(native.factor),
    minMedian(native.solve),
    (native.fill / 1e6).toFixed(2),
    (median(page.factor) / median(native.factor)).toFixed(2),
    maxDiff.toExponential(1),
    minMedian(jscHost[b].factorMs),
    minMedian(jscTiered[b].factorMs),
    minMedian(jscEngine[b].factorMs),
    (median(jscHost[b].factorMs) / median(jscTiered[b].factorMs)).toFixed(2),
  ];
});

const header = [
  'model', 'nodes', 'assemble ms', 'order+LDLᵀ ms', 'solve ms', 'L fill M',
  'Eigen AMD+LDLᵀ ms', 'Eigen solve ms', 'Eigen fill M', 'LDLᵀ ratio', 'max |Δx| °C',
  'jsc order+LDLᵀ ms', 'jsc tiered ms', 'jsc default ms', 'jsc/tiered',
];
const widths = header.map((h, c) => Math.max(h.length, ...rows.map((r) => r[c].length)));
const line = (cells: string[]) => '| ' + cells.map((cell, c) => cell.padStart(widths[c])).join(' | ') + ' |';
console.log(`Page path in Node (module in WebAssembly) against Eigen natively, min / median of ${REPEATS}, interleaved.`);
console.log(line(header));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const row of rows) console.log(line(row));
console.log(
  'order+LDLᵀ = the page handing the matrix over, the module checking it, ordering (AMD) and factorising; ' +
    'Eigen AMD+LDLᵀ = SimplicialLDLT::compute; LDLᵀ ratio = median page / median Eigen (goal: at most 2).',
);
console.log(
  `jsc order+LDLᵀ = the module in JavaScriptCore's shell, one fresh instance for all systems in turn, ` +
    `with the host's options (${HOST_JSC_OPTIONS.join(' ') || 'none'}); jsc tiered = the options before them ` +
    `(${TIERED_JSC_OPTIONS.join(' ')}); jsc default = without options; jsc/tiered = ratio of the medians.`,
);
