// Assembled systems of a wall detail through the finite-element chain:
// concrete, insulation and a bridge through the insulation, exterior air on
// the left, interior air on the right, top and bottom adiabatic.
import { assembleSystem } from '../../fe/assembly';
import { graded, rectangle, tensorMesh } from '../../fe/testing/grid-mesh';
import type { AssembledSystem, SolverBC } from '../../fe/types';

export interface WallOptions {
  /** Mesh step in mm; 2.5 gives 81 × 81 = 6 561 nodes. */
  step: number;
  /** Conductivity of the bridge: 160 for aluminium, 0.13 for wood. */
  bridgeConductivity: number;
}

function convective(id: string, regionId: string, edgeIndex: number, temperature: number, h: number): SolverBC {
  return { id, type: 'convective', temperature, filmCoefficient: h, tag: '', edges: [{ regionId, edgeIndex }] };
}

export function wallSystem({ step, bridgeConductivity }: WallOptions): AssembledSystem {
  const regions = [
    rectangle('concrete', 'concrete', 0, 100, 0, 200),
    rectangle('insulation', 'insulation', 100, 200, 0, 200),
    rectangle('bridge', 'bridge', 100, 200, 90, 110),
  ];
  const materials = [
    { id: 'concrete', conductivity: 1.7 },
    { id: 'insulation', conductivity: 0.035 },
    { id: 'bridge', conductivity: bridgeConductivity },
  ];
  const bcs = [convective('exterior', 'concrete', 3, 0, 25), convective('interior', 'insulation', 1, 20, 7.69)];
  const mesh = tensorMesh(graded([0, 100, 200], step), graded([0, 90, 110, 200], step), regions);
  return assembleSystem(regions, bcs, materials, mesh);
}

/** Unpreconditioned CG in 32-bit floats, as a GPU without double-single would run it; the smallest true residual norm reached. */
export function floatCgBestResidual(system: AssembledSystem, iterations: number): number {
  const { csr, F, N } = system;
  const x = new Float32Array(N);
  const r = Float32Array.from(F);
  const p = Float32Array.from(F);
  const ap = new Float32Array(N);
  const dot = (a: Float32Array, b: Float32Array) => {
    let s = 0;
    for (let i = 0; i < N; i++) s = Math.fround(s + Math.fround(a[i] * b[i]));
    return s;
  };
  const trueResidual = () => {
    let sum = 0;
    for (let i = 0; i < N; i++) {
      let s = F[i];
      for (let k = csr.rowPtr[i]; k < csr.rowPtr[i + 1]; k++) s -= csr.values[k] * x[csr.colIdx[k]];
      sum += s * s;
    }
    return Math.sqrt(sum);
  };
  let rs = dot(r, r);
  let best = Math.sqrt(rs);
  for (let it = 0; it < iterations && rs > 0; it++) {
    for (let i = 0; i < N; i++) {
      let s = 0;
      for (let k = csr.rowPtr[i]; k < csr.rowPtr[i + 1]; k++) s = Math.fround(s + Math.fround(Math.fround(csr.values[k]) * p[csr.colIdx[k]]));
      ap[i] = s;
    }
    const alpha = Math.fround(rs / dot(p, ap));
    for (let i = 0; i < N; i++) {
      x[i] += alpha * p[i];
      r[i] -= alpha * ap[i];
    }
    const rsNew = dot(r, r);
    const beta = Math.fround(rsNew / rs);
    for (let i = 0; i < N; i++) p[i] = r[i] + beta * p[i];
    rs = rsNew;
    best = Math.min(best, trueResidual());
  }
  return best;
}
