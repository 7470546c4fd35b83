// Meshes and solves fixed cases in fresh instances of the mesher module, one
// output line per instance, so that runs in different engines and processes
// can be compared line by line. Runs in JavaScriptCore's shell
// (`jsc -m instances.mjs -- <module dir> <cases.json> <count>`) and in Node
// (`node instances.mjs <module dir> <cases.json> <count>`).
//
// A line reads `<instance> <case>=<mesh digest>:<nodes> <case>.solve=<digest> ...`,
// or `<case>=error:<message>` in place of a digest. The digests cover every
// node coordinate, every triangle and every solved value bit for bit.

const inJsc = typeof process === 'undefined';
const [moduleDir, casesPath, countText] = inJsc ? globalThis.arguments : process.argv.slice(2);
let readText, readBinary, writeLine;
if (inJsc) {
  // The generated loader logs through console, which the shell lacks.
  globalThis.console ??= { log: print, warn: print, error: print };
  readText = (path) => read(path);
  readBinary = (path) => read(path, 'binary');
  writeLine = print;
} else {
  const { readFileSync } = await import('node:fs');
  readText = (path) => readFileSync(path, 'utf8');
  readBinary = (path) => readFileSync(path);
  writeLine = (line) => process.stdout.write(line + '\n');
}

/** Two 32-bit FNV-1a lanes with different seeds over 32-bit words. */
function digest() {
  let a = 0x811c9dc5 | 0;
  let b = 0x01000193 | 0;
  const float = new Float64Array(1);
  const words = new Uint32Array(float.buffer);
  return {
    word(value) {
      a = Math.imul(a ^ value, 16777619);
      b = (Math.imul(b ^ value, 0x5bd1e995) + 0x9e3779b9) | 0;
    },
    float(value) {
      float[0] = value;
      this.word(words[0]);
      this.word(words[1]);
    },
    hex() {
      return (a >>> 0).toString(16).padStart(8, '0') + (b >>> 0).toString(16).padStart(8, '0');
    },
  };
}

function meshDigest(mesh) {
  const d = digest();
  d.word(mesh.nodes.length);
  d.word(mesh.triangles.length);
  d.word(mesh.budgetExhausted ? 1 : 0);
  for (const node of mesh.nodes) {
    d.float(node.x);
    d.float(node.y);
  }
  for (const t of mesh.triangles) {
    d.word(t.n0);
    d.word(t.n1);
    d.word(t.n2);
    d.word(t.region_index);
  }
  return d.hex();
}

function solveDigest(module, system) {
  const factor = module.factorLdl(system.n, system.rows, system.columns, system.values, system.whole, 'amd');
  try {
    const x = factor.solve(system.rhs);
    const d = digest();
    d.word(factor.fill);
    for (let i = 0; i < x.length; i++) d.float(x[i]);
    return d.hex();
  } finally {
    factor.release();
  }
}

const failure = (error) => 'error:' + String(error instanceof Error ? error.message : error).replace(/\s+/g, '_');

const cases = JSON.parse(readText(casesPath));
const binary = readBinary(moduleDir + '/vandrel-mesher.wasm');
const { default: createModule } = await import(moduleDir + '/vandrel-mesher.mjs');
for (let instance = 0; instance < Number(countText); instance++) {
  const module = await createModule({ wasmBinary: binary, locateFile: (file) => file });
  const fields = [String(instance)];
  for (const c of cases) {
    try {
      const mesh = module.triangulate(c.regions, c.maxArea, c.minAngle, c.vertexBudget);
      fields.push(`${c.name}=${meshDigest(mesh)}:${mesh.nodes.length}`);
    } catch (error) {
      fields.push(`${c.name}=${failure(error)}`);
    }
    try {
      fields.push(`${c.name}.solve=${solveDigest(module, c.system)}`);
    } catch (error) {
      fields.push(`${c.name}.solve=${failure(error)}`);
    }
  }
  writeLine(fields.join(' '));
}
