import { describe, expect, it } from 'vitest';
import type { WorkerReply } from './messages';
import { packReply, unpackReply } from './reply-packing';

const nodes = [{ x: 0, y: -0 }, { x: 1e-300, y: 12.5 }, { x: -3, y: 7 }];
const triangles = [{ n0: 0, n1: 1, n2: 2, region_index: 4_000_000_000 }];
const result = {
  u_factor: 1.25, min_temp: -5, max_temp: 20, total_heat_flow: 3.5, frsi: null, frsi_point: { x: 1, y: 2 }, min_interior_surface_temp: 19.5,
};
const replies: WorkerReply[] = [
  { id: 1, type: 'mesh-result', nodes, triangles: [{ n0: 0, n1: 1, n2: 2 }], nodeCount: 3, elementCount: 1, triMinAngles: [30.5],
    quality: { minAngle: 30, maxAngle: 90, avgAngle: 60, maxAspectRatio: 2, badTriangles: 0, totalTriangles: 1 } },
  { id: 2, type: 'solve-result', temperatures: [20, NaN, -5], heat_fluxes: [{ qx: 1.5, qy: -2 }], mesh: { nodes, triangles }, ...result },
  { id: 3, type: 'assembled', values: Float64Array.of(1, 2), colIdx: Int32Array.of(0, 1), rowPtr: Int32Array.of(0, 1, 2), F: Float64Array.of(3, 4), N: 2, nodes, triangles },
  { id: 4, type: 'solve-progress', message: 'Solving...', iter: 1, maxIter: 10, residual: 0.5 },
];

describe('packReply and unpackReply', () => {
  it.each(replies.map((reply) => [reply.type, reply] as const))('%s arrives as it was sent, its large fields as transferred buffers', (_, reply) => {
    const copy = structuredClone(reply);
    const { message, transfer } = packReply(reply);
    const arrived = structuredClone(message, { transfer });
    expect(transfer.every((buffer) => buffer.byteLength === 0)).toBe(true);
    expect(unpackReply(arrived)).toEqual(copy);
  });

  it('moves the mesh, temperatures and fluxes of a result as typed arrays', () => {
    const { message, transfer } = packReply(replies[1]);
    expect(transfer).toHaveLength(4);
    if (message.type !== 'solve-result') throw new Error(message.type);
    expect(message.temperatures).toBeInstanceOf(Float64Array);
    expect(Array.from(message.mesh.triangles)).toEqual([0, 1, 2, 4_000_000_000]);
  });

  it("leaves a message that is not the worker's as it came", () => {
    for (const odd of [null, { id: 1, type: 'mesh-result' }, { id: 1, type: 'solve-result', mesh: 5 }]) {
      expect(() => unpackReply(odd as never)).not.toThrow();
    }
  });
});
