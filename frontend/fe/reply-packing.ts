// The worker's large replies on the wire: meshes, temperatures, flux vectors
// and angles travel as typed arrays whose memory is transferred, not as
// hundreds of thousands of small records that the page would have to rebuild
// one by one from the message. The worker packs, the page's client unpacks,
// so every caller still sees the records of the message table.

import type { OutputPoint, OutputTriangle } from '../model/types';
import type { FluxVector } from '../model/types';
import type { AssembledReply, MeshResultReply, SolveResultReply, WorkerReply } from './messages';

/** x y of each node. */
type PackedPoints = Float64Array;

interface PackedMeshResult extends Omit<MeshResultReply, 'nodes' | 'triangles' | 'triMinAngles'> {
  nodes: PackedPoints;
  /** n0 n1 n2 of each triangle. */
  triangles: Uint32Array;
  triMinAngles: Float64Array;
}

interface PackedSolveResult extends Omit<SolveResultReply, 'temperatures' | 'heat_fluxes' | 'mesh'> {
  temperatures: Float64Array;
  /** qx qy of each triangle. */
  heat_fluxes: Float64Array;
  mesh: PackedMesh;
}

interface PackedAssembled extends Omit<AssembledReply, 'nodes' | 'triangles'> {
  nodes: PackedPoints;
  /** n0 n1 n2 region_index of each triangle. */
  triangles: Uint32Array;
}

interface PackedMesh {
  nodes: PackedPoints;
  triangles: Uint32Array;
}

/** A reply as it crosses the message port. */
export type WireReply =
  | Exclude<WorkerReply, { type: 'mesh-result' | 'solve-result' | 'assembled' }>
  | ((PackedMeshResult | PackedSolveResult | PackedAssembled) & { id: number });

/** Two numbers of each item, one after the other. */
function packPairs<T>(items: readonly T[], first: (item: T) => number, second: (item: T) => number): Float64Array {
  const packed = new Float64Array(2 * items.length);
  items.forEach((item, i) => {
    packed[2 * i] = first(item);
    packed[2 * i + 1] = second(item);
  });
  return packed;
}

function unpackPairs<T>(packed: Float64Array, item: (first: number, second: number) => T): T[] {
  const items = new Array<T>(packed.length / 2);
  for (let i = 0; i < items.length; i++) items[i] = item(packed[2 * i], packed[2 * i + 1]);
  return items;
}

const packPoints = (points: readonly OutputPoint[]): PackedPoints => packPairs(points, (p) => p.x, (p) => p.y);
const unpackPoints = (packed: PackedPoints): OutputPoint[] => unpackPairs(packed, (x, y) => ({ x, y }));
const packFluxes = (fluxes: readonly FluxVector[]): Float64Array => packPairs(fluxes, (q) => q.qx, (q) => q.qy);
const unpackFluxes = (packed: Float64Array): FluxVector[] => unpackPairs(packed, (qx, qy) => ({ qx, qy }));

function packTriangles(triangles: readonly Pick<OutputTriangle, 'n0' | 'n1' | 'n2'>[], withRegion: boolean): Uint32Array {
  const width = withRegion ? 4 : 3;
  const packed = new Uint32Array(width * triangles.length);
  triangles.forEach((t, i) => {
    packed[width * i] = t.n0;
    packed[width * i + 1] = t.n1;
    packed[width * i + 2] = t.n2;
    if (withRegion) packed[width * i + 3] = (t as OutputTriangle).region_index;
  });
  return packed;
}

function unpackCorners(packed: Uint32Array): Pick<OutputTriangle, 'n0' | 'n1' | 'n2'>[] {
  const triangles = new Array<Pick<OutputTriangle, 'n0' | 'n1' | 'n2'>>(packed.length / 3);
  for (let i = 0; i < triangles.length; i++) triangles[i] = { n0: packed[3 * i], n1: packed[3 * i + 1], n2: packed[3 * i + 2] };
  return triangles;
}

function unpackTriangles(packed: Uint32Array): OutputTriangle[] {
  const triangles = new Array<OutputTriangle>(packed.length / 4);
  for (let i = 0; i < triangles.length; i++) {
    const at = 4 * i;
    triangles[i] = { n0: packed[at], n1: packed[at + 1], n2: packed[at + 2], region_index: packed[at + 3] };
  }
  return triangles;
}

/** The arrays' memory, to transfer; each array here owns a buffer of its own. */
const buffersOf = (...arrays: ArrayBufferView[]): ArrayBuffer[] => arrays.map((array) => array.buffer as ArrayBuffer);

/** The reply in its wire form, with the buffers to transfer. */
export function packReply(reply: WorkerReply): { message: WireReply; transfer: ArrayBuffer[] } {
  switch (reply.type) {
    case 'mesh-result': {
      const message = {
        ...reply,
        nodes: packPoints(reply.nodes),
        triangles: packTriangles(reply.triangles, false),
        triMinAngles: Float64Array.from(reply.triMinAngles),
      };
      return { message, transfer: buffersOf(message.nodes, message.triangles, message.triMinAngles) };
    }
    case 'solve-result': {
      const message = {
        ...reply,
        temperatures: Float64Array.from(reply.temperatures),
        heat_fluxes: packFluxes(reply.heat_fluxes),
        mesh: { nodes: packPoints(reply.mesh.nodes), triangles: packTriangles(reply.mesh.triangles, true) },
      };
      const { temperatures, heat_fluxes, mesh } = message;
      return { message, transfer: buffersOf(temperatures, heat_fluxes, mesh.nodes, mesh.triangles) };
    }
    case 'assembled': {
      const message = { ...reply, nodes: packPoints(reply.nodes), triangles: packTriangles(reply.triangles, true) };
      const { values, colIdx, rowPtr, F, nodes, triangles } = message;
      return { message, transfer: buffersOf(values, colIdx, rowPtr, F, nodes, triangles) };
    }
    default:
      return { message: reply, transfer: [] };
  }
}

/** `unpack` of a packed field; anything else (a message that is not the worker's) stays as it came. */
function unpacked<A extends Float64Array | Uint32Array>(field: unknown, kind: { new (length: number): A }, unpack: (packed: A) => unknown): unknown {
  return field instanceof kind ? unpack(field) : field;
}

/** The records of the message table from a wire reply; it never throws, whatever arrives. */
export function unpackReply(message: WireReply): WorkerReply {
  switch (message?.type) {
    case 'mesh-result':
      return {
        ...message,
        nodes: unpacked(message.nodes, Float64Array, unpackPoints),
        triangles: unpacked(message.triangles, Uint32Array, unpackCorners),
        triMinAngles: unpacked(message.triMinAngles, Float64Array, (a) => Array.from(a)),
      } as WorkerReply;
    case 'solve-result': {
      const mesh = message.mesh as Partial<PackedMesh> | undefined;
      return {
        ...message,
        temperatures: unpacked(message.temperatures, Float64Array, (a) => Array.from(a)),
        heat_fluxes: unpacked(message.heat_fluxes, Float64Array, unpackFluxes),
        mesh: mesh && { nodes: unpacked(mesh.nodes, Float64Array, unpackPoints), triangles: unpacked(mesh.triangles, Uint32Array, unpackTriangles) },
      } as WorkerReply;
    }
    case 'assembled':
      return {
        ...message,
        nodes: unpacked(message.nodes, Float64Array, unpackPoints),
        triangles: unpacked(message.triangles, Uint32Array, unpackTriangles),
      } as WorkerReply;
    default:
      return message;
  }
}
