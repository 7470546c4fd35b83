// A stand-in for the worker client: records each request and answers it with
// the replies a script gives for it (progress replies first, the final last).

import type { WorkerReplyBody, WorkerRequestBody } from '../../fe/messages';

export type Script = (request: WorkerRequestBody) => WorkerReplyBody[];

export class FakeClient {
  readonly requests: WorkerRequestBody[] = [];

  constructor(private readonly script: Script) {}

  request(body: WorkerRequestBody, onProgress: (reply: never) => void = () => {}): Promise<never> {
    this.requests.push(body);
    const replies = this.script(body);
    for (const reply of replies.slice(0, -1)) onProgress(reply as never);
    return Promise.resolve(replies[replies.length - 1] as never);
  }
}
