import { describe, expect, it } from 'vitest';
import type { WorkerReply } from './messages';
import { seededRandom } from '../model/testing/seeded-random';
import { SolverWorkerClient, type WorkerPort } from './worker-client';

/** A worker stand-in whose replies the test sends by hand, in any order. */
function fakePort() {
  const listeners: Record<string, ((event: never) => void)[]> = { message: [], error: [] };
  const posted: { id: number; type: string }[] = [];
  const port: WorkerPort = {
    postMessage: (message) => posted.push(message as { id: number; type: string }),
    addEventListener: (type: string, listener: (event: never) => void) => listeners[type].push(listener),
  };
  return {
    port,
    posted,
    reply: (data: WorkerReply) => listeners.message.forEach((l) => l({ data } as never)),
    fail: (message: string) => listeners.error.forEach((l) => l({ message } as never)),
  };
}

const regions = [{ id: 'r', materialId: 'm', vertices: [] }];

describe('SolverWorkerClient', () => {
  it('routes interleaved replies by request id and drops a caller after its final reply', () => {
    const worker = fakePort();
    const client = new SolverWorkerClient(worker.port);
    const a: string[] = [];
    const b: string[] = [];
    const idA = client.post({ type: 'mesh', regions }, (r) => a.push(r.type));
    const idB = client.post({ type: 'mesh', regions }, (r) => b.push(r.type));
    expect(worker.posted.map((m) => m.id)).toEqual([idA, idB]);
    expect(idA).not.toBe(idB);

    worker.reply({ id: idB, type: 'mesh-progress', message: 'Generating mesh...' });
    worker.reply({ id: idA, type: 'mesh-progress', message: 'Generating mesh...' });
    worker.reply({ id: idB, type: 'error', message: 'Region 0 has fewer than 3 vertices', errorType: 'unknown' });
    worker.reply({ id: idB, type: 'mesh-progress', message: 'late' });
    worker.reply({ id: 999, type: 'mesh-progress', message: 'stranger' });
    expect(a).toEqual(['mesh-progress']);
    expect(b).toEqual(['mesh-progress', 'error']);
    expect(client.pendingCount).toBe(1);
  });

  it('ends every waiting request with an error when the worker fails', async () => {
    const worker = fakePort();
    const client = new SolverWorkerClient(worker.port);
    const pending = [client.request({ type: 'mesh', regions }), client.request({ type: 'mesh', regions })];
    worker.fail('SyntaxError: bad script');
    for (const reply of await Promise.all(pending)) {
      expect(reply).toMatchObject({ type: 'error', errorType: 'unknown', message: 'Solver worker failed: SyntaxError: bad script' });
    }
    expect(client.pendingCount).toBe(0);
  });

  it('answers a request sent after the worker failed with that failure, not silence', async () => {
    const worker = fakePort();
    const client = new SolverWorkerClient(worker.port);
    worker.fail('NetworkError: script blocked');
    const later = await Promise.race([
      client.request({ type: 'mesh', regions }),
      new Promise((resolve) => setTimeout(() => resolve('no answer'), 100)),
    ]);
    expect(later).toMatchObject({ type: 'error', message: 'Solver worker failed: NetworkError: script blocked' });
    expect(worker.posted).toEqual([]);
    expect(client.pendingCount).toBe(0);
  });

  it('a seeded stream of odd messages reaches only the caller whose id it carries, ends it once, and throws nowhere', () => {
    const random = seededRandom(15);
    const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
    const worker = fakePort();
    const client = new SolverWorkerClient(worker.port);
    const heard = new Map<number, string[]>();
    for (let i = 0; i < 20; i++) {
      const id = client.post({ type: 'mesh', regions }, (reply) => heard.get(id)!.push(reply.type));
      heard.set(id, []);
    }
    const ids = [...heard.keys()];
    const odd = () =>
      pick<unknown>([
        null,
        undefined,
        7,
        'mesh-result',
        [],
        { id: pick(ids) },
        { id: String(pick(ids)), type: 'error' },
        { id: pick([...ids, -1, 1e9, NaN]), type: pick(['mesh-progress', 'mesh-result', 'error', 'solve-result', 'bogus', 42]) },
        { __proto__: { id: pick(ids), type: 'error' } },
      ]);
    for (let i = 0; i < 2000; i++) expect(() => worker.reply(odd() as WorkerReply)).not.toThrow();
    for (const types of heard.values()) {
      const finals = types.filter((t) => t === 'mesh-result' || t === 'error' || t === 'solve-result');
      expect(finals.length).toBeLessThanOrEqual(1);
      if (finals.length === 1) expect(types[types.length - 1]).toBe(finals[0]);
    }
    expect(client.pendingCount).toBe([...heard.values()].filter((t) => !t.some((x) => ['mesh-result', 'error', 'solve-result'].includes(x))).length);
  });
});
