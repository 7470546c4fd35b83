/*
 * Opens the WebGPU library on first demand and fills a table of its entry points, which is then
 * shared by the whole process. One mutex-guarded state holds the chosen path, the table and
 * whether loading succeeded. A load builds its table locally and publishes it only when every name
 * was found, so callers never see a half-filled one. Success is permanent, while a failed attempt
 * leaves the state untouched and the next call tries again.
 */
#include "webgpu_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace vandrel::gpu {
namespace {

// Function-local, so that a path set during another file's static
// initialisation is not overwritten afterwards.
struct LibraryState {
  std::mutex mutex;
  std::string explicit_path;
  wgpu::Api api{};
  bool loaded = false;
};

LibraryState& state() {
  static LibraryState instance;
  return instance;
}

// If the link cannot be read, the bare file name is returned, and dlopen then searches the
// system's library paths instead of one directory.
std::string default_library_path() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kWebgpuLibraryName;
  return (exe.parent_path() / kWebgpuLibraryName).string();
}

// Keeps only the first missing name, since later failures find the string already set. The slot's
// own type drives the cast, so the table's declaration decides the signature.
template <typename Fn>
bool resolve(void* handle, const char* name, Fn& slot, std::string& missing) {
  slot = reinterpret_cast<Fn>(dlsym(handle, name));
  if (slot == nullptr && missing.empty()) missing = name;
  return slot != nullptr;
}

std::string resolve_all(void* handle, wgpu::Api& api) {
  std::string missing;
// The argument serves as both symbol and member: CreateInstance looks up "wgpuCreateInstance" and
// stores it in api.CreateInstance. An entry added to Api needs a line here too, or it stays null
// without being reported.
#define VANDREL_RESOLVE(name) resolve(handle, "wgpu" #name, api.name, missing)
  VANDREL_RESOLVE(CreateInstance);
  VANDREL_RESOLVE(InstanceRelease);
  VANDREL_RESOLVE(InstanceProcessEvents);
  VANDREL_RESOLVE(InstanceRequestAdapter);
  VANDREL_RESOLVE(AdapterGetInfo);
  VANDREL_RESOLVE(AdapterInfoFreeMembers);
  VANDREL_RESOLVE(AdapterGetLimits);
  VANDREL_RESOLVE(AdapterRequestDevice);
  VANDREL_RESOLVE(AdapterRelease);
  VANDREL_RESOLVE(DeviceGetLimits);
  VANDREL_RESOLVE(DeviceGetQueue);
  VANDREL_RESOLVE(DeviceCreateBuffer);
  VANDREL_RESOLVE(DeviceCreateShaderModule);
  VANDREL_RESOLVE(DeviceCreateComputePipeline);
  VANDREL_RESOLVE(DeviceCreateBindGroup);
  VANDREL_RESOLVE(DeviceCreateCommandEncoder);
  VANDREL_RESOLVE(DeviceDestroy);
  VANDREL_RESOLVE(DeviceRelease);
  VANDREL_RESOLVE(QueueWriteBuffer);
  VANDREL_RESOLVE(QueueSubmit);
  VANDREL_RESOLVE(QueueRelease);
  VANDREL_RESOLVE(BufferDestroy);
  VANDREL_RESOLVE(BufferRelease);
  VANDREL_RESOLVE(BufferMapAsync);
  VANDREL_RESOLVE(BufferGetConstMappedRange);
  VANDREL_RESOLVE(BufferUnmap);
  VANDREL_RESOLVE(ShaderModuleRelease);
  VANDREL_RESOLVE(ComputePipelineGetBindGroupLayout);
  VANDREL_RESOLVE(ComputePipelineRelease);
  VANDREL_RESOLVE(BindGroupLayoutRelease);
  VANDREL_RESOLVE(BindGroupRelease);
  VANDREL_RESOLVE(CommandEncoderBeginComputePass);
  VANDREL_RESOLVE(CommandEncoderCopyBufferToBuffer);
  VANDREL_RESOLVE(CommandEncoderFinish);
  VANDREL_RESOLVE(CommandEncoderRelease);
  VANDREL_RESOLVE(CommandBufferRelease);
  VANDREL_RESOLVE(ComputePassEncoderSetPipeline);
  VANDREL_RESOLVE(ComputePassEncoderSetBindGroup);
  VANDREL_RESOLVE(ComputePassEncoderDispatchWorkgroups);
  VANDREL_RESOLVE(ComputePassEncoderEnd);
  VANDREL_RESOLVE(ComputePassEncoderRelease);
#undef VANDREL_RESOLVE
  return missing;
}

}  // namespace

// Has an effect only before the first successful load; afterwards load_webgpu returns the existing
// table without looking at the path. An empty path restores the default location.
void set_webgpu_library_path(std::string path) {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  s.explicit_path = std::move(path);
}

// The returned pointer refers to static storage that is not written again after success, so
// callers can use it without the lock.
std::variant<const wgpu::Api*, std::string> load_webgpu() {
  LibraryState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.loaded) return &s.api;
  const std::string path = s.explicit_path.empty() ? default_library_path() : s.explicit_path;
  // Without a display, Mesa's EGL must not try X11 or Wayland for OpenGL ES.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    // Must come before dlopen. The final 0 keeps a value the user has already set.
    setenv("EGL_PLATFORM", "surfaceless", 0);
  }
  // RTLD_NOW makes unresolved dependencies fail here rather than at a later call, and RTLD_LOCAL
  // keeps the library's symbols from satisfying lookups by others.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    return "GPU library unavailable: " + std::string(reason != nullptr ? reason : path);
  }
  wgpu::Api api{};
  const std::string missing = resolve_all(handle, api);
  if (!missing.empty()) {
    // The local table now holds pointers into an unloaded library, so it is dropped and never
    // copied to the state.
    dlclose(handle);
    return "GPU library " + path + " lacks " + missing;
  }
  s.api = api;
  s.loaded = true;
  return &s.api;
}

}  // namespace vandrel::gpu
