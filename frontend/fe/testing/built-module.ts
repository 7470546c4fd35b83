// The built module (mesher and direct solver) loaded in this Node context, for
// tests that solve systems they did not mesh with it.
import { loadMesherModule, useMesherSource } from '../../mesh/loader';
import { builtMesherSource } from '../../mesh/test-support';

export async function loadBuiltModule(): Promise<void> {
  useMesherSource(builtMesherSource());
  await loadMesherModule();
}
