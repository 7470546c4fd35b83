import { MessageChannel } from 'node:worker_threads';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { MeshSettings } from '../model/types';
import type { WorkerReply, WorkerRequestBody } from './messages';
import * as realMesher from '../mesh/generate';
import { meshFingerprint } from './fingerprint';
import type { WireReply } from './reply-packing';
import { createSolverService, type MesherApi } from './solver-service';
import { loadBuiltModule } from './testing/built-module';
import { fakeMesher, type FakeMesher } from './testing/fake-mesher';
import { rectangle } from './testing/grid-mesh';
import { SolverWorkerClient, type WorkerPort } from './worker-client';
import type { SolverBC } from './types';

// The fake mesher loads nothing; the direct solver needs the module.
beforeAll(loadBuiltModule);

const regions = [rectangle('r1', 'm', 0, 40, 0, 20)];
const materials = [{ id: 'm', conductivity: 1 }];
const bcs: SolverBC[] = [
  { id: 'in', type: 'convective', temperature: 20, filmCoefficient: 8, tag: 'interior', edges: [{ regionId: 'r1', edgeIndex: 0 }] },
  { id: 'out', type: 'convective', temperature: 0, filmCoefficient: 25, tag: 'exterior', edges: [{ regionId: 'r1', edgeIndex: 2 }] },
];
const projectSettings: MeshSettings = { refinementLevel: 3, minAngle: 20, maxArea: 0 };
const sliderSettings: MeshSettings = { ...projectSettings, minEdgeLength: 0.5, maxEdgeLength: 10 };
const meshPreview = { type: 'mesh', regions, refinementLevel: 3, maxEdgeLength: 10, minEdgeLength: 0.5, minAngle: 20, maxArea: 0 } as const;
const solveWith = (solver: string | undefined, meshSettings = projectSettings, extra: Partial<{ maxIterations: number }> = {}) =>
  ({
    type: 'solve',
    regions,
    bcs,
    materials,
    meshSettings,
    solverSettings: { maxIterations: 5000, convergenceTolerance: 1e-10, solver, ...extra },
  }) as WorkerRequestBody;

const channels: MessageChannel[] = [];
afterEach(() => channels.splice(0).forEach((c) => c.port1.close()));

/** Client and service joined by a real message channel: replies are cloned and transferred as in a worker. */
function connect<M extends MesherApi = FakeMesher>(mesher: M = fakeMesher() as unknown as M) {
  const channel = new MessageChannel();
  channels.push(channel);
  const sent: { reply: WireReply; transfer: ArrayBuffer[] }[] = [];
  const service = createSolverService(mesher, (reply, transfer) => {
    sent.push({ reply, transfer });
    channel.port2.postMessage(reply, transfer);
  });
  channel.port2.on('message', (request) => void service.handle(request));
  const client = new SolverWorkerClient(channel.port1 as unknown as WorkerPort);
  return { client, mesher, sent, service };
}

async function collect(client: SolverWorkerClient, request: WorkerRequestBody) {
  const replies: WorkerReply[] = [];
  const final = await client.request(request, (reply) => replies.push(reply));
  return { messages: replies.map((r) => ('message' in r ? r.message : r.type)), replies, final };
}

describe('mesh requests', () => {
  it('answers a progress text and the mesh with its counts and quality', async () => {
    const { client } = connect();
    const { messages, final } = await collect(client, meshPreview);
    expect(messages).toEqual(['Generating mesh...']);
    expect(final.type).toBe('mesh-result');
    if (final.type !== 'mesh-result') return;
    expect(final.nodeCount).toBe(final.nodes.length);
    expect(final.elementCount).toBe(final.triangles.length);
    expect(Object.keys(final.triangles[0])).toEqual(['n0', 'n1', 'n2']);
    expect(final.triMinAngles).toHaveLength(final.elementCount);
    expect(final.quality.totalTriangles).toBe(final.elementCount);
  });

  const settingCases: { name: string; request: object; expected: [number, number, number, number] }[] = [
    { name: 'all given', request: { refinementLevel: 1, maxEdgeLength: 7, minEdgeLength: 1, minAngle: 25, maxArea: 3 }, expected: [7, 1, 25, 3] },
    { name: 'edge length from refinement level 2', request: { refinementLevel: 2 }, expected: [10, 0, 20, 0] },
    { name: 'no level either', request: {}, expected: [5, 0, 20, 0] },
    { name: 'fall-backs from meshSettings', request: { meshSettings: { minEdgeLength: 2, minAngle: 30, maxArea: 9 } }, expected: [5, 2, 30, 9] },
    { name: 'zero is a value', request: { maxEdgeLength: 4, minAngle: 0, maxArea: 0, meshSettings: { minAngle: 30, maxArea: 9 } }, expected: [4, 0, 0, 0] },
  ];
  it.each(settingCases)('meshes with the resolved settings: $name', async ({ request, expected }) => {
    const { client, mesher } = connect();
    await client.request({ type: 'mesh', regions, ...request } as WorkerRequestBody);
    const call = mesher.calls[0];
    expect([call.maxEdge, call.minEdge, call.minAngle, call.maxArea]).toEqual(expected);
  });

  it('answers an empty mesh with zero counts, where a solve fails', async () => {
    const { client } = connect();
    const empty = await client.request({ type: 'mesh', regions: [] });
    expect(empty).toMatchObject({ type: 'mesh-result', nodeCount: 0, elementCount: 0, quality: { totalTriangles: 0, minAngle: 0 } });
    const solve = await client.request({ ...solveWith('cholesky'), regions: [] } as WorkerRequestBody);
    expect(solve).toMatchObject({ type: 'error', message: 'No triangles generated', errorType: 'unknown' });
  });
});

