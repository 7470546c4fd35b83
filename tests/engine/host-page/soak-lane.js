import { instanceLine } from './instance-run.mjs';

// The application's page and its worker take turns with the module under
// this lock (frontend/mesh/module-turn.ts); so do the lanes.
const MODULE_LOCK = 'vandrel-mesher-module';

/**
 * Makes `instances` fresh instances one after the other, each in a turn of
 * its own, and hands each one's line to `report`. A failure outside the
 * instances' own cases (the module would not load or compile) still gives a
 * line, so no lane waits for ever.
 */
export async function runLane(cases, instances, report) {
  try {
    const binary = await (await fetch('/assets/vandrel-mesher.wasm')).arrayBuffer();
    const { default: createModule } = await import('/assets/vandrel-mesher.mjs');
    for (let instance = 0; instance < instances; instance++) {
      await report(await navigator.locks.request(MODULE_LOCK, () => instanceLine(createModule, binary, cases)));
    }
  } catch (error) {
    await report(`error:lane:${String(error).replace(/\s+/g, '_')}`);
  }
}
