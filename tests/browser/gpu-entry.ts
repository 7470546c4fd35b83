// What the browser test bundles and hands to a page: the page's own WebGPU
// solver and probe, on the page's global object.
import { solveCGWebGPU } from '../../frontend/gpu/webgpu-solver';
import { checkWebGPU } from '../../frontend/gpu/webgpu-probe';

export { solveCGWebGPU, checkWebGPU };
(globalThis as unknown as { vandrelGpu: unknown }).vandrelGpu = { solveCGWebGPU, checkWebGPU };
