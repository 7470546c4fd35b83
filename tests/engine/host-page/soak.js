// Runs the soak's plan in the host's web process as the application uses the
// module there: the first lane on the page's own thread, as the solver
// validation meshes, and each further lane in a module worker, as a
// calculation does; every lane makes fresh instances of the mesher module one
// after the other, in turns with the others, and each instance's line goes
// back to the host as it comes.
import { runLane } from './soak-lane.js';

const host = window.__VANDREL_HOST__;
const report = (line) => host.invoke('soak_line', { line });
const failure = (where, error) => `error:${where}:${String(error).replace(/\s+/g, '_')}`;

function workerLane(plan) {
  return new Promise((resolve) => {
    const worker = new Worker('/soak-worker.js', { type: 'module' });
    let pending = Promise.resolve();
    worker.onmessage = ({ data }) => {
      pending = pending.then(() => (data.line === undefined ? undefined : report(data.line)));
      if (data.done) pending.then(resolve);
    };
    // A worker that fails to load gives one line, and the count tells.
    worker.onerror = (event) => {
      event.preventDefault();
      pending = pending.then(() => report(failure('worker', event.message))).then(resolve);
    };
    worker.postMessage({ cases: plan.cases, instances: plan.instances });
  });
}

try {
  const plan = await host.invoke('soak_plan');
  const workers = Array.from({ length: plan.lanes - 1 }, () => workerLane(plan));
  await Promise.all([runLane(plan.cases, plan.instances, report), ...workers]);
} catch (error) {
  await report(failure('page', error));
}
document.getElementById('state').textContent = 'done';
await host.invoke('soak_done');
