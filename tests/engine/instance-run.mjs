// One fresh instance of the mesher module meshing and direct-solving fixed
// cases, summed up as one line, so that runs in different engines and
// processes (Node, JavaScriptCore's shell, the desktop host's web process)
// can be compared line by line.
//
// A line reads `<case>=<mesh digest>:<nodes> <case>.solve=<digest> ...`, or
// `<case>=error:<message>` in place of a digest. The digests cover every
// node coordinate, every triangle and every solved value bit for bit.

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

/** Makes a fresh instance with `createModule` (the module's loader) and sums up its run of `cases`. */
export async function instanceLine(createModule, wasmBinary, cases) {
  const module = await createModule({ wasmBinary, locateFile: (file) => file });
  const fields = [];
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
  return fields.join(' ');
}
