// The conjugate-gradient driver around the GPU kernels: input checks, early
// exits, batches of iterations, convergence and divergence tests, error texts.
// The device behind it is an interface so that tests can script one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gpu_solver.h"

namespace vandrel::gpu {

inline constexpr uint32_t kWorkgroupSize = 256;
inline constexpr uint32_t kIterationsPerSubmit = 500;
inline constexpr double kDefaultTolerance = 1e-10;

enum class MapStatus { Ok, Failed, Closed };

struct MapResult {
  MapStatus status = MapStatus::Ok;
  std::string message;  // the interface's text when the mapping failed
};

struct BatchReadback {
  MapResult scalars;
  MapResult flag;
  float rs_hi = 0.0f;  // r·r after the batch's last iteration, as a ds pair
  float rs_lo = 0.0f;
  uint32_t converged = 0;
};

struct SolutionReadback {
  MapResult map;
  std::vector<double> x;
};

// One solve's resident GPU state. Implementations record and submit the
// iterations; the driver decides what the read-backs mean.
class CgDevice {
 public:
  virtual ~CgDevice() = default;
  virtual BatchReadback run_batch(uint32_t iterations) = 0;
  virtual SolutionReadback read_solution() = 0;
  // The first validation, out-of-memory or device-lost error seen so far.
  virtual std::optional<std::string> device_error() = 0;
};

// What the device is created with: the system in the uploaded form.
struct UploadData {
  std::vector<float> values_ds;
  std::vector<uint32_t> col_idx;
  std::vector<uint32_t> row_ptr;
  std::vector<float> rhs_ds;  // the first n entries of rhs
  float scalars[8] = {};
  uint32_t n = 0;
  uint32_t num_workgroups = 0;
};

using DeviceFactory = std::function<std::variant<std::unique_ptr<CgDevice>, std::string>(const UploadData&)>;

// Checks the compressed-row arrays against n; the error text, or none.
std::optional<std::string> check_csr(const CsrSystem& system);

uint64_t effective_iteration_limit(uint32_t max_iter, uint32_t n);
double effective_tolerance(double tolerance);

std::variant<std::vector<double>, std::string> solve_sparse_cg(const CsrSystem& system, uint32_t max_iter,
                                                               double tolerance, const DeviceFactory& factory);

}  // namespace vandrel::gpu
