/*
 * Connects the public entry points to Dawn: the probe is passed straight through, and a solve runs
 * the CG driver with create_dawn_device as its device factory.
 */
#include "gpu_solver.h"

#include "cg_driver.h"
#include "dawn_device.h"

namespace vandrel::gpu {

std::variant<AdapterInfo, std::string> check_gpu() { return probe_dawn_adapter(); }

std::variant<std::vector<double>, std::string> solve_gpu(const CsrSystem& system, uint32_t max_iter,
                                                         double tolerance) {
  return solve_sparse_cg(system, max_iter, tolerance, &create_dawn_device);
}

std::string describe_adapter(const AdapterInfo& info) { return info.name + " (" + info.backend + ")"; }

}  // namespace vandrel::gpu
