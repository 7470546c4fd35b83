// Node-side access to the built mesher module for the tests of this folder.
import { readFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { MESHER_BINARY_FILE, MESHER_SCRIPT_FILE, type MesherSource } from './loader';

const ASSETS = resolve(import.meta.dirname, '../public/assets');

/** The module as scripts/build-wasm.sh left it in frontend/public/assets/. */
export function builtMesherSource(): MesherSource {
  return {
    scriptUrl: pathToFileURL(resolve(ASSETS, MESHER_SCRIPT_FILE)).href,
    wasmBinary: () => readFile(resolve(ASSETS, MESHER_BINARY_FILE)),
  };
}

export function rect(x0: number, y0: number, x1: number, y1: number) {
  return { vertices: [{ x: x0, y: y0 }, { x: x1, y: y0 }, { x: x1, y: y1 }, { x: x0, y: y1 }] };
}
