/// <reference lib="webworker" />
import { runMeshCheck } from './check';

void runMeshCheck().then((result) => (self as unknown as DedicatedWorkerGlobalScope).postMessage(result));