describe('solve requests', () => {
  const cholesky = [
    'Generating mesh...',
    'Mesh: 45 nodes, 64 elements',
    'Assembling stiffness matrix...',
    'Applying boundary conditions...',
    'Solving (Cholesky direct)...',
    'Computing heat fluxes...',
  ];

  it('reports the direct solve in order and answers the post-processed result', async () => {
    const { client } = connect();
    const { messages, final } = await collect(client, solveWith('cholesky'));
    expect(messages).toEqual(cholesky);
    expect(final.type).toBe('solve-result');
    if (final.type !== 'solve-result') return;
    const U = 1 / (1 / 8 + 0.02 + 1 / 25);
    expect(final.u_factor).toBeCloseTo(U, 9);
    expect(final.mesh.nodes).toHaveLength(45);
    expect(final.temperatures).toHaveLength(45);
  });

  it.each([['cg'], ['cg-webgpu'], [undefined]])('runs conjugate gradients for solver %s', async (solver) => {
    const { client } = connect();
    const { replies, final } = await collect(client, solveWith(solver));
    expect(final.type).toBe('solve-result');
    const solving = replies.slice(4, -1);
    expect(solving[0]).toMatchObject({ message: 'Solving (CG iterative)...', iter: 0, maxIter: 5000 });
    expect(solving[0]).not.toHaveProperty('residual');
    const iteration = solving[1] as { message: string; iter: number; maxIter: number; residual: number };
    expect(iteration.message).toMatch(/^Solving\.\.\. iteration 1\/5000 \(residual: \d\.\d\de[+-]\d+\)$/);
    expect(iteration).toMatchObject({ iter: 1, maxIter: 5000 });
    expect(replies[replies.length - 1]).toMatchObject({ message: 'Computing heat fluxes...' });
  });

  it('solves a conductivity mistyped as 1e-21 W/mK as the physics says: all of the drop across the solid', async () => {
    const { client } = connect();
    const films = [{ ...bcs[0], filmCoefficient: 7.69 }, bcs[1]];
    const final = await client.request({ ...solveWith('cholesky'), bcs: films, materials: [{ id: 'm', conductivity: 1e-21 }] } as WorkerRequestBody);
    expect(final.type).toBe('solve-result');
    if (final.type !== 'solve-result') return;
    // Beside 2e19 m²K/W of solid the films hold nothing back: 20 °C at y = 0 falling linearly to 0 °C at y = 20 mm.
    final.temperatures.forEach((t, i) => expect(t).toBeCloseTo(20 * (1 - final.mesh.nodes[i].y / 20), 9));
  });

  it('reuses the preview mesh only when the project settings hold the same five values', async () => {
    const { client, mesher } = connect();
    await client.request(meshPreview);
    const hit = await collect(client, solveWith('cholesky', sliderSettings));
    expect(hit.messages[0]).toBe('Reusing cached mesh...');
    expect(hit.messages[1]).toBe('Mesh: 15 nodes, 16 elements');
    const miss = await collect(client, solveWith('cholesky', projectSettings));
    expect(miss.messages[0]).toBe('Generating mesh...');
    expect(mesher.calls).toHaveLength(2);
    const moved = await collect(client, solveWith('cholesky', { ...sliderSettings, maxEdgeLength: 10.5 }));
    expect(moved.messages[0]).toBe('Generating mesh...');
    const again = await collect(client, solveWith('cholesky', sliderSettings));
    expect(again.messages[0]).toBe('Reusing cached mesh...'); // a calculation never replaces the cache
  });

  const failures: { name: string; request: WorkerRequestBody; message: string | RegExp; errorType: string }[] = [
    {
      name: 'missing material',
      request: { ...solveWith('cholesky'), materials: [] } as WorkerRequestBody,
      message: 'Region "r1" references non-existent material "m"',
      errorType: 'AssemblyError',
    },
    {
      name: 'iteration limit',
      request: solveWith('cg', projectSettings, { maxIterations: 2 }),
      message: /^CG solver did not converge after 2 iterations/,
      errorType: 'ConvergenceError',
    },
    {
      name: 'floating model',
      request: { ...solveWith('cholesky'), bcs: [{ ...bcs[0], type: 'adiabatic' }] } as WorkerRequestBody,
      message: 'Matrix is singular or not positive-definite',
      errorType: 'SingularMatrixError',
    },
    {
      name: 'temperatures at the edge of double precision, where the direct solve overflows',
      request: { ...solveWith('cholesky'), bcs: bcs.map((bc) => ({ ...bc, type: 'fixed_temp', temperature: 1e308 })) } as WorkerRequestBody,
      message: /^Direct solver: the solution at node \d+ is not finite \(inf\); the system's values are too far apart in size$/,
      errorType: 'unknown',
    },
  ];
  it.each(failures)('fails with its class name: $name, then takes the next request', async ({ request, message, errorType }) => {
    const { client } = connect();
    const final = await client.request(request);
    expect(final.type).toBe('error');
    if (final.type !== 'error') return;
    expect(final.message).toMatch(message);
    expect(final.errorType).toBe(errorType);
    expect((await client.request(solveWith('cholesky'))).type).toBe('solve-result');
  });
});

