// The page's GPU conjugate-gradient solver on WebGPU: the same kernels and
// nine-pass iteration as the host's solver, driven from the page.
import { runCgBatches, WEBGPU_PRECISION, type BatchReadback, type CgBatchDevice } from './cg-driver';
import { fromDoubleSingle, toDoubleSingle } from './double-single';
import { kernelText, WORKGROUP_SIZE, type KernelName } from './kernels';
import { SELF_TEST_CASES, SELF_TEST_FLOATS_PER_CASE, selfTestInput, selfTestPasses } from './self-test';
import { requestBestAdapter } from './webgpu-probe';

const STORAGE_BUFFERS_NEEDED = 5;

/** Limits the kernels need above a compatibility-mode adapter's defaults, where the adapter allows them. */
function requiredLimits(adapter: GPUAdapter): Record<string, number> {
  const { limits } = adapter;
  if (
    limits.maxComputeInvocationsPerWorkgroup < WORKGROUP_SIZE ||
    limits.maxComputeWorkgroupSizeX < WORKGROUP_SIZE ||
    limits.maxStorageBuffersPerShaderStage < STORAGE_BUFFERS_NEEDED
  ) {
    return {};
  }
  return {
    maxComputeInvocationsPerWorkgroup: WORKGROUP_SIZE,
    maxComputeWorkgroupSizeX: WORKGROUP_SIZE,
    maxStorageBuffersPerShaderStage: STORAGE_BUFFERS_NEEDED,
    maxStorageBufferBindingSize: limits.maxStorageBufferBindingSize,
    maxBufferSize: limits.maxBufferSize,
  };
}

/** Runs fn with validation and out-of-memory errors captured; the first one rejects. */
async function captured<T>(device: GPUDevice, fn: () => Promise<T> | T): Promise<T> {
  device.pushErrorScope('out-of-memory');
  device.pushErrorScope('validation');
  let result: T;
  try {
    result = await fn();
  } finally {
    const validation = await device.popErrorScope();
    const outOfMemory = await device.popErrorScope();
    const error = validation ?? outOfMemory;
    if (error) throw new Error(error.message);
  }
  return result;
}

class ResourceList {
  private readonly buffers: GPUBuffer[] = [];
  constructor(private readonly device: GPUDevice) {}

  storage(data: Float32Array<ArrayBuffer> | Uint32Array<ArrayBuffer>, extraUsage = 0): GPUBuffer {
    // A zero-sized binding is invalid; the kernels take their loop bounds from row_ptr.
    const size = Math.max(data.byteLength, 8);
    const buffer = this.track(
      this.device.createBuffer({ size, usage: GPUBufferUsage.STORAGE | GPUBufferUsage.COPY_DST | extraUsage }),
    );
    if (data.byteLength > 0) this.device.queue.writeBuffer(buffer, 0, data);
    return buffer;
  }

  readback(size: number): GPUBuffer {
    return this.track(this.device.createBuffer({ size, usage: GPUBufferUsage.MAP_READ | GPUBufferUsage.COPY_DST }));
  }

  track(buffer: GPUBuffer): GPUBuffer {
    this.buffers.push(buffer);
    return buffer;
  }

  destroyAll(): void {
    for (const buffer of this.buffers) buffer.destroy();
    this.buffers.length = 0;
  }
}

interface Pass {
  pipeline: GPUComputePipeline;
  group: GPUBindGroup;
  workgroups: number;
}

function pipelineFor(device: GPUDevice, name: KernelName): GPUComputePipeline {
  return device.createComputePipeline({
    layout: 'auto',
    compute: { module: device.createShaderModule({ code: kernelText(name) }), entryPoint: 'main' },
  });
}

function bindGroup(device: GPUDevice, pipeline: GPUComputePipeline, buffers: GPUBuffer[]): GPUBindGroup {
  return device.createBindGroup({
    layout: pipeline.getBindGroupLayout(0),
    entries: buffers.map((buffer, binding) => ({ binding, resource: { buffer } })),
  });
}

function encodePass(encoder: GPUCommandEncoder, pass: Pass): void {
  const compute = encoder.beginComputePass();
  compute.setPipeline(pass.pipeline);
  compute.setBindGroup(0, pass.group);
  compute.dispatchWorkgroups(pass.workgroups);
  compute.end();
}

