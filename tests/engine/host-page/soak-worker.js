import { instanceLine } from './instance-run.mjs';

// A failure outside the instances' own cases (the module would not load or
// compile) still gives a line, so no lane waits for ever.
self.onmessage = async ({ data: { cases, instances } }) => {
  try {
    const binary = await (await fetch('/assets/vandrel-mesher.wasm')).arrayBuffer();
    const { default: createModule } = await import('/assets/vandrel-mesher.mjs');
    for (let instance = 0; instance < instances; instance++) {
      self.postMessage({ line: await instanceLine(createModule, binary, cases) });
    }
  } catch (error) {
    self.postMessage({ line: `error:lane:${String(error).replace(/\s+/g, '_')}` });
  }
  self.postMessage({ done: true });
};
