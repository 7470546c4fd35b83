// Runs the soak's plan in the host's web process: each lane is a module
// worker, as the application meshes and solves in one, that makes fresh
// instances of the mesher module one after the other; every instance's line
// goes back to the host as it comes.
const host = window.__VANDREL_HOST__;
const report = (line) => host.invoke('soak_line', { line });
const failure = (where, error) => `error:${where}:${String(error).replace(/\s+/g, '_')}`;

function lane(plan) {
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
  await Promise.all(Array.from({ length: plan.lanes }, () => lane(plan)));
} catch (error) {
  await report(failure('page', error));
}
document.getElementById('state').textContent = 'done';
await host.invoke('soak_done');