describe('the GPU road', () => {
  it('assembles, hands the arrays over, and post-processes temperatures on a re-meshed model', async () => {
    const { client, sent } = connect();
    const { messages, final } = await collect(client, { type: 'mesh-and-assemble', regions, bcs, materials, meshSettings: projectSettings });
    expect(messages).toEqual(cholesky());
    expect(final.type).toBe('assembled');
    if (final.type !== 'assembled') return;
    expect(final.values).toBeInstanceOf(Float64Array);
    expect(final.colIdx).toBeInstanceOf(Int32Array);
    expect(final.rowPtr).toHaveLength(final.N + 1);
    expect(final.triangles[0]).toHaveProperty('region_index');
    const own = sent[sent.length - 1];
    expect(own.transfer).toHaveLength(6);
    // The worker gave up its copies, the mesh's included.
    const assembled = own.reply as Extract<WireReply, { type: 'assembled' }>;
    const arrays = [assembled.values, assembled.colIdx, assembled.rowPtr, assembled.F, assembled.nodes, assembled.triangles];
    expect(arrays.map((a) => a.byteLength)).toEqual([0, 0, 0, 0, 0, 0]);

    const second = await client.request({ type: 'mesh-and-assemble', regions, bcs, materials, meshSettings: projectSettings });
    expect(second.type === 'assembled' && second.values.length).toBe(final.values.length);

    const { solveCholesky } = await import('./cholesky');
    const temperatures = Array.from(solveCholeskyFromCsr(final, solveCholesky));
    const post = await collect(client, { type: 'postprocess', temperatures, regions, bcs, materials, meshSettings: projectSettings });
    expect(post.messages).toEqual([]);
    expect(post.final).toMatchObject({ type: 'solve-result' });
    expect(post.final.type === 'solve-result' && post.final.u_factor).toBeCloseTo(1 / (1 / 8 + 0.02 + 1 / 25), 9);
  });

  it('refuses temperatures whose count does not match the mesh', async () => {
    const { client } = connect();
    const final = await client.request({ type: 'postprocess', temperatures: [1, 2, 3], regions, bcs, materials, meshSettings: projectSettings });
    expect(final).toMatchObject({ type: 'error', errorType: 'unknown', message: 'Temperatures do not match the mesh: expected 45 values, got 3' });
    // The GPU solver's own Float64Array of the right count is as good as a plain list.
    const typed = await client.request({
      type: 'postprocess',
      temperatures: new Float64Array(45).fill(10) as unknown as number[],
      regions,
      bcs,
      materials,
      meshSettings: projectSettings,
    });
    expect(typed).toMatchObject({ type: 'solve-result', min_temp: 10, max_temp: 10 });
  });

  function cholesky() {
    return ['Generating mesh...', 'Mesh: 45 nodes, 64 elements', 'Assembling stiffness matrix...'];
  }
});

