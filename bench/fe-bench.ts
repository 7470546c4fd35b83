// Finite-element benchmark: conduction systems of about 10 000, 30 000 and
// 100 000 nodes (the EN ISO 10211 case A.2 detail meshed by the real mesher
// module), assembled and solved by the page's numerics, and the same system
// solved by Eigen in the same run.
//
// Run through bench/fe-bench.sh, which builds this file and the native reference.

import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { assembleSystem } from '../frontend/fe/assembly';
import { solveCG } from '../frontend/fe/cg';
import { cuthillMckeeOrder, upperTriples } from '../frontend/fe/cholesky';
import { factorLdl } from '../frontend/fe/ldl';
import type { SolvableMesh } from '../frontend/fe/types';
import { generateMesh } from '../frontend/mesh/generate';
import { MESHER_BINARY_FILE, MESHER_SCRIPT_FILE, useMesherSource } from '../frontend/mesh/loader';
import { buildCase2 } from '../frontend/validation/cases';

const [, , workDir, referenceBinary, assetDir] = process.argv;
const TARGETS = [10_000, 30_000, 100_000];
const CG_LIMIT = 5000; // the project's default iteration limit
const CG_TOLERANCE = 1e-10;

/** Case A.2's detail meshed to about `target` nodes (the edge length found in two tries). */
async function benchmarkMesh(target: number): Promise<SolvableMesh> {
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

function writeSystem(path: string, triples: ReturnType<typeof upperTriples>, F: Float64Array, order: Int32Array): void {
  const N = F.length;
  const nnz = triples.length;
  const buffer = Buffer.alloc(8 + nnz * 16 + N * 12);
  let at = buffer.writeInt32LE(N, 0);
  at = buffer.writeInt32LE(nnz, at);
  for (const [row] of triples) at = buffer.writeInt32LE(row, at);
  for (const [, col] of triples) at = buffer.writeInt32LE(col, at);
  for (const [, , value] of triples) at = buffer.writeDoubleLE(value, at);
  for (const value of F) at = buffer.writeDoubleLE(value, at);
  for (const node of order) at = buffer.writeInt32LE(node, at);
  writeFileSync(path, buffer);
}

const fmt = (value: number, digits = 0) => value.toFixed(digits);
const rows: string[][] = [];

useMesherSource({
  scriptUrl: pathToFileURL(join(assetDir, MESHER_SCRIPT_FILE)).href,
  wasmBinary: () => readFile(join(assetDir, MESHER_BINARY_FILE)),
});

for (const target of TARGETS) {
  const model = buildCase2();
  const mesh = await benchmarkMesh(target);
  const [system, assembleMs] = time(() => assembleSystem(model.regions, model.bcs, model.materials, mesh));
  const triples = upperTriples(system.cooMap);
  const [order, orderMs] = time(() => cuthillMckeeOrder(triples, system.N));
  const [factor, factorMs] = time(() => factorLdl(triples, system.N, order));
  const [x, solveMs] = time(() => factor.solve(system.F));
  const page = process.resourceUsage().maxRSS / 1024;

  let cgIterations = 0;
  let cgResidual = 0;
  let cgConverged = true;
  const [, cgMs] = time(() => {
    try {
      solveCG(system.csr.values, system.csr.colIdx, system.csr.rowPtr, system.F, system.N, CG_LIMIT, CG_TOLERANCE, (i, _, r) => {
        cgIterations = i;
        cgResidual = r;
      });
    } catch (error) {
      cgConverged = false;
      cgIterations = (error as { iterations: number }).iterations;
      cgResidual = (error as { residual: number }).residual;
    }
  });

  const systemPath = join(workDir, `system-${target}.bin`);
  const solutionPath = join(workDir, `solution-${target}.bin`);
  writeSystem(systemPath, triples, system.F, order);
  const native = JSON.parse(execFileSync(referenceBinary, [systemPath, solutionPath], { encoding: 'utf8' }));
  const eigenX = new Float64Array(readFileSync(solutionPath).buffer.slice(0));
  let maxDiff = 0;
  for (let i = 0; i < system.N; i++) maxDiff = Math.max(maxDiff, Math.abs(eigenX[i] - x[i]));

  rows.push([
    fmt(system.N),
    fmt(assembleMs),
    fmt(orderMs),
    fmt(factorMs + solveMs),
    fmt(factor.fill / 1e6, 2),
    `${cgIterations}${cgConverged ? '' : '*'}`,
    fmt(cgMs),
    fmt(page),
    fmt(native.same.factor_ms + native.same.solve_ms),
    fmt(native.same.fill / 1e6, 2),
    fmt((factorMs + solveMs) / (native.same.factor_ms + native.same.solve_ms), 1),
    fmt(native.amd.factor_ms + native.amd.solve_ms),
    fmt(native.amd.fill / 1e6, 2),
    fmt((factorMs + solveMs) / (native.amd.factor_ms + native.amd.solve_ms), 1),
    fmt(native.max_rss_mb),
    maxDiff.toExponential(1),
  ]);
  if (!cgConverged) console.error(`N=${system.N}: CG stopped at its limit, residual ${cgResidual.toExponential(2)}`);
}

const header = [
  'nodes', 'assemble ms', 'CM order ms', 'LDLᵀ ms', 'L fill M', 'CG iter', 'CG ms', 'peak RSS MB',
  'Eigen CM ms', 'Eigen CM fill M', 'ratio', 'Eigen AMD ms', 'Eigen AMD fill M', 'ratio', 'Eigen RSS MB', 'max |Δx| °C',
];
const widths = header.map((h, c) => Math.max(h.length, ...rows.map((r) => r[c].length)));
const line = (cells: string[]) => '| ' + cells.map((cell, c) => cell.padStart(widths[c])).join(' | ') + ' |';
console.log(line(header));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const row of rows) console.log(line(row));
console.log(`LDLᵀ ms = factorisation + one solve; ratio = page LDLᵀ time / Eigen time; * = CG stopped at ${CG_LIMIT} iterations (tolerance ${CG_TOLERANCE}).`);
