// Loads the mesher module (WebAssembly, which holds the direct solver too) once per context: the page, a module
// worker, or a Node test. The binary is always fetched here and handed to the
// generated loader, whose own environment detection knows neither module
// workers nor Node's fetch.
import type { MesherModule } from './types';

const ASSET_DIR = '/assets/';
export const MESHER_SCRIPT_FILE = 'vandrel-mesher.mjs';
export const MESHER_BINARY_FILE = 'vandrel-mesher.wasm';

/** Where the module's loader script and binary come from. */
export interface MesherSource {
  scriptUrl: string;
  wasmBinary(): Promise<ArrayBuffer | Uint8Array>;
}

type MesherFactory = (options: { wasmBinary: ArrayBuffer | Uint8Array }) => Promise<MesherModule>;

/** The module's files under "/assets/", resolved against `base` (the loading script by default). */
export function assetSource(base: string = import.meta.url): MesherSource {
  const url = (file: string) => new URL(ASSET_DIR + file, base).href;
  return {
    scriptUrl: url(MESHER_SCRIPT_FILE),
    async wasmBinary() {
      const response = await fetch(url(MESHER_BINARY_FILE));
      if (!response.ok) throw new Error(`${MESHER_BINARY_FILE}: HTTP ${response.status}`);
      return response.arrayBuffer();
    },
  };
}

let source: MesherSource | undefined;
let loaded: Promise<MesherModule> | undefined;
let instance: MesherModule | undefined;

/** Replaces where this context loads the module from (Node tests and tools); call before the first load. */
export function useMesherSource(replacement: MesherSource): void {
  source = replacement;
}

async function instantiate(from: MesherSource): Promise<MesherModule> {
  const [script, wasmBinary] = await Promise.all([
    import(/* @vite-ignore */ from.scriptUrl) as Promise<{ default: MesherFactory }>,
    from.wasmBinary(),
  ]);
  return script.default({ wasmBinary });
}

/** The context's one module instance; a failed load may be retried by calling again. */
export function loadMesherModule(): Promise<MesherModule> {
  loaded ??= instantiate(source ?? assetSource()).then(
    (module) => (instance = module),
    (error: unknown) => {
      loaded = undefined;
      throw error;
    },
  );
  return loaded;
}

/** The instance once a load has finished, for callers that cannot wait (the direct solver). */
export function loadedMesherModule(): MesherModule | undefined {
  return instance;
}
