import { runMeshCheck, type MeshCheck } from './check';

declare global {
  interface Window {
    mesherChecks?: Promise<{ page: MeshCheck; worker: MeshCheck }>;
  }
}

function inWorker(): Promise<MeshCheck> {
  const worker = new Worker(new URL('./worker.ts', import.meta.url), { type: 'module' });
  return new Promise((resolve, reject) => {
    worker.onmessage = (event: MessageEvent<MeshCheck>) => resolve(event.data);
    worker.onerror = (event) => reject(new Error(event.message || 'worker failed to start'));
  });
}

window.mesherChecks = Promise.all([runMeshCheck(), inWorker()]).then(([page, worker]) => ({ page, worker }));
