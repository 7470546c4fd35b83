// The solver's device on Dawn's C API: adapter choice, device set-up with the
// limits the kernels need, the arithmetic self-test, and the resident buffers,
// pipelines and bind groups of one solve.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "cg_driver.h"
#include "gpu_solver.h"

namespace vandrel::gpu {

std::variant<AdapterInfo, std::string> probe_dawn_adapter();

std::variant<std::unique_ptr<CgDevice>, std::string> create_dawn_device(const UploadData& upload);

// The name `check_gpu` gives a back-end type of the interface.
std::string backend_name(uint32_t backend_type);

}  // namespace vandrel::gpu
