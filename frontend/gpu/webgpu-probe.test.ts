import { afterEach, describe, expect, test, vi } from 'vitest';
import { describeAdapter } from './webgpu-probe';

function adapterWith(info: object | undefined, legacy?: () => Promise<object>): GPUAdapter {
  return { info, requestAdapterInfo: legacy } as unknown as GPUAdapter;
}

describe('describeAdapter', () => {
  test.each([
    { info: { vendor: 'google', architecture: 'swiftshader', device: '', description: '' }, name: 'google — swiftshader' },
    { info: { vendor: 'intel', backend: 'vulkan' }, name: 'intel [vulkan]' },
    { info: { vendor: 'a', architecture: 'b', device: 'c', description: 'd' }, name: 'a — b — c — d' },
    { info: { vendor: '', architecture: '' }, name: 'Unknown GPU' },
    { info: undefined, name: 'Unknown GPU' },
  ])('$name', async ({ info, name }) => {
    expect(await describeAdapter(adapterWith(info))).toBe(name);
  });

  test('falls back to the older information call only when nothing was found', async () => {
    expect(await describeAdapter(adapterWith({}, async () => ({ vendor: 'old', backend: 'gl' })))).toBe('old [gl]');
    expect(await describeAdapter(adapterWith({ vendor: 'new' }, async () => ({ vendor: 'old' })))).toBe('new');
    expect(await describeAdapter(adapterWith({}, () => Promise.reject(new Error('gone'))))).toBe('Unknown GPU');
  });
});

describe('checkWebGPU', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  test('without WebGPU answers unavailable, and keeps that answer when WebGPU appears', async () => {
    vi.stubGlobal('navigator', {});
    const { checkWebGPU } = await import('./webgpu-probe');
    const first = await checkWebGPU();
    expect(first).toEqual({ available: false });
    vi.stubGlobal('navigator', { gpu: { requestAdapter: async () => adapterWith({ vendor: 'late' }) } });
    expect(await checkWebGPU()).toBe(first);
  });

  test('asks for high performance first, then without options', async () => {
    const requests: unknown[] = [];
    const gpu = {
      requestAdapter: async (options?: unknown) => {
        requests.push(options);
        return options ? null : adapterWith({ vendor: 'any' });
      },
    };
    vi.stubGlobal('navigator', { gpu });
    const { checkWebGPU } = await import('./webgpu-probe');
    expect(await checkWebGPU()).toEqual({ available: true, adapterName: 'any' });
    expect(requests).toEqual([{ powerPreference: 'high-performance' }, undefined]);
  });

  test('a failing adapter request answers unavailable', async () => {
    vi.stubGlobal('navigator', { gpu: { requestAdapter: () => Promise.reject(new Error('blocked')) } });
    const { checkWebGPU } = await import('./webgpu-probe');
    expect(await checkWebGPU()).toEqual({ available: false });
  });
});