describe('ordering and routing', () => {
  it('holds requests until the mesher has loaded, then answers them in arrival order', async () => {
    let loaded!: () => void;
    const { client } = connect(fakeMesher(new Promise<void>((done) => (loaded = done))));
    const order: string[] = [];
    const solve = client.request(solveWith('cholesky')).then((r) => order.push(`solve:${r.type}`));
    const mesh = client.request(meshPreview).then((r) => order.push(`mesh:${r.type}`));
    await new Promise((done) => setTimeout(done, 20));
    expect(order).toEqual([]);
    loaded();
    await Promise.all([solve, mesh]);
    expect(order).toEqual(['solve:solve-result', 'mesh:mesh-result']);
  });

  it('gives each of two callers in flight only its own replies, errors included', async () => {
    const { client } = connect();
    const calculation: WorkerReply[] = [];
    const preview: WorkerReply[] = [];
    const failing: WorkerReply[] = [];
    const done = Promise.all([
      client.request(solveWith('cg'), (r) => calculation.push(r)).then((r) => calculation.push(r)),
      client.request({ type: 'mesh', regions: [rectangle('x', 'm', 0, 1, 0, 1)] }, (r) => preview.push(r)).then((r) => preview.push(r)),
      client.request({ ...solveWith('cholesky'), materials: [] } as WorkerRequestBody, (r) => failing.push(r)).then((r) => failing.push(r)),
    ]);
    await done;
    expect(calculation.every((r) => r.type === 'solve-progress' || r.type === 'solve-result')).toBe(true);
    expect(calculation.at(-1)!.type).toBe('solve-result');
    expect(preview.map((r) => r.type)).toEqual(['mesh-progress', 'mesh-result']);
    expect(failing.at(-1)).toMatchObject({ type: 'error', errorType: 'AssemblyError' });
    expect(new Set(calculation.map((r) => r.id)).size).toBe(1);
    expect(client.pendingCount).toBe(0);
  });

  it('answers no reply to a message of another type', async () => {
    const { service, sent } = connect();
    await service.handle({ type: 'bogus', id: 9 } as never);
    expect(sent).toEqual([]);
  });
});

function solveCholeskyFromCsr(
  system: { values: Float64Array; colIdx: Int32Array; rowPtr: Int32Array; F: Float64Array; N: number },
  solve: typeof import('./cholesky').solveCholesky,
) {
  const coo = new Map<number, Map<number, number>>();
  for (let r = 0; r < system.N; r++) {
    const row = new Map<number, number>();
    for (let p = system.rowPtr[r]; p < system.rowPtr[r + 1]; p++) row.set(system.colIdx[p], system.values[p]);
    coo.set(r, row);
  }
  return solve(coo, system.F, system.N);
}

describe('with the real mesher module', () => {
  it('pairs GPU-road temperatures with a re-meshed model exactly as a direct solve does', async () => {
    const { client } = connect(realMesher);
    const request = { regions, bcs, materials, meshSettings: projectSettings };
    const assembled = await client.request({ type: 'mesh-and-assemble', ...request });
    if (assembled.type === 'error') throw new Error(assembled.message);
    const { solveCholesky } = await import('./cholesky');
    const temperatures = Array.from(solveCholeskyFromCsr(assembled, solveCholesky));
    const post = await client.request({ type: 'postprocess', temperatures, ...request });
    const direct = await client.request(solveWith('cholesky'));
    expect(post.type).toBe('solve-result');
    expect(direct.type).toBe('solve-result');
    if (post.type !== 'solve-result' || direct.type !== 'solve-result') return;
    expect(post.mesh).toEqual(direct.mesh);
    expect(post.total_heat_flow).toBeCloseTo(direct.total_heat_flow, 9);
  });
});

describe('meshFingerprint', () => {
  it('writes ids, vertices and the five settings in a fixed order, leaving missing ones out', () => {
    const fingerprint = meshFingerprint([{ id: 'r1', materialId: 'ignored', vertices: [{ x: 0.1, y: 2 }, { x: 1e-7, y: -3 }] }], {
      maxArea: 0,
      minAngle: 20,
      refinementLevel: 3,
      maxEdgeLength: 2.5,
    });
    expect(fingerprint).toBe(
      '{"geo":[{"id":"r1","vertices":[[0.1,2],[1e-7,-3]]}],"settings":{"refinementLevel":3,"maxEdgeLength":2.5,"minAngle":20,"maxArea":0}}',
    );
  });
});