async function readBack(buffer: GPUBuffer): Promise<ArrayBuffer> {
  await buffer.mapAsync(GPUMapMode.READ);
  const bytes = buffer.getMappedRange().slice(0);
  buffer.unmap();
  return bytes;
}

async function runSelfTest(device: GPUDevice, resources: ResourceList): Promise<boolean> {
  const resultBytes = SELF_TEST_CASES.length * SELF_TEST_FLOATS_PER_CASE * 4;
  const cases = resources.storage(selfTestInput());
  const results = resources.storage(new Float32Array(resultBytes / 4), GPUBufferUsage.COPY_SRC);
  const readback = resources.readback(resultBytes);
  const pipeline = pipelineFor(device, 'selftest');
  const encoder = device.createCommandEncoder();
  encodePass(encoder, { pipeline, group: bindGroup(device, pipeline, [cases, results]), workgroups: SELF_TEST_CASES.length });
  encoder.copyBufferToBuffer(results, 0, readback, 0, resultBytes);
  device.queue.submit([encoder.finish()]);
  return selfTestPasses(new Float32Array(await readBack(readback)));
}

function checkFits(device: GPUDevice, largestBuffer: number, workgroups: number): void {
  const allowed = Math.min(device.limits.maxStorageBufferBindingSize, device.limits.maxBufferSize);
  if (largestBuffer > allowed) {
    throw new Error(`System too large for WebGPU: a buffer of ${largestBuffer} bytes exceeds the device's limit of ${allowed}`);
  }
  if (workgroups > device.limits.maxComputeWorkgroupsPerDimension) {
    throw new Error(
      `System too large for WebGPU: ${workgroups} workgroups exceed the device's limit of ${device.limits.maxComputeWorkgroupsPerDimension}`,
    );
  }
}

interface UploadedSystem {
  values: Float32Array<ArrayBuffer>;
  colIdx: Uint32Array<ArrayBuffer>;
  rowPtr: Uint32Array<ArrayBuffer>;
  rhs: Float32Array<ArrayBuffer>;
  n: number;
  scalars: Float32Array<ArrayBuffer>;
}

/** The resident state of one solve: twelve buffers, seven pipelines, eight bind groups. */
function createIterationDevice(
  device: GPUDevice,
  resources: ResourceList,
  system: UploadedSystem,
): CgBatchDevice {
  const { n } = system;
  const numWg = Math.ceil(n / WORKGROUP_SIZE);
  const values = resources.storage(system.values);
  const colIdx = resources.storage(system.colIdx);
  const rowPtr = resources.storage(system.rowPtr);
  const x = resources.storage(new Float32Array(2 * n), GPUBufferUsage.COPY_SRC);
  const r = resources.storage(system.rhs);
  const p = resources.storage(system.rhs);
  const ap = resources.storage(new Float32Array(2 * n));
  const scalars = resources.storage(system.scalars, GPUBufferUsage.COPY_SRC);
  const partials = resources.storage(new Float32Array(2 * numWg));
  const converged = resources.storage(new Uint32Array(1), GPUBufferUsage.COPY_SRC);
  const scalarsReadback = resources.readback(32);
  const flagReadback = resources.readback(4);

  const spmv = pipelineFor(device, 'spmv');
  const dot = pipelineFor(device, 'dot');
  const reduce = pipelineFor(device, 'reduce');
  const alpha = pipelineFor(device, 'alpha');
  const updateXr = pipelineFor(device, 'update_xr');
  const beta = pipelineFor(device, 'beta');
  const updateP = pipelineFor(device, 'update_p');
  const reduceGroup = bindGroup(device, reduce, [partials]);
  const iteration: Pass[] = [
    { pipeline: spmv, group: bindGroup(device, spmv, [values, colIdx, rowPtr, p, ap]), workgroups: numWg },
    { pipeline: dot, group: bindGroup(device, dot, [p, ap, partials]), workgroups: numWg },
    { pipeline: reduce, group: reduceGroup, workgroups: 1 },
    { pipeline: alpha, group: bindGroup(device, alpha, [scalars, partials]), workgroups: 1 },
    { pipeline: updateXr, group: bindGroup(device, updateXr, [x, r, p, ap, scalars]), workgroups: numWg },
    { pipeline: dot, group: bindGroup(device, dot, [r, r, partials]), workgroups: numWg },
    { pipeline: reduce, group: reduceGroup, workgroups: 1 },
    { pipeline: beta, group: bindGroup(device, beta, [scalars, partials, converged]), workgroups: 1 },
    { pipeline: updateP, group: bindGroup(device, updateP, [p, r, scalars]), workgroups: numWg },
  ];

  return {
    runBatch: (iterations) =>
      captured(device, async (): Promise<BatchReadback> => {
        const encoder = device.createCommandEncoder();
        for (let it = 0; it < iterations; it++) for (const pass of iteration) encodePass(encoder, pass);
        encoder.copyBufferToBuffer(scalars, 0, scalarsReadback, 0, 32);
        encoder.copyBufferToBuffer(converged, 0, flagReadback, 0, 4);
        device.queue.submit([encoder.finish()]);
        const [scalarBytes, flagBytes] = await Promise.all([readBack(scalarsReadback), readBack(flagReadback)]);
        const rs = new Float32Array(scalarBytes);
        return { rsHi: rs[0], rsLo: rs[1], converged: new Uint32Array(flagBytes)[0] };
      }),
    readSolution: () =>
      captured(device, async () => {
        const readback = device.createBuffer({ size: 8 * n, usage: GPUBufferUsage.MAP_READ | GPUBufferUsage.COPY_DST });
        try {
          const encoder = device.createCommandEncoder();
          encoder.copyBufferToBuffer(x, 0, readback, 0, 8 * n);
          device.queue.submit([encoder.finish()]);
          return fromDoubleSingle(new Float32Array(await readBack(readback)), n);
        } finally {
          readback.destroy();
        }
      }),
  };
}

