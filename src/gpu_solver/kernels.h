// The WGSL kernels of the solver, from the one source the page uses too
// (frontend/gpu/kernels.wgsl, embedded at build time).
#pragma once

#include <string>
#include <string_view>

namespace vandrel::gpu {

// The sections of the source: "ds" (the helpers), "spmv", "dot", "reduce",
// "alpha", "update_xr", "beta", "update_p", "selftest".
std::string_view kernel_section(std::string_view name);

// A complete shader: the helpers followed by the kernel, with the workgroup
// size and its half filled in. Throws std::out_of_range for an unknown name.
std::string kernel_text(std::string_view name);

}  // namespace vandrel::gpu
