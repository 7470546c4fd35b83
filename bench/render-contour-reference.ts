// The isotherm contouring of `extractIsotherms` written as a plain loop over
// typed arrays, as the reference of the render benchmark: same levels, same
// strict crossing test, same segments, no records.

export interface TypedMesh {
  /** x0, y0, x1, y1, … */
  coords: Float64Array;
  /** n0, n1, n2 of each triangle. */
  corners: Int32Array;
  temperatures: Float64Array;
}

/** Segment end points x1, y1, x2, y2 per segment in `out`; returns the segment count. */
export function contourTyped(mesh: TypedMesh, levels: readonly number[], out: Float64Array): number {
  const { coords, corners, temperatures } = mesh;
  const triangleCount = corners.length / 3;
  let count = 0;
  for (let l = 0; l < levels.length; l++) {
    const level = levels[l];
    for (let t = 0; t < triangleCount; t++) {
      let found = 0;
      for (let e = 0; e < 3; e++) {
        const a = corners[3 * t + e];
        const b = corners[3 * t + ((e + 1) % 3)];
        const ta = temperatures[a];
        const tb = temperatures[b];
        if (!((ta - level) * (tb - level) < 0)) continue;
        if (found < 2) {
          const s = (level - ta) / (tb - ta);
          out[4 * count + 2 * found] = coords[2 * a] + s * (coords[2 * b] - coords[2 * a]);
          out[4 * count + 2 * found + 1] = coords[2 * a + 1] + s * (coords[2 * b + 1] - coords[2 * a + 1]);
        }
        found++;
      }
      if (found === 2) count++;
    }
  }
  return count;
}
