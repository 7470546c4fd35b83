import { runLane } from './soak-lane.js';

self.onmessage = async ({ data: { cases, instances } }) => {
  await runLane(cases, instances, (line) => self.postMessage({ line }));
  self.postMessage({ done: true });
};
