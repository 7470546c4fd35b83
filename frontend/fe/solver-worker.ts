// Entry of the background module worker: meshing and solving off the page's thread.

/// <reference lib="webworker" />
import * as mesher from '../mesh/generate';
import type { WorkerRequest } from './messages';
import { createSolverService } from './solver-service';

const scope = self as unknown as DedicatedWorkerGlobalScope;

const service = createSolverService(mesher, (message, transfer) => scope.postMessage(message, transfer));

scope.addEventListener('message', (event: MessageEvent<WorkerRequest>) => {
  void service.handle(event.data);
});
