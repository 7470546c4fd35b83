// Loads the Dawn library at run time, so the host starts and answers without it.
#pragma once

#include <string>
#include <variant>

#include "webgpu_api.h"

namespace vandrel::gpu {

inline constexpr const char* kWebgpuLibraryName = "libwebgpu_wrapper.so";

// Where the library is looked for: an explicit path when one was set (tests),
// otherwise next to the running executable.
void set_webgpu_library_path(std::string path);

// The resolved entry points, or the error text. The library stays loaded for
// the life of the process once it has loaded.
std::variant<const wgpu::Api*, std::string> load_webgpu();

}  // namespace vandrel::gpu
