import { beforeEach, describe, expect, test, vi } from 'vitest';

const host = vi.hoisted(() => ({ desktop: true, invoke: vi.fn() }));
vi.mock('../model/host-bridge', () => ({
  isDesktopApp: () => host.desktop,
  invokeHost: (command: string, args?: unknown) => host.invoke(command, args),
}));

const { checkNativeGPU, solveCGNative } = await import('./native-bridge');

beforeEach(() => {
  host.desktop = true;
  host.invoke.mockReset();
});

describe('checkNativeGPU', () => {
  test('names the host adapter', async () => {
    host.invoke.mockResolvedValue('SwiftShader Device (Vulkan)');
    expect(await checkNativeGPU()).toEqual({ available: true, adapterName: 'SwiftShader Device (Vulkan)' });
    expect(host.invoke).toHaveBeenCalledWith('check_gpu', undefined);
  });

  test.each([
    { what: 'outside the desktop host', arrange: () => (host.desktop = false) },
    { what: 'without an adapter', arrange: () => host.invoke.mockRejectedValue('No GPU adapter available') },
  ])('answers unavailable $what', async ({ arrange }) => {
    arrange();
    expect(await checkNativeGPU()).toEqual({ available: false });
  });
});

describe('solveCGNative', () => {
  test('sends plain arrays and answers a 64-bit array', async () => {
    host.invoke.mockResolvedValue([1.5, 2.5]);
    const x = await solveCGNative(new Float64Array([2, 2]), new Int32Array([0, 1]), new Int32Array([0, 1, 2]), new Float64Array([3, 5]), 2, 0, 1e-10);
    expect(x).toBeInstanceOf(Float64Array);
    expect(Array.from(x)).toEqual([1.5, 2.5]);
    expect(host.invoke).toHaveBeenCalledWith('solve_gpu', {
      values: [2, 2],
      colIdx: [0, 1],
      rowPtr: [0, 1, 2],
      rhs: [3, 5],
      n: 2,
      maxIter: 0,
      tolerance: 1e-10,
    });
  });

  test('a null (non-finite on the host) is a failure, never 0 °C', async () => {
    host.invoke.mockResolvedValue([1, null]);
    await expect(solveCGNative([1, 1], [0, 1], [0, 1, 2], [1, 1], 2, 0, 0)).rejects.toThrow('GPU solver produced non-finite values');
  });

  test('a short answer is a failure', async () => {
    host.invoke.mockResolvedValue([1]);
    await expect(solveCGNative([1, 1], [0, 1], [0, 1, 2], [1, 1], 2, 0, 0)).rejects.toThrow('GPU solver answered 1 values for 2 unknowns');
  });

  test('rejects with the host error text', async () => {
    host.invoke.mockRejectedValue(new Error('GPU solver diverged (numerical breakdown)'));
    await expect(solveCGNative([1], [0], [0, 1], [1], 1, 0, 0)).rejects.toThrow('GPU solver diverged (numerical breakdown)');
  });
});