/**
 * Solves the compressed-row system on the page's WebGPU device. maxIter 0 or
 * missing means 2n + 1000; tolerance 0, missing or NaN means 1e-10 (absolute,
 * on the residual's 2-norm). Rejects on every failure, including running out
 * of iterations, so that the caller falls back to the CPU.
 */
export async function solveCGWebGPU(
  values: ArrayLike<number>,
  colIdx: ArrayLike<number>,
  rowPtr: ArrayLike<number>,
  rhs: ArrayLike<number>,
  n: number,
  maxIter: number | undefined,
  tolerance: number | undefined,
  onProgress: (done: number, limit: number) => void,
  gpu: GPU = navigator.gpu,
): Promise<Float64Array> {
  const adapter = await requestBestAdapter(gpu);
  if (!adapter) throw new Error('No WebGPU adapter available');
  const device = await adapter.requestDevice({ requiredLimits: requiredLimits(adapter) });
  const resources = new ResourceList(device);
  try {
    const nnz = values.length;
    const limit = maxIter || 2 * n + 1000;
    const tol = tolerance || 1e-10;
    const numWg = Math.ceil(n / WORKGROUP_SIZE);
    let bNormSq = 0;
    for (let i = 0; i < n; i++) bNormSq += rhs[i] * rhs[i];
    if (bNormSq === 0 || Math.sqrt(bNormSq) < tol) return new Float64Array(n);

    checkFits(device, Math.max(8 * nnz, 8 * n, 4 * (n + 1)), numWg);
    const system: UploadedSystem = {
      values: toDoubleSingle(values),
      colIdx: Uint32Array.from({ length: nnz }, (_, k) => colIdx[k]),
      rowPtr: Uint32Array.from({ length: n + 1 }, (_, i) => rowPtr[i]),
      rhs: toDoubleSingle(Array.from({ length: n }, (_, i) => rhs[i])),
      n,
      scalars: new Float32Array([...toDoubleSingle([bNormSq]), 0, 0, 0, 0, ...toDoubleSingle([tol * tol])]),
    };
    const iterationDevice = await captured(device, async () => {
      if (!(await runSelfTest(device, resources))) throw new Error(WEBGPU_PRECISION);
      return createIterationDevice(device, resources, system);
    });
    return await runCgBatches(iterationDevice, { limit, initialNorm: Math.sqrt(bNormSq), onProgress });
  } finally {
    resources.destroyAll();
    device.destroy();
  }
}
