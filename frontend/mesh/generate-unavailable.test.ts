import { expect, it, vi } from 'vitest';
import { generateMesh, MESH_ENGINE_MARKER, MESHING_UNAVAILABLE_MESSAGE } from './generate';
import { useMesherSource } from './loader';
import { builtMesherSource } from './test-support';

it('fails every call with the unavailability error after one failed load', async () => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  const wasmBinary = vi.fn(() => Promise.reject(new Error('HTTP 404')));
  useMesherSource({ scriptUrl: builtMesherSource().scriptUrl, wasmBinary });

  await expect(generateMesh([], 5)).rejects.toThrow(new Error(MESHING_UNAVAILABLE_MESSAGE));
  await expect(generateMesh([], 5)).rejects.toThrow(new Error(MESHING_UNAVAILABLE_MESSAGE));
  expect(wasmBinary).toHaveBeenCalledTimes(1);
  expect(warn).toHaveBeenCalledTimes(1);
  expect(MESHING_UNAVAILABLE_MESSAGE).toMatch(/^Meshing unavailable: /);
  expect(MESHING_UNAVAILABLE_MESSAGE).toContain(MESH_ENGINE_MARKER);
});
