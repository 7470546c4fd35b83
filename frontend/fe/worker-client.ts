// The page's one door to the shared background worker. Requests get an id and
// each reply is handed only to the caller whose request carries that id, so a
// preview, a group solve and a calculation can be in flight together.

import type { FinalReply, WorkerReply, WorkerRequestBody } from './messages';
import { isFinalReply } from './messages';
import { unpackReply, type WireReply } from './reply-packing';

/** What the client needs of a worker (a DOM Worker, or a stand-in under test). */
export interface WorkerPort {
  postMessage(message: unknown): void;
  addEventListener(type: 'message', listener: (event: MessageEvent) => void): void;
  addEventListener(type: 'error', listener: (event: ErrorEvent | Event) => void): void;
}

/** Replies that a request of each type can receive. */
export type ReplyOf<T extends WorkerRequestBody['type']> = Extract<
  WorkerReply,
  {
    type: T extends 'mesh'
      ? 'mesh-progress' | 'mesh-result' | 'error'
      : T extends 'mesh-and-assemble'
        ? 'solve-progress' | 'assembled' | 'error'
        : 'solve-progress' | 'solve-result' | 'error';
  }
>;

type Listener = (reply: WorkerReply) => void;

export class SolverWorkerClient {
  private nextId = 1;
  private readonly listeners = new Map<number, Listener>();
  /** Set once the worker script failed: the worker is gone and will never answer again. */
  private failure: string | null = null;

  constructor(private readonly worker: WorkerPort) {
    worker.addEventListener('message', (event) => this.route(event.data as WireReply));
    // A worker that cannot start answers nothing; end every waiting request instead of leaving it open.
    worker.addEventListener('error', (event) => {
      const detail = 'message' in event && event.message ? event.message : 'the worker script failed';
      this.failure = `Solver worker failed: ${detail}`;
      for (const id of [...this.listeners.keys()]) this.answerFailure(id);
    });
  }

  /**
   * Sends a request; `onReply` receives its progress replies and then its one
   * final reply, after which it is dropped. Returns the request's id.
   */
  post<R extends WorkerRequestBody>(request: R, onReply: (reply: ReplyOf<R['type']>) => void): number {
    const id = this.nextId++;
    this.listeners.set(id, onReply as Listener);
    if (this.failure !== null) {
      // Posted to a dead worker it would wait for ever; the caller hears the failure once `post` returned.
      queueMicrotask(() => this.answerFailure(id));
      return id;
    }
    this.worker.postMessage({ ...request, id });
    return id;
  }

  /** Like `post`, resolving with the final reply (an "error" reply included). */
  request<R extends WorkerRequestBody>(
    request: R,
    onProgress: (reply: ReplyOf<R['type']>) => void = () => {},
  ): Promise<Extract<ReplyOf<R['type']>, FinalReply>> {
    return new Promise((resolve) => {
      this.post(request, (reply) => {
        if (isFinalReply(reply)) resolve(reply as Extract<ReplyOf<R['type']>, FinalReply>);
        else onProgress(reply);
      });
    });
  }

  /** Requests sent and not yet answered with a final reply. */
  get pendingCount(): number {
    return this.listeners.size;
  }

  private answerFailure(id: number): void {
    this.route({ id, type: 'error', message: this.failure ?? '', errorType: 'unknown' });
  }

  private route(message: WireReply): void {
    const listener = this.listeners.get(message?.id);
    if (!listener) return;
    const reply = unpackReply(message);
    if (isFinalReply(reply)) this.listeners.delete(reply.id);
    listener(reply);
  }
}

/** The module worker from the page's asset directory, behind its client. */
export function createSolverWorkerClient(): SolverWorkerClient {
  const worker = new Worker(new URL('./solver-worker.ts', import.meta.url), { type: 'module', name: 'vandrel-solver' });
  return new SolverWorkerClient(worker);
}
