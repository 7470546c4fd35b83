// The page solver's steps that need no real GPU: adapter failures, the early
// exit on a zero right-hand side, and the arithmetic self-test's verdict.
import { describe, expect, test, vi } from 'vitest';
import { toDoubleSingle } from './double-single';
import { SELF_TEST_CASES, selfTestInput, selfTestPasses } from './self-test';
import { solveCGWebGPU } from './webgpu-solver';

function fakeGpu() {
  const device = {
    limits: { maxStorageBufferBindingSize: 1 << 27, maxBufferSize: 1 << 28, maxComputeWorkgroupsPerDimension: 65535 },
    pushErrorScope: vi.fn(),
    popErrorScope: vi.fn(async () => null),
    destroy: vi.fn(),
    createBuffer: vi.fn(() => {
      throw new Error('no GPU work expected');
    }),
  };
  const adapter = {
    limits: { maxComputeInvocationsPerWorkgroup: 256, maxComputeWorkgroupSizeX: 256, maxStorageBuffersPerShaderStage: 8 },
    requestDevice: vi.fn(async () => device),
  };
  return { gpu: { requestAdapter: vi.fn(async () => adapter) } as unknown as GPU, adapter, device };
}

vi.stubGlobal('GPUBufferUsage', { MAP_READ: 1, COPY_SRC: 4, COPY_DST: 8, STORAGE: 128 });

const identity = { values: [1, 1, 1], colIdx: [0, 1, 2], rowPtr: [0, 1, 2, 3] };

describe('solveCGWebGPU without GPU work', () => {
  test('no adapter at all', async () => {
    const gpu = { requestAdapter: async () => null } as unknown as GPU;
    await expect(solveCGWebGPU(identity.values, identity.colIdx, identity.rowPtr, [1, 1, 1], 3, 0, 0, () => {}, gpu)).rejects.toThrow(
      'No WebGPU adapter available',
    );
  });

  test.each([
    { rhs: [0, 0, 0], tolerance: 0 },
    { rhs: [1e-11, 0, 0], tolerance: 0 },
    { rhs: [1e-11, 0, 0], tolerance: Number.NaN },
    { rhs: [1e-11, 0, 0], tolerance: undefined },
    { rhs: [1e-3, 0, 0], tolerance: 1e-2 },
  ])('a right-hand side $rhs below tolerance $tolerance answers zeros after the device request', async ({ rhs, tolerance }) => {
    const { gpu, adapter, device } = fakeGpu();
    const x = await solveCGWebGPU(identity.values, identity.colIdx, identity.rowPtr, rhs, 3, 0, tolerance, () => {}, gpu);
    expect(Array.from(x)).toEqual([0, 0, 0]);
    expect(adapter.requestDevice).toHaveBeenCalledOnce();
    expect(device.createBuffer).not.toHaveBeenCalled();
    expect(device.destroy).toHaveBeenCalledOnce();
  });

  test('no unknowns answer an empty solution after the device request', async () => {
    const { gpu, adapter, device } = fakeGpu();
    const x = await solveCGWebGPU([], [], [0], [], 0, 0, 0, () => {}, gpu);
    expect(x).toEqual(new Float64Array(0));
    expect(adapter.requestDevice).toHaveBeenCalledOnce();
    expect(device.createBuffer).not.toHaveBeenCalled();
    expect(device.destroy).toHaveBeenCalledOnce();
  });

  test('a negative tolerance never takes the early exit', async () => {
    const { gpu, device } = fakeGpu();
    await expect(solveCGWebGPU(identity.values, identity.colIdx, identity.rowPtr, [1e-11, 0, 0], 3, 0, -1, () => {}, gpu)).rejects.toThrow(
      'no GPU work expected',
    );
    expect(device.destroy).toHaveBeenCalledOnce();
  });
});

describe('the arithmetic self-test', () => {
  /** What an exact device answers: each result as the ds pair of its 64-bit value. */
  function exactResults(): Float32Array {
    const input = selfTestInput();
    return Float32Array.from(
      SELF_TEST_CASES.flatMap((_, k) => {
        const [ah, al, bh, bl] = input.subarray(4 * k, 4 * k + 4);
        const a = ah + al;
        const b = bh + bl;
        return Array.from(toDoubleSingle([ah + bh, ah * bh, a + b, a * b, a / b, a + a * b]));
      }),
    );
  }

  test('passes exact arithmetic', () => {
    expect(selfTestPasses(exactResults())).toBe(true);
  });

  test.each([
    { what: 'two_sum error term folded to 0', index: 1 },
    { what: 'two_prod error term folded to 0', index: 3 },
    { what: 'ds_mul low part lost', index: 7 },
    { what: 'ds_div low part lost', index: 9 },
    { what: 'update a + a·b low part lost', index: 23 },
  ])('fails when the $what', ({ index }) => {
    const results = exactResults();
    results[index] = 0;
    expect(selfTestPasses(results)).toBe(false);
  });
});
