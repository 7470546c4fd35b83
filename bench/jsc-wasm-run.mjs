// Times the mesher module in JavaScriptCore's shell for the benchmarks, which
// run it as `jsc [options] -m bench/jsc-wasm-run.mjs -- <module dir> <job.json>`
// and read one JSON line per case from its output. A job is either
//   { kind: 'mesh', runs, warmUp: <case>, cases: [{ regions, maxArea, minAngle, budget }] }
//   { kind: 'ldl', repeats, systems: [<file of N, nnz, rows, columns, values, F>] }
// (the system files are the ones bench/fe-bench.ts writes for Eigen).
globalThis.console ??= { log: print, warn: print, error: print };
const [moduleDir, jobPath] = globalThis.arguments;
const job = JSON.parse(read(jobPath));
const { default: createModule } = await import(moduleDir + '/vandrel-mesher.mjs');
const started = Date.now();
const module = await createModule({ wasmBinary: read(moduleDir + '/vandrel-mesher.wasm', 'binary'), locateFile: (f) => f });
const instantiateMs = Date.now() - started;

function timed(run) {
  const start = performance.now();
  const value = run();
  return [value, performance.now() - start];
}

function readSystem(path) {
  const bytes = read(path, 'binary');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const n = view.getInt32(0, true);
  const nnz = view.getInt32(4, true);
  const rows = new Float64Array(nnz);
  const columns = new Float64Array(nnz);
  const values = new Float64Array(nnz);
  const rhs = new Float64Array(n);
  let at = 8;
  for (let k = 0; k < nnz; k++, at += 4) rows[k] = view.getInt32(at, true);
  for (let k = 0; k < nnz; k++, at += 4) columns[k] = view.getInt32(at, true);
  for (let k = 0; k < nnz; k++, at += 8) values[k] = view.getFloat64(at, true);
  for (let k = 0; k < n; k++, at += 8) rhs[k] = view.getFloat64(at, true);
  return { n, rows, columns, values, rhs };
}

if (job.kind === 'mesh') {
  const mesh = (c) => module.triangulate(c.regions, c.maxArea, c.minAngle, c.budget);
  const [, firstMs] = timed(() => mesh(job.warmUp));
  print(JSON.stringify({ instantiateMs, firstMs }));
  for (const c of job.cases) {
    const ms = [];
    let nodes = 0;
    for (let run = 0; run < job.runs; run++) {
      const [result, elapsed] = timed(() => mesh(c));
      nodes = result.nodes.length;
      ms.push(elapsed);
    }
    print(JSON.stringify({ nodes, ms }));
  }
} else {
  const systems = job.systems.map(readSystem);
  let first = true;
  for (const s of systems) {
    const factorMs = [];
    const solveMs = [];
    for (let repeat = 0; repeat < job.repeats; repeat++) {
      const [factor, f] = timed(() => module.factorLdl(s.n, s.rows, s.columns, s.values, false, 'amd'));
      const [, solved] = timed(() => factor.solve(s.rhs));
      factor.release();
      factorMs.push(f);
      solveMs.push(solved);
    }
    print(JSON.stringify(first ? { instantiateMs, factorMs, solveMs } : { factorMs, solveMs }));
    first = false;
  }
}
