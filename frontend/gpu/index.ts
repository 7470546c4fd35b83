export { solveCGWebGPU } from './webgpu-solver';
export { checkWebGPU, type GpuAdapterInfo } from './webgpu-probe';
export { checkNativeGPU, solveCGNative } from './native-bridge';
export { toDoubleSingle, fromDoubleSingle } from './double-single';
