// What the engine soaks share: the fixed cases (validation case A.2 as the
// page meshes it, and the window frame finer than its own 2.5 mm, each with
// its assembled system), Node's line for them, and a CPU load of their own.
// The engine moves running functions between its tiers at moments that depend
// on the machine's load, so a fault there shows as a rare instance with a
// trap, a failed refinement or a silently different mesh.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { expect } from 'vitest';
import { assembleSystem } from '../../frontend/fe/assembly';
import { cooEntries } from '../../frontend/fe/cholesky';
import type { SolverModel } from '../../frontend/fe/types';
import { angleLimit, generateMesh, targetArea, VERTEX_BUDGET } from '../../frontend/mesh/generate';
import { useMesherSource } from '../../frontend/mesh/loader';
import { builtMesherSource } from '../../frontend/mesh/test-support';
import { readProjectFile } from '../../frontend/model/project-file-reader';
import { collectSolverModel } from '../../frontend/results/solve/solver-model';
import { buildCase2 } from '../../frontend/validation/cases';

const ROOT = resolve(import.meta.dirname, '../..');
export const MODULE_DIR = resolve(ROOT, 'frontend/public/assets');
export const INSTANCES = resolve(import.meta.dirname, 'instances.mjs');

export const run = promisify(execFile);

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

export interface Soak {
  work: string;
  cases: string;
  /** Node's line for the cases, the one every instance must give. */
  reference: string;
  /**
   * Starts a busy loop on each of `cores` cores (at most the machine's), or
   * VANDREL_SOAK_LOAD loops where that is set, until `end`.
   */
  load(cores: number): void;
  end(): void;
}

/** Instance lines without their numbers, from a run of instances.mjs with `script` before its arguments. */
export async function instanceLines(command: string, script: string[], casesPath: string, count: number) {
  const { stdout } = await run(command, [...script, MODULE_DIR, casesPath, String(count)], { maxBuffer: 1 << 26 });
  return stdout
    .trim()
    .split('\n')
    .map((line) => line.slice(line.indexOf(' ') + 1));
}

// A busy loop that also ends when this process is gone.
const BUSY_LOOP = `const parent = ${process.pid}; for (let i = 1; ; i++) if (i % 1e8 === 0 && process.ppid !== parent) break;`;

export async function prepareSoak(): Promise<Soak> {
  useMesherSource(builtMesherSource());
  const work = mkdtempSync(join(tmpdir(), 'vandrel-engine-soak-'));
  const frame = collectSolverModel(
    readProjectFile(JSON.parse(readFileSync(resolve(ROOT, 'examples/window-frame.vandra.json'), 'utf8'))),
  );
  const cases = join(work, 'cases.json');
  writeFileSync(cases, JSON.stringify([await caseOf('caseA2', buildCase2(), 5), await caseOf('windowFrame', frame, 2)]));
  const [reference, again] = await instanceLines(process.execPath, [INSTANCES], cases, 2);
  expect(reference).not.toMatch(/error:/);
  expect(again, 'Node gives one line every time').toBe(reference);
  const busy: ChildProcess[] = [];
  return {
    work,
    cases,
    reference,
    load(cores) {
      const loops = Number(process.env.VANDREL_SOAK_LOAD ?? Math.min(cores, availableParallelism()));
      while (busy.length < loops) {
        busy.push(spawn(process.execPath, ['-e', BUSY_LOOP], { stdio: 'ignore' }));
      }
    },
    end() {
      for (const loop of busy) loop.kill('SIGKILL');
      rmSync(work, { recursive: true, force: true });
    },
  };
}

/** Every instance gave Node's line, and there are `count` of them. */
export function expectEveryLineAsNode(lines: string[], reference: string, count: number): void {
  const differing = lines.filter((line) => line !== reference);
  expect(differing, `${differing.length} of ${lines.length} instances differ from Node's ${reference}`).toEqual([]);
  expect(lines.length).toBe(count);
}
