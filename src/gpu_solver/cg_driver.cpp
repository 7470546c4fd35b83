/*
 * Solves a sparse linear system by conjugate gradients on a device obtained from a factory, and
 * keeps the control logic on the CPU. solve_sparse_cg validates the input, uploads it as pairs of
 * floats, then submits batches of iterations and reads back the residual after each. It stops on
 * convergence, device errors, breakdown, repeated growth or the iteration limit. The result is
 * either the solution vector or an error text.
 */
#include "cg_driver.h"

#include <algorithm>
#include <cmath>

#include "double_single.h"

namespace vandrel::gpu {
namespace {

std::string map_error(const MapResult& result, const char* prefix) {
  if (result.status == MapStatus::Closed) return "GPU readback channel closed";
  return prefix + result.message;
}

// Stores a double as two floats: the nearest float and the rounding error left over. For 0.1 these
// are about 0.1000000015 and -0.0000000015, whose sum is far closer to 0.1 than one float.
void split(double value, float* pair) {
  pair[0] = static_cast<float>(value);
  pair[1] = static_cast<float>(value - static_cast<double>(pair[0]));
}

}  // namespace

// The order of checks matters: the size of row_ptr is proved before it is indexed. A start at 0,
// no decrease and an end at nnz together keep every row's range inside the value array. n is
// widened first so that n + 1 cannot wrap.
std::optional<std::string> check_csr(const CsrSystem& system) {
  const size_t n = system.n;
  const size_t nnz = system.values.size();
  if (system.row_ptr.size() != n + 1) {
    return "Invalid matrix: rowPtr has " + std::to_string(system.row_ptr.size()) + " entries, expected n + 1 = " +
           std::to_string(n + 1);
  }
  if (system.col_idx.size() != nnz) {
    return "Invalid matrix: colIdx has " + std::to_string(system.col_idx.size()) + " entries but there are " +
           std::to_string(nnz) + " values";
  }
  if (system.row_ptr[0] != 0) return "Invalid matrix: rowPtr does not start at 0";
  for (size_t i = 0; i < n; ++i) {
    if (system.row_ptr[i + 1] < system.row_ptr[i]) {
      return "Invalid matrix: rowPtr decreases at row " + std::to_string(i);
    }
  }
  if (system.row_ptr[n] != nnz) {
    return "Invalid matrix: rowPtr ends at " + std::to_string(system.row_ptr[n]) + " but there are " +
           std::to_string(nnz) + " values";
  }
  for (size_t k = 0; k < nnz; ++k) {
    if (system.col_idx[k] >= n) {
      return "Invalid matrix: column index " + std::to_string(system.col_idx[k]) + " at position " +
             std::to_string(k) + " is not below n = " + std::to_string(n);
    }
  }
  return std::nullopt;
}

uint64_t effective_iteration_limit(uint32_t max_iter, uint32_t n) {
  // Zero selects the default, for example 1200 iterations for n = 100. The sum is made in 64 bits
  // because twice a large n would overflow 32.
  return max_iter != 0 ? max_iter : 2 * static_cast<uint64_t>(n) + 1000;
}

// NaN fails the comparison too, so it gets the default just like zero and negative values.
double effective_tolerance(double tolerance) { return tolerance > 0.0 ? tolerance : kDefaultTolerance; }

std::variant<std::vector<double>, std::string> solve_sparse_cg(const CsrSystem& system, uint32_t max_iter,
                                                               double tolerance, const DeviceFactory& factory) {
  const uint32_t n = system.n;
  const uint64_t limit = effective_iteration_limit(max_iter, n);
  if (n == 0) return std::vector<double>{};
  if (system.rhs.size() < n) {
    return "Right-hand side has " + std::to_string(system.rhs.size()) + " entries but the system has " +
           std::to_string(n) + " unknowns";
  }
  if (auto error = check_csr(system)) return *error;

  const double tol = effective_tolerance(tolerance);
  double b_norm_sq = 0.0;
  for (uint32_t i = 0; i < n; ++i) b_norm_sq += system.rhs[i] * system.rhs[i];
  // With x = 0 the residual is b itself, so a right-hand side already below the tolerance is
  // solved by zeros and needs no device. The tolerance is therefore absolute, not relative to b.
  if (b_norm_sq == 0.0 || std::sqrt(b_norm_sq) < tol) return std::vector<double>(n, 0.0);

  UploadData upload;
  upload.values_ds = to_double_single(system.values);
  upload.col_idx = system.col_idx;
  upload.row_ptr = system.row_ptr;
  // A longer right-hand side is accepted, but only its first n entries are uploaded.
  upload.rhs_ds = to_double_single(std::vector<double>(system.rhs.begin(), system.rhs.begin() + n));
  split(b_norm_sq, &upload.scalars[0]);
  split(tol * tol, &upload.scalars[6]);
  upload.n = n;
  // Rounds up, so a last, partly filled workgroup still covers the remaining rows.
  upload.num_workgroups = (n + kWorkgroupSize - 1) / kWorkgroupSize;

  auto created = factory(upload);
  if (auto* error = std::get_if<std::string>(&created)) return *error;
  CgDevice& device = *std::get<std::unique_ptr<CgDevice>>(created);

  uint64_t done = 0;
  int growth = 0;
  double previous_norm = std::sqrt(b_norm_sq);
  bool converged = false;
  while (done < limit) {
    // The last batch is shortened so that the total never exceeds the limit.
    const auto batch = static_cast<uint32_t>(std::min<uint64_t>(kIterationsPerSubmit, limit - done));
    const BatchReadback readback = device.run_batch(batch);
    // Device errors and failed mappings are ruled out before any number in the readback is used.
    if (auto error = device.device_error()) return *error;
    if (readback.scalars.status != MapStatus::Ok) return map_error(readback.scalars, "Failed to map scalars buffer: ");
    if (readback.flag.status != MapStatus::Ok) return map_error(readback.flag, "Failed to map converged buffer: ");
    if (readback.converged != 0) {
      converged = true;
      break;
    }
    const double sum = static_cast<double>(readback.rs_hi) + static_cast<double>(readback.rs_lo);
    const double norm = std::sqrt(sum);
    // Written as a negated comparison so that NaN is caught along with negative sums; isfinite
    // catches infinity.
    if (!(sum >= 0.0) || !std::isfinite(norm)) return "GPU solver diverged (numerical breakdown)";
    // Growth is measured from one batch to the next and tolerated three times in a row. Norms of
    // 1, 20, 300, 4000 and 50000 fail at the last one, while any batch with less than this growth
    // resets the count.
    if (norm > 10.0 * previous_norm) {
      if (growth >= 3) return "GPU solver diverged (ds precision insufficient)";
      ++growth;
    } else {
      growth = 0;
    }
    done += batch;
    previous_norm = norm;
  }
  // The callers take a returned vector as a converged solution, so running out
  // of iterations must not pass for one.
  if (!converged) return "GPU solver did not converge within " + std::to_string(limit) + " iterations";

  SolutionReadback solution = device.read_solution();
  if (auto error = device.device_error()) return *error;
  if (solution.map.status != MapStatus::Ok) return map_error(solution.map, "Failed to map x buffer: ");
  if (!std::all_of(solution.x.begin(), solution.x.end(), [](double v) { return std::isfinite(v); })) {
    return "GPU solver produced non-finite values";
  }
  // The vector is a member of a local, which return would copy without the explicit move.
  return std::move(solution.x);
}

}  // namespace vandrel::gpu
