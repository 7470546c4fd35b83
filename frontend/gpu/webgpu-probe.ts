// Is the page's WebGPU usable, and which adapter does it offer.
export interface GpuAdapterInfo {
  available: boolean;
  adapterName?: string;
}

export async function requestBestAdapter(gpu: GPU): Promise<GPUAdapter | null> {
  return (await gpu.requestAdapter({ powerPreference: 'high-performance' })) ?? (await gpu.requestAdapter());
}

interface AdapterInfoLike {
  vendor?: string;
  architecture?: string;
  device?: string;
  description?: string;
  backend?: string;
}

interface LegacyAdapter {
  requestAdapterInfo?: () => Promise<AdapterInfoLike>;
}

/** "vendor — architecture — device — description" of the non-empty fields, then " [backend]". */
export async function describeAdapter(adapter: GPUAdapter): Promise<string> {
  let name = 'Unknown GPU';
  let backend = '';
  const apply = (info: AdapterInfoLike | undefined) => {
    if (!info) return;
    const joined = [info.vendor, info.architecture, info.device, info.description].filter((part) => part).join(' — ');
    if (joined) name = joined;
    if (info.backend) backend = info.backend;
  };
  try {
    apply((adapter as { info?: AdapterInfoLike }).info);
    const legacy = adapter as unknown as LegacyAdapter;
    if (name === 'Unknown GPU' && typeof legacy.requestAdapterInfo === 'function') {
      apply(await legacy.requestAdapterInfo());
    }
  } catch {
    // keep what was found so far
  }
  return backend ? `${name} [${backend}]` : name;
}

let cached: GpuAdapterInfo | undefined;

async function probe(gpu: GPU | undefined): Promise<GpuAdapterInfo> {
  if (!gpu) return { available: false };
  try {
    const adapter = await requestBestAdapter(gpu);
    if (!adapter) return { available: false };
    return { available: true, adapterName: await describeAdapter(adapter) };
  } catch {
    return { available: false };
  }
}

/** Probes once per page; every later call answers the first answer. Never rejects. */
export async function checkWebGPU(): Promise<GpuAdapterInfo> {
  if (cached) return cached;
  const gpu = typeof navigator === 'undefined' ? undefined : (navigator as Navigator & { gpu?: GPU }).gpu;
  const answer = await probe(gpu);
  cached ??= answer;
  return cached;
}
