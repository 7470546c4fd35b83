// The mesher module in JavaScriptCore, the desktop host's engine: fresh
// instances in several engine shells side by side, under a CPU load this test
// starts itself, must each give the very mesh and solution that Node (V8)
// gives. The engine moves running functions between its tiers at moments that
// depend on the machine's load, so a fault there shows as a rare instance
// with a trap, a failed refinement or a silently different mesh.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { assembleSystem } from '../../frontend/fe/assembly';
import { cooEntries } from '../../frontend/fe/cholesky';
import type { SolverModel } from '../../frontend/fe/types';
import { angleLimit, generateMesh, targetArea, VERTEX_BUDGET } from '../../frontend/mesh/generate';
import { useMesherSource } from '../../frontend/mesh/loader';
import { builtMesherSource } from '../../frontend/mesh/test-support';
import { readProjectFile } from '../../frontend/model/project-file-reader';
import { collectSolverModel } from '../../frontend/results/solve/solver-model';
import { buildCase2 } from '../../frontend/validation/cases';
import { jscOptions } from './jsc-options';

const ROOT = resolve(import.meta.dirname, '../..');
const MODULE_DIR = resolve(ROOT, 'frontend/public/assets');
const INSTANCES = resolve(import.meta.dirname, 'instances.mjs');
const SHELLS = Number(process.env.VANDREL_SOAK_SHELLS ?? 2);
// Three to four and a half minutes on two busy cores. JavaScriptCore 2.50
// without the host's options failed about one instance in 400 to 1000 here.
const PER_SHELL = Number(process.env.VANDREL_SOAK_INSTANCES ?? 500);
const OPTIMISED_PER_SHELL = Number(process.env.VANDREL_SOAK_OPTIMISED_INSTANCES ?? 10);

// Added to the host's options for the long soak only.
const SOAK_OPTIONS = [
  // The fault needs no optimising tier, whose compiling would bound the soak to a few hundred instances.
  'useOMGJIT=false',
  // A function that starts in the interpreter leaves it at its first call or loop, while the instance runs.
  'thresholdForBBQOptimizeAfterWarmUp=1',
  'thresholdForBBQOptimizeSoon=1',
];

const run = promisify(execFile);
let work: string;
const load: ChildProcess[] = [];

async function caseOf(name: string, model: SolverModel, maxEdgeLength: number) {
  const angle = 20;
  const mesh = await generateMesh(model.regions, maxEdgeLength, 0, angle, 0);
  const system = assembleSystem(model.regions, model.bcs, model.materials, mesh);
  const { rows, columns, values } = cooEntries(system.cooMap);
  return {
    name,
    regions: model.regions.map((region) => ({ vertices: region.vertices })),
    maxArea: targetArea(maxEdgeLength, 0),
    minAngle: angleLimit(angle),
    vertexBudget: VERTEX_BUDGET,
    system: { n: system.N, rows: [...rows], columns: [...columns], values: [...values], whole: true, rhs: [...system.F] },
  };
}

beforeAll(async () => {
  useMesherSource(builtMesherSource());
  work = mkdtempSync(join(tmpdir(), 'vandrel-engine-soak-'));
  const frame = collectSolverModel(
    readProjectFile(JSON.parse(readFileSync(resolve(ROOT, 'examples/window-frame.vandra.json'), 'utf8'))),
  );
  // Validation case A.2 as the page meshes it, and the window frame finer than its own 2.5 mm.
  const cases = [await caseOf('caseA2', buildCase2(), 5), await caseOf('windowFrame', frame, 2)];
  writeFileSync(join(work, 'cases.json'), JSON.stringify(cases));
});

afterAll(() => {
  for (const busy of load) busy.kill('SIGKILL');
  if (work) rmSync(work, { recursive: true, force: true });
});

// A busy loop per shell's core, which also ends when this process is gone.
const BUSY_LOOP = `const parent = ${process.pid}; for (let i = 1; ; i++) if (i % 1e8 === 0 && process.ppid !== parent) break;`;

function startLoad(): void {
  for (let core = 0; core < Math.min(SHELLS, availableParallelism()); core++) {
    load.push(spawn(process.execPath, ['-e', BUSY_LOOP], { stdio: 'ignore' }));
  }
}

/** Each instance's line without its number; `script` runs instances.mjs with the arguments that follow. */
async function instances(command: string, script: string[], count: number): Promise<string[]> {
  const { stdout } = await run(command, [...script, MODULE_DIR, join(work, 'cases.json'), String(count)], {
    maxBuffer: 1 << 26,
  });
  return stdout
    .trim()
    .split('\n')
    .map((line) => line.slice(line.indexOf(' ') + 1));
}

let reference: string;

async function expectEveryShellAsNode(options: string[], perShell: number): Promise<void> {
  if (load.length === 0) startLoad();
  const script = [...options.map((option) => `--${option}`), '-m', INSTANCES, '--'];
  const results = (await Promise.all(Array.from({ length: SHELLS }, () => instances('jsc', script, perShell)))).flat();
  const differing = results.filter((result) => result !== reference);
  expect(results.length).toBe(SHELLS * perShell);
  expect(differing, `${differing.length} of ${results.length} instances differ from Node's ${reference}`).toEqual([]);
}

it('gives the same meshes and solutions in Node every time', async () => {
  const results = await instances(process.execPath, [INSTANCES], 2);
  [reference] = results;
  expect(reference).not.toMatch(/error:/);
  expect(results[1]).toBe(reference);
});

it('gives V8’s meshes and solutions in every fresh instance in JavaScriptCore under load', async () => {
  await expectEveryShellAsNode([...jscOptions(), ...SOAK_OPTIONS], PER_SHELL);
});

it('does so with the host’s own options, the optimising tier included', async () => {
  await expectEveryShellAsNode(jscOptions(), OPTIMISED_PER_SHELL);
});
